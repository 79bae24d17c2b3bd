import QtQuick
import QtQuick.Controls
import Plenora

// What a toast looks like: the coloured card at the bottom of the area, its icon, message and
// close button. ToastHost builds it when the first toast arrives.
Item {
    id: card

    property int kind: ToastService.Success
    property string message
    property real presence: 0

    Rectangle {
        id: toast
        objectName: "toast"
        visible: card.presence > 0
        opacity: card.presence
        x: 16
        width: card.width - 32
        y: card.height - 16 - height + (1 - card.presence) * (height + 16)
        height: row.implicitHeight + 28
        radius: 12
        color: card.kind === ToastService.Error ? Theme.failure : Theme.success
        // An alert: screen readers announce it when it shows.
        Accessible.role: Accessible.AlertMessage
        Accessible.name: card.message

        Row {
            id: row
            x: 16
            y: 14
            width: parent.width - 32
            spacing: 12

            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: card.kind === ToastService.Error ? "error" : "check_circle"
                size: 20
                color: "white"
            }
            Text {
                objectName: "toastMessage"
                anchors.verticalCenter: parent.verticalCenter
                width: row.width - 20 - closeButton.width - 2 * row.spacing
                text: card.message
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
                Accessible.name: "Fermer"
                Accessible.onPressAction: clicked()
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
