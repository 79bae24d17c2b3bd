import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Plenora

// The small dialog of the "Modifier" link under the sign-in card: the server's address,
// checked and probed before it is saved.
AppDialog {
    id: dialog
    objectName: "serverAddressDialog"

    // The address the clients use now.
    readonly property alias currentAddress: viewModel.currentAddress
    readonly property var problemTexts: ({
        [ServerAddressViewModel.InvalidAddress]: I18n.tr.t("server_address_invalid",
            "Adresse invalide : attendu http://hôte:port ou https://hôte"),
        [ServerAddressViewModel.Unreachable]: I18n.tr.t("server_unreachable",
            "Serveur injoignable. Vous pouvez tout de même enregistrer cette adresse."),
        [ServerAddressViewModel.NotPlenora]: I18n.tr.t("server_not_plenora",
            "Cette adresse ne répond pas comme un serveur Plenora."),
        [ServerAddressViewModel.NotSaved]: "Impossible d'enregistrer l'adresse dans les préférences"
    })

    title: I18n.tr.t("server_address", "Adresse du serveur")
    iconName: "cloud_sync"

    ServerAddressViewModel {
        id: viewModel
        onSaved: dialog.accept()
    }

    onAboutToShow: {
        viewModel.reset();
        addressField.forceActiveFocus();
        addressField.selectAll();
    }

    ColumnLayout {
        width: parent.width
        spacing: 12

        Label {
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            text: I18n.tr.t("server_address_desc", "L'adresse de votre serveur Plenora, en http ou https.")
            color: Theme.onSurfaceVariant
            font.pixelSize: 14
        }
        FormTextField {
            id: addressField
            objectName: "serverAddressField"
            Layout.fillWidth: true
            label: I18n.tr.t("server_address", "Adresse du serveur")
            iconName: "cloud_sync"
            placeholderText: "https://plenora.example.org"
            inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
            enabled: !viewModel.checking
            errorText: viewModel.problem === ServerAddressViewModel.InvalidAddress
                       || viewModel.problem === ServerAddressViewModel.NotPlenora ? dialog.problemTexts[viewModel.problem] : ""
            text: viewModel.address
            onTextEdited: viewModel.address = text
            onAccepted: viewModel.submit()
        }
        // What the field's own error line does not say already.
        MessageBox {
            objectName: "serverAddressProblem"
            backdrop: Theme.popupSurface
            visible: viewModel.problem === ServerAddressViewModel.Unreachable
                     || viewModel.problem === ServerAddressViewModel.NotSaved
            tint: viewModel.problem === ServerAddressViewModel.Unreachable ? Theme.statusPending : Theme.failure
            iconName: viewModel.problem === ServerAddressViewModel.Unreachable ? "info" : "error"
            text: dialog.problemTexts[viewModel.problem] || ""
        }
        MessageBox {
            objectName: "serverAddressLogoutNotice"
            backdrop: Theme.popupSurface
            visible: viewModel.signedIn
            tint: Theme.primary
            iconName: "info"
            text: I18n.tr.t("server_change_logs_out", "Changer de serveur vous déconnecte de votre compte.")
        }
    }

    footer: Flow {
        layoutDirection: Qt.RightToLeft
        topPadding: 8
        leftPadding: 24
        rightPadding: 24
        bottomPadding: 20
        spacing: 8

        AppButton {
            objectName: "serverAddressSave"
            busy: viewModel.checking
            enabled: !viewModel.checking
            text: viewModel.problem === ServerAddressViewModel.Unreachable
                  ? I18n.tr.t("save_anyway", "Enregistrer quand même")
                  : I18n.tr.t("save", "Enregistrer")
            onClicked: viewModel.submit()
        }
        AppButton {
            objectName: "serverAddressCancel"
            look: AppButton.Plain
            text: I18n.tr.t("cancel", "Annuler")
            onClicked: dialog.reject()
        }
    }
}
