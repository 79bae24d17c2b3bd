import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Plenora

// The language dialog of the top bar: the compact selector and a close button. A choice
// leaves the dialog open.
AppDialog {
    id: dialog

    objectName: "languageDialog"
    title: I18n.tr.t("choose_language", "Choisir la langue")
    iconName: "globe"

    contentItem: LanguageSelector {}

    footer: RowLayout {
        Item { Layout.fillWidth: true }
        AppButton {
            objectName: "languageDialogClose"
            Layout.rightMargin: 24
            Layout.bottomMargin: 20
            look: AppButton.Plain
            text: I18n.tr.t("close", "Fermer")
            onClicked: dialog.close()
        }
    }
}
