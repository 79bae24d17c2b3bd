import QtQuick
import QtQuick.Controls
import Plenora

// A small rounded square tinted with its colour, holding its icon in that colour; its text
// is its tooltip and accessible name.
ToolButton {
    id: control

    property string iconName
    property color tint: Theme.primary

    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    padding: 0
    ToolTip.text: text
    ToolTip.visible: (hovered || visualFocus) && text !== ""
    Accessible.name: text
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    contentItem: Item {
        AppIcon {
            anchors.centerIn: parent
            name: control.iconName
            color: control.tint
            size: 18
        }
    }
    background: Rectangle {
        implicitWidth: 34
        implicitHeight: 34
        radius: 8
        color: Qt.rgba(control.tint.r, control.tint.g, control.tint.b,
                       control.down ? 0.25 : (control.hovered ? 0.18 : 0.1))
        border.width: control.visualFocus ? 2 : 0
        border.color: control.tint
    }
}
