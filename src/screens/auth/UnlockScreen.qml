import QtQuick
import QtQuick.Controls
import Plenora

// The page of a locked application: type the access code, or leave for another account.
AuthCardPage {
    id: page
    objectName: "unlockScreen"

    readonly property color primary: Theme.primary
    readonly property color ink: Theme.onSurface
    readonly property color danger: Theme.error

    // 0 to 1 through the shake of a wrong code.
    property real shakeProgress: 0

    logoIcon: "lock"
    title: I18n.tr.t("welcome_back", "Bon retour !")
    subtitle: I18n.tr.t("enter_code_to_unlock", "Entrez votre code pour déverrouiller")
    subtitleOpacity: 0.85
    formSpacing: 20
    cardName: "unlockCard"
    cardShift: shake.running ? viewModel.shakeOffset(page.shakeProgress) : 0
    cardHeader: Rectangle {
        implicitHeight: 104
        radius: 24
        color: page.fill
        // Square bottom corners: the band follows only the card's rounded top.
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: parent.radius
            color: parent.color
        }
        Column {
            anchors.centerIn: parent
            spacing: 8
            AppIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "lock_open"
                size: 32
                color: "white"
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: I18n.tr.t("unlock", "Déverrouiller")
                color: "white"
                font.pixelSize: 18
                font.bold: true
            }
        }
    }

    UnlockViewModel {
        id: viewModel
        onShakeRequested: shake.restart()
    }

    NumberAnimation {
        id: shake
        objectName: "shakeAnimation"
        target: page
        property: "shakeProgress"
        from: 0
        to: 1
        duration: 500
        easing.type: Easing.Linear
        // The card comes back to its place once the shake is over.
        onFinished: page.shakeProgress = 0
    }

    Rectangle {
        objectName: "userBox"
        visible: viewModel.hasUser
        width: parent.width
        height: 64
        radius: 14
        color: Qt.rgba(page.primary.r, page.primary.g, page.primary.b, 0.06)
        border.width: 1
        border.color: Qt.rgba(page.primary.r, page.primary.g, page.primary.b, 0.2)

        Rectangle {
            id: avatar
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            width: 40
            height: 40
            radius: 20
            color: Qt.rgba(page.primary.r, page.primary.g, page.primary.b, 0.15)
            AppIcon {
                anchors.centerIn: parent
                name: "person"
                size: 22
                color: page.primary
            }
        }
        Column {
            anchors.left: avatar.right
            anchors.leftMargin: 12
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Text {
                width: parent.width
                visible: viewModel.username.length > 0
                text: viewModel.username
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 16
                font.weight: Font.DemiBold
                color: page.primary
            }
            Text {
                width: parent.width
                visible: viewModel.email.length > 0
                text: viewModel.email
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 13
                color: Qt.rgba(page.ink.r, page.ink.g, page.ink.b, 0.6)
            }
        }
    }

    AuthField {
        id: codeField
        objectName: "codeField"
        width: parent.width
        label: I18n.tr.t("access_code", "Code d'accès")
        hint: "• • • •"
        iconName: "lock"
        revealable: true
        hidden: viewModel.codeHidden
        onToggleHidden: viewModel.codeHidden = !viewModel.codeHidden
        horizontalAlignment: TextInput.AlignHCenter
        font.pixelSize: 20
        font.bold: true
        font.letterSpacing: 4
        inputMethodHints: Qt.ImhPreferNumbers
        Component.onCompleted: forceActiveFocus()
        text: viewModel.code
        onTextEdited: viewModel.code = text
        onAccepted: viewModel.unlock()
    }

    BusyButton {
        objectName: "unlockButton"
        width: parent.width
        busy: viewModel.busy
        text: I18n.tr.t("unlock", "Déverrouiller")
        onClicked: viewModel.unlock()
    }

    below: [
        Item { width: 1; height: 16 },
        AbstractButton {
            id: otherAccount
            objectName: "otherAccountButton"
            anchors.horizontalCenter: parent.horizontalCenter
            padding: 10
            text: I18n.tr.t("use_another_account", "Utiliser un autre compte")
            Accessible.name: text
            Accessible.onPressAction: clicked()
            onClicked: confirmLogout.open()
            contentItem: Row {
                spacing: 8
                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "logout"
                    size: 18
                    color: "white"
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: otherAccount.text
                    color: "white"
                    font.pixelSize: 14
                }
            }
            opacity: hovered ? 0.9 : 0.7
            background: Item {}
        }
    ]

    AppDialog {
        id: confirmLogout
        objectName: "logoutDialog"
        title: I18n.tr.t("logout", "Déconnexion")
        iconName: "logout"
        iconColor: page.danger

        Label {
            width: parent.width
            wrapMode: Text.Wrap
            text: I18n.tr.t("logout_confirm", "Voulez-vous vous déconnecter de votre compte ?")
            color: Theme.onSurfaceVariant
            font.pixelSize: 15
        }

        footer: Flow {
            layoutDirection: Qt.RightToLeft
            topPadding: 8
            leftPadding: 24
            rightPadding: 24
            bottomPadding: 20
            spacing: 8

            AppButton {
                objectName: "confirmLogout"
                look: AppButton.Filled
                tint: Theme.strongDangerFill
                text: I18n.tr.t("logout", "Déconnexion")
                onClicked: confirmLogout.accept()
            }
            AppButton {
                objectName: "cancelLogout"
                look: AppButton.Plain
                text: I18n.tr.t("cancel", "Annuler")
                onClicked: confirmLogout.reject()
            }
        }

        onAccepted: viewModel.useAnotherAccount()
    }
}
