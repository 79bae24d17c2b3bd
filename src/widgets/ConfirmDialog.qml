import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Plenora

// The confirmation a page asks for before completing or deleting: its title, its message
// (newlines kept), "Annuler" and a filled button in the confirmation's colour. Only that
// button says yes; Escape, a press outside or "Annuler" say no.
AppDialog {
    id: dialog

    // The page's view model (a PageViewModel); the dialog opens while it is confirming.
    property var page
    property bool confirmed: false
    // A page that words its own "Annuler" (in the interface language) gives it as cancelText.
    readonly property string cancelText: page && page.cancelText !== undefined ? page.cancelText : "Annuler"

    objectName: "confirmDialog"
    title: page ? page.confirmTitle : ""
    onAboutToShow: confirmed = false
    onClosed: if (page && page.confirming) page.answerConfirmation(confirmed)

    Connections {
        target: dialog.page
        function onConfirmationChanged() {
            if (dialog.page.confirming)
                dialog.open();
            else
                dialog.close();
        }
    }

    contentItem: Label {
        objectName: "confirmMessage"
        text: dialog.page ? dialog.page.confirmMessage : ""
        wrapMode: Text.WordWrap
        font.pixelSize: 15
        color: Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.85)
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    footer: RowLayout {
        spacing: 8
        Item { Layout.fillWidth: true }
        AppButton {
            objectName: "confirmCancel"
            Layout.bottomMargin: 20
            look: AppButton.Plain
            text: dialog.cancelText
            onClicked: dialog.close()
        }
        AppButton {
            objectName: "confirmAccept"
            Layout.rightMargin: 24
            Layout.bottomMargin: 20
            look: AppButton.Filled
            tint: dialog.page ? dialog.page.confirmColor : Theme.primary
            text: dialog.page ? dialog.page.confirmText : ""
            focus: true
            onClicked: {
                dialog.confirmed = true;
                dialog.close();
            }
        }
    }
}
