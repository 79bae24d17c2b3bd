import QtQuick
import QtQuick.Controls
import Plenora

// A small rounded square tinted with its colour, holding its icon in that colour; its text
// is its tooltip and, unless `accessibleName` says more (the item it acts on), its
// accessible name. A plain AbstractButton: the style's tool button would
// only add bindings that its own look replaces, in every row that shows three of these.
AbstractButton {
    id: control

    property string iconName
    property color tint: Theme.primary
    property string accessibleName: text

    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    padding: 0
    Accessible.role: Accessible.Button
    Accessible.onPressAction: if (enabled) clicked()
    ToolTip.text: text
    ToolTip.visible: (hovered || visualFocus) && text !== ""
    Accessible.name: accessibleName
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    implicitWidth: 34
    implicitHeight: 34

    // Plain children rather than the control's background and content item, which a control
    // builds apart, after the rest of it: the cheaper build for a button that every row shows
    // three times.
    Rectangle {
        anchors.fill: parent
        radius: 8
        color: Qt.rgba(control.tint.r, control.tint.g, control.tint.b,
                       control.down ? 0.25 : (control.hovered ? 0.18 : 0.1))
        border.width: control.visualFocus ? 2 : 0
        border.color: control.tint
    }
    AppIcon {
        anchors.centerIn: parent
        name: control.iconName
        color: control.tint
        size: 18
    }
}
