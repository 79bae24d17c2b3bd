import QtQuick
import QtQuick.Controls
import Plenora

// Log in or register against the server; the password becomes the local unlock code.
// Enter in any field submits, as the button does (the view model ignores it while busy).
AuthCardPage {
    id: page
    objectName: "loginScreen"

    readonly property color primary: Theme.primary
    readonly property color ink: Theme.onSurface

    logoIcon: "check_circle"
    title: "Plenora"
    subtitle: I18n.tr.t("app_slogan", "Gérez vos projets avec efficacité")

    LoginViewModel {
        id: viewModel
        objectName: "loginModel"
    }
    // The address shown under the card; the dialog that changes it has its own.
    ServerAddressViewModel {
        id: server
    }

    // What is wrong with the field above it, as the checks or the server put it.
    component FieldError: Label {
        property string field
        // Off while the field above is hidden.
        property bool shown: true
        readonly property string message: viewModel.fieldErrors[field] || ""
        objectName: field + "Error"
        visible: shown && message !== ""
        width: parent.width
        leftPadding: 12
        text: message
        wrapMode: Text.Wrap
        font.pixelSize: 12
        color: Theme.error
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
    }

    // One of the two tabs over the form; the selected one is filled with the primary colour.
    component ModeTab: AbstractButton {
        id: tab
        property bool selected: false
        Accessible.role: Accessible.PageTab
        Accessible.name: text
        Accessible.onPressAction: clicked()
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        width: parent.width / 2
        height: parent.height
        contentItem: Text {
            text: tab.text
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font.pixelSize: 15
            font.weight: tab.selected ? Font.DemiBold : Font.Normal
            color: tab.selected ? "white" : Qt.rgba(page.ink.r, page.ink.g, page.ink.b, 0.7)
        }
        background: Rectangle {
            radius: 10
            color: tab.selected ? page.fill : "transparent"
            border.width: tab.visualFocus ? 2 : 0
            border.color: Theme.onSurface
            Behavior on color { ColorAnimation { duration: 150 } }
        }
    }

    Rectangle {
        width: parent.width
        height: 48
        radius: 14
        color: Qt.rgba(page.primary.r, page.primary.g, page.primary.b, 0.08)

        Row {
            anchors.fill: parent
            anchors.margins: 4
            ModeTab {
                objectName: "loginTab"
                text: I18n.tr.t("login", "Connexion")
                selected: !viewModel.registerMode
                onClicked: viewModel.registerMode = false
            }
            ModeTab {
                objectName: "registerTab"
                text: I18n.tr.t("register", "Inscription")
                selected: viewModel.registerMode
                onClicked: viewModel.registerMode = true
            }
        }
    }

    AuthField {
        objectName: "emailField"
        width: parent.width
        label: "Email"
        iconName: "email"
        inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
        text: viewModel.email
        onTextEdited: viewModel.email = text
        onAccepted: viewModel.submit()
        // The keyboard starts here, so that the form is usable without first pointing at it.
        Component.onCompleted: forceActiveFocus()
    }
    FieldError { field: "email" }
    AuthField {
        objectName: "usernameField"
        visible: viewModel.registerMode
        width: parent.width
        label: I18n.tr.t("username", "Pseudo")
        iconName: "person"
        text: viewModel.username
        onTextEdited: viewModel.username = text
        onAccepted: viewModel.submit()
    }
    FieldError { field: "username"; shown: viewModel.registerMode }
    Column {
        width: parent.width
        spacing: 6
        AuthField {
            objectName: "passwordField"
            width: parent.width
            label: I18n.tr.t("password", "Mot de passe")
            iconName: "lock"
            revealable: true
            hidden: viewModel.passwordHidden
            onToggleHidden: viewModel.passwordHidden = !viewModel.passwordHidden
            text: viewModel.password
            onTextEdited: viewModel.password = text
            onAccepted: viewModel.submit()
        }
        FieldError { field: "password" }
        Text {
            visible: viewModel.registerMode
            leftPadding: 12
            text: "Ce sera aussi votre code de déverrouillage"
            font.pixelSize: 12
            color: Qt.rgba(page.ink.r, page.ink.g, page.ink.b, 0.6)
        }
    }
    AuthField {
        objectName: "confirmationField"
        visible: viewModel.registerMode
        width: parent.width
        label: I18n.tr.t("confirm_password", "Confirmer le mot de passe")
        iconName: "lock"
        revealable: true
        hidden: viewModel.confirmationHidden
        onToggleHidden: viewModel.confirmationHidden = !viewModel.confirmationHidden
        text: viewModel.confirmation
        onTextEdited: viewModel.confirmation = text
        onAccepted: viewModel.submit()
    }
    FieldError { field: "confirmation"; shown: viewModel.registerMode }

    BusyButton {
        objectName: "submitButton"
        width: parent.width
        busy: viewModel.busy
        text: viewModel.registerMode ? I18n.tr.t("register", "S'inscrire")
                                     : I18n.tr.t("login", "Se connecter")
        onClicked: viewModel.submit()
    }

    // Under the card, discreetly: which server the form talks to, and a link to change it.
    below: [
        Item { width: 1; height: 16 },
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 6
            Text {
                objectName: "serverLine"
                anchors.verticalCenter: parent.verticalCenter
                text: I18n.tr.t("server_line", "Serveur : %1").arg(server.currentAddress)
                color: "white"
                opacity: 0.75
                font.pixelSize: 13
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            AbstractButton {
                id: changeServer
                objectName: "changeServerButton"
                anchors.verticalCenter: parent.verticalCenter
                padding: 4
                text: I18n.tr.t("edit", "Modifier")
                Accessible.role: Accessible.Link
                Accessible.name: text
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                Accessible.onPressAction: clicked()
                onClicked: {
                    serverDialog.active = true;
                    serverDialog.item.open();
                }
                contentItem: Text {
                    text: changeServer.text
                    color: "white"
                    font.pixelSize: 13
                    font.underline: true
                    font.weight: Font.DemiBold
                }
                background: Rectangle {
                    radius: 4
                    color: "transparent"
                    border.width: changeServer.visualFocus ? 1 : 0
                    border.color: "white"
                }
            }
        }
    ]

    // Made the first time it is asked for: most sign-ins never open it, and the login page is
    // the page every start shows. Named by its file, not by its type, so that neither the
    // dialog nor what it is made of is even compiled before then.
    Loader {
        id: serverDialog
        active: false
        source: "ServerAddressDialog.qml"
    }
}
