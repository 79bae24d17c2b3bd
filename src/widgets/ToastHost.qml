import QtQuick
import QtQuick.Controls
import Plenora

// The window's notification area: shows the toast of ToastService at the bottom of the
// window. A new toast waits until the one on screen has slid out.
Item {
    id: host

    // What is drawn; copied from ToastService when a toast enters.
    property int kind: ToastService.Success
    property string message
    property int shownSerial: -1
    property real presence: 0

    function follow() {
        if (!ToastService.visible || ToastService.serial !== host.shownSerial) {
            enter.stop();
            if (host.presence > 0)
                exit.restart();
            else
                host.adopt();
        }
    }
    function adopt() {
        if (!ToastService.visible)
            return;
        host.kind = ToastService.kind;
        host.message = ToastService.message;
        host.shownSerial = ToastService.serial;
        enter.restart();
    }

    Connections {
        target: ToastService
        function onToastChanged() { host.follow() }
    }

    NumberAnimation {
        id: enter
        target: host
        property: "presence"
        to: 1
        duration: 220
        easing.type: Easing.OutCubic
    }
    NumberAnimation {
        id: exit
        target: host
        property: "presence"
        to: 0
        duration: 160
        easing.type: Easing.InCubic
        onFinished: host.adopt()
    }

    Rectangle {
        id: toast
        objectName: "toast"
        visible: host.presence > 0
        opacity: host.presence
        x: 16
        width: host.width - 32
        y: host.height - 16 - height + (1 - host.presence) * (height + 16)
        height: row.implicitHeight + 28
        radius: 12
        color: host.kind === ToastService.Error ? "#C62828" : "#2E7D32"

        Row {
            id: row
            x: 16
            y: 14
            width: parent.width - 32
            spacing: 12

            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: host.kind === ToastService.Error ? "error" : "check_circle"
                size: 20
                color: "white"
            }
            Text {
                objectName: "toastMessage"
                anchors.verticalCenter: parent.verticalCenter
                width: row.width - 20 - closeButton.width - 2 * row.spacing
                text: host.message
                color: "white"
                font.pixelSize: 14
                font.weight: Font.Medium
                wrapMode: Text.Wrap
            }
            AbstractButton {
                id: closeButton
                objectName: "toastClose"
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: 28
                implicitHeight: 28
                focusPolicy: Qt.NoFocus
                onClicked: ToastService.dismiss()
                contentItem: Text {
                    text: "✕"
                    color: "white"
                    opacity: 0.8
                    font.pixelSize: 16
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                background: Rectangle {
                    radius: 14
                    color: "white"
                    opacity: closeButton.hovered ? 0.15 : 0
                }
            }
        }
    }
}
