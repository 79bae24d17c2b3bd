import QtQuick
import QtQuick.Controls
import Plenora

// Log in or register against the server; the password becomes the local unlock code.
Item {
    id: page
    objectName: "loginScreen"

    readonly property color primary: Theme.primary
    // Surfaces that carry white text (background, filled tab, header, button) take the
    // appearance's own primary colour: in the dark scheme the primary role is a light tone
    // that white text cannot be read on.
    readonly property color fill: Theme.filledButtonColor
    readonly property color secondary: Theme.secondary
    readonly property color surface: Theme.surface
    readonly property color ink: Theme.onSurface

    LoginViewModel {
        id: viewModel
    }

    // One of the two tabs over the form; the selected one is filled with the primary colour.
    component ModeTab: AbstractButton {
        id: tab
        property bool selected: false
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
            Behavior on color { ColorAnimation { duration: 150 } }
        }
    }

    DiagonalGradient {
        anchors.fill: parent
        first: page.fill
        middle: Qt.rgba(page.fill.r, page.fill.g, page.fill.b, 0.8)
        last: page.secondary
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, content.implicitHeight + 48)
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: content
            width: Math.min(450, scroller.width - 48)
            anchors.horizontalCenter: parent.horizontalCenter
            y: Math.max(24, (scroller.contentHeight - implicitHeight) / 2)
            spacing: 0

            LogoBox {
                width: 100
                height: 100
                radius: 25
                anchors.horizontalCenter: parent.horizontalCenter
                fallbackIcon: "check_circle"
                fallbackSize: 50
                fallbackColor: page.primary
            }
            Item { width: 1; height: 24 }
            ShadowText {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Plenora"
                font.pixelSize: 32
                font.bold: true
            }
            Item { width: 1; height: 8 }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: I18n.tr.t("app_slogan", "Gérez vos projets avec efficacité")
                color: "white"
                opacity: 0.9
                font.pixelSize: 14
            }
            Item { width: 1; height: 40 }

            Item {
                width: parent.width
                height: card.implicitHeight

                SoftShadow {
                    anchors.fill: parent
                    radius: 24
                    spread: 16
                    offsetY: 8
                    strength: 0.22
                }
                Rectangle {
                    id: card
                    anchors.fill: parent
                    implicitHeight: form.implicitHeight + 56
                    radius: 24
                    color: page.surface

                    Column {
                        id: form
                        x: 28
                        y: 28
                        width: parent.width - 56
                        spacing: 16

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
                            accent: page.primary
                            ink: page.ink
                            fill: Theme.inputFillColor
                            outline: Theme.outlineVariant
                            inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                            text: viewModel.email
                            onTextEdited: viewModel.email = text
                        }
                        AuthField {
                            objectName: "usernameField"
                            visible: viewModel.registerMode
                            width: parent.width
                            label: I18n.tr.t("username", "Pseudo")
                            iconName: "person"
                            accent: page.primary
                            ink: page.ink
                            fill: Theme.inputFillColor
                            outline: Theme.outlineVariant
                            text: viewModel.username
                            onTextEdited: viewModel.username = text
                        }
                        Column {
                            width: parent.width
                            spacing: 6
                            AuthField {
                                objectName: "passwordField"
                                width: parent.width
                                label: I18n.tr.t("password", "Mot de passe")
                                iconName: "lock"
                                accent: page.primary
                                ink: page.ink
                                fill: Theme.inputFillColor
                                outline: Theme.outlineVariant
                                revealable: true
                                hidden: viewModel.passwordHidden
                                onToggleHidden: viewModel.passwordHidden = !viewModel.passwordHidden
                                text: viewModel.password
                                onTextEdited: viewModel.password = text
                            }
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
                            accent: page.primary
                            ink: page.ink
                            fill: Theme.inputFillColor
                            outline: Theme.outlineVariant
                            revealable: true
                            hidden: viewModel.confirmationHidden
                            onToggleHidden: viewModel.confirmationHidden = !viewModel.confirmationHidden
                            text: viewModel.confirmation
                            onTextEdited: viewModel.confirmation = text
                        }

                        BusyButton {
                            objectName: "submitButton"
                            width: parent.width
                            fill: page.fill
                            busy: viewModel.busy
                            text: viewModel.registerMode ? I18n.tr.t("register", "S'inscrire")
                                                         : I18n.tr.t("login", "Se connecter")
                            onClicked: viewModel.submit()
                        }
                    }
                }
            }
        }
    }
}
