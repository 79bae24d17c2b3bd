import QtQuick
import QtQuick.Controls
import Plenora

// An on/off switch in the primary colour. Enter and Return toggle it like Space.
Switch {
    id: control

    focusPolicy: Qt.StrongFocus
    padding: 0
    spacing: 0
    implicitWidth: 58
    implicitHeight: 38
    Keys.onReturnPressed: { toggle(); toggled(); }
    Keys.onEnterPressed: { toggle(); toggled(); }

    indicator: Rectangle {
        implicitWidth: 52
        implicitHeight: 32
        x: (control.width - width) / 2
        y: (control.height - height) / 2
        radius: 16
        color: control.checked ? Theme.primary : "transparent"
        border.width: control.checked ? 0 : 2
        border.color: Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.5)
        Behavior on color { ColorAnimation { duration: 120 } }

        Rectangle {
            x: control.checked ? parent.width - width - 4 : 6
            anchors.verticalCenter: parent.verticalCenter
            width: control.checked ? 24 : 16
            height: width
            radius: width / 2
            color: control.checked ? Theme.onPrimary : Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.6)
            Behavior on x { NumberAnimation { duration: 120 } }
        }

        Rectangle {
            anchors.fill: parent
            anchors.margins: -3
            radius: height / 2
            color: "transparent"
            border.width: 2
            border.color: Theme.primary
            visible: control.visualFocus
        }
    }
    contentItem: Item {}
}
