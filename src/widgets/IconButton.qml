import QtQuick
import QtQuick.Controls
import Plenora

// A flat icon button: its text is its tooltip and, unless `accessibleName` says more (the item
// it acts on), its accessible name; a rounded tint marks
// hover and press, a ring keyboard focus. Space, Enter and Return activate it. A plain
// AbstractButton: its look is all its own.
AbstractButton {
    id: control

    property string iconName
    property color iconColor: Theme.onSurface
    property real iconSize: 22
    property string accessibleName: text

    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.onPressAction: if (enabled) clicked()
    ToolTip.text: text
    ToolTip.visible: (hovered || visualFocus) && text !== ""
    Accessible.name: accessibleName
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    contentItem: Item {
        AppIcon {
            anchors.centerIn: parent
            name: control.iconName
            color: control.iconColor
            size: control.iconSize
            opacity: control.enabled ? 1 : 0.35
        }
    }

    background: Rectangle {
        implicitWidth: 40
        implicitHeight: 40
        radius: 10
        color: Qt.rgba(control.iconColor.r, control.iconColor.g, control.iconColor.b,
                       control.down ? 0.16 : (control.hovered ? 0.08 : 0))
        border.width: control.visualFocus ? 2 : 0
        border.color: control.iconColor
    }
}
