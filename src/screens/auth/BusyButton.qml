import QtQuick
import QtQuick.Controls
import Plenora

// The full-width submit button of the login and unlock cards: disabled with a small white
// spinner while a request runs.
AbstractButton {
    id: button

    property bool busy: false
    // A fill that white text can be read on in both modes.
    property color fill: Theme.strongFill

    enabled: !busy
    Accessible.name: text
    Accessible.onPressAction: if (enabled) clicked()
    implicitHeight: 56
    font.pixelSize: 16
    font.weight: Font.DemiBold

    contentItem: Item {
        Text {
            anchors.centerIn: parent
            visible: !button.busy
            text: button.text
            font: button.font
            color: "white"
        }
        Spinner {
            anchors.centerIn: parent
            visible: button.busy
            width: 24
            height: 24
            strokeWidth: 2.5
            color: "white"
        }
    }

    background: Rectangle {
        radius: 12
        color: button.fill
        opacity: button.enabled ? 1 : 0.7
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: "white"
            opacity: button.pressed ? 0.18 : (button.hovered ? 0.08 : 0)
        }
        // Where the keyboard is, drawn just outside the fill.
        Rectangle {
            visible: button.visualFocus
            anchors.fill: parent
            anchors.margins: -3
            radius: parent.radius + 3
            color: "transparent"
            border.width: 2
            border.color: Theme.onSurface
        }
    }
}
