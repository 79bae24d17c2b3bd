import QtQuick
import QtQuick.Controls
import Plenora

// A button drawn by its user (rail entries, segments, cards, swatches): Space, Enter and
// Return activate it, it takes focus by Tab, and a ring marks keyboard focus. Its text is
// its accessible name.
AbstractButton {
    id: control

    property real radius: 10
    property color focusColor: Theme.primary

    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: if (enabled) clicked()
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()

    Rectangle {
        z: 10
        anchors.fill: parent
        radius: control.radius
        color: "transparent"
        border.width: 2
        border.color: control.focusColor
        visible: control.visualFocus
    }
}
