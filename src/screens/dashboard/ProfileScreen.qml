import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Plenora

// The account page: who is signed in, and the form that changes the local access code.
ScrollingPage {
    id: page

    readonly property color textColor: Theme.onSurface

    objectName: "profileScreen"
    title: I18n.tr.t("my_profile", "Mon Profil")
    description: I18n.tr.t("profile_desc", "Gérez vos informations personnelles et votre sécurité")
    titleSize: 30
    rowSpacing: 8

    ProfileViewModel {
        id: profile
        objectName: "profileModel"
    }

    body: ColumnLayout {
        spacing: 8

        // Profile card.
        SurfaceCard {
            Layout.fillWidth: true
            Layout.topMargin: 16
            radius: 20
            elevation: Theme.isDark ? 8 : 4
            implicitHeight: identityRow.implicitHeight + 48

            RowLayout {
                id: identityRow
                anchors.fill: parent
                anchors.margins: 24
                spacing: 20
                Rectangle {
                    implicitWidth: 80
                    implicitHeight: 80
                    radius: 20
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: Theme.strongFill }
                        GradientStop { position: 1; color: Theme.secondary }
                    }
                    Label {
                        anchors.centerIn: parent
                        text: profile.avatarLetter
                        color: "white"
                        font.pixelSize: 32
                        font.bold: true
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    Label {
                        objectName: "profileName"
                        Layout.fillWidth: true
                        text: profile.userName
                        font.pixelSize: 22
                        font.bold: true
                        color: page.textColor
                        elide: Text.ElideRight
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 8
                        AppIcon { name: "email"; size: 18; color: page.textColor; opacity: 0.6 }
                        Label {
                            objectName: "profileEmail"
                            Layout.fillWidth: true
                            text: profile.email
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font.pixelSize: 14
                            color: page.textColor
                            opacity: 0.7
                        }
                    }
                    Rectangle {
                        implicitWidth: badgeRow.implicitWidth + 20
                        implicitHeight: badgeRow.implicitHeight + 8
                        radius: 14
                        color: Qt.rgba(0.18, 0.49, 0.2, 0.12)
                        RowLayout {
                            id: badgeRow
                            anchors.centerIn: parent
                            spacing: 6
                            AppIcon { name: "check_circle"; size: 16; color: Theme.isDark ? "#81C784" : Theme.success }
                            Label {
                                text: "Compte actif"
                                font.pixelSize: 12
                                font.weight: Font.DemiBold
                                color: Theme.isDark ? "#81C784" : Theme.success
                            }
                        }
                    }
                }
            }
        }

        Item { implicitHeight: 16 }

        // Security card.
        SurfaceCard {
            Layout.fillWidth: true
            radius: 20
            elevation: Theme.isDark ? 8 : 4
            implicitHeight: securityColumn.implicitHeight + 48

            ColumnLayout {
                id: securityColumn
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: 24
                spacing: 16

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 16
                    Rectangle {
                        implicitWidth: 48
                        implicitHeight: 48
                        radius: 12
                        color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.1)
                        AppIcon { anchors.centerIn: parent; name: "shield"; color: Theme.primary; size: 26 }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Label {
                            Layout.fillWidth: true
                            text: I18n.tr.t("security", "Sécurité")
                            font.pixelSize: 18
                            font.bold: true
                            color: page.textColor
                            elide: Text.ElideRight
                        }
                        Label {
                            Layout.fillWidth: true
                            text: I18n.tr.t("security_desc", "Gérez votre code d'accès")
                            font.pixelSize: 14
                            color: page.textColor
                            opacity: 0.6
                            elide: Text.ElideRight
                        }
                    }
                    AppButton {
                        objectName: "changeCodeButton"
                        visible: !profile.formOpen
                        iconName: "edit"
                        text: I18n.tr.t("change", "Modifier")
                        onClicked: {
                            profile.openForm();
                            currentField.focusInput();
                        }
                    }
                }

                MessageBox {
                    objectName: "profileError"
                    visible: profile.errorMessage !== ""
                    tint: Theme.failure
                    iconName: "error"
                    text: profile.errorMessage
                }
                MessageBox {
                    objectName: "profileSuccess"
                    visible: profile.successMessage !== ""
                    tint: Theme.success
                    iconName: "check_circle"
                    text: profile.successMessage
                }

                ColumnLayout {
                    visible: profile.formOpen
                    Layout.fillWidth: true
                    spacing: 14

                    Rectangle {
                        Layout.fillWidth: true
                        implicitHeight: 1
                        color: Qt.rgba(page.textColor.r, page.textColor.g, page.textColor.b, 0.12)
                    }
                    Label {
                        text: I18n.tr.t("change_code", "Changer le code d'accès")
                        font.pixelSize: 16
                        font.weight: Font.DemiBold
                        color: page.textColor
                    }
                    CodeField {
                        id: currentField
                        objectName: "currentCodeField"
                        label: I18n.tr.t("current_code", "Code actuel")
                        text: profile.currentCode
                        onEdited: (text) => profile.currentCode = text
                        editable: !profile.busy
                        onAccepted: profile.save()
                    }
                    CodeField {
                        objectName: "newCodeField"
                        label: I18n.tr.t("new_code", "Nouveau code")
                        hint: "Minimum 4 caractères"
                        text: profile.newCode
                        onEdited: (text) => profile.newCode = text
                        editable: !profile.busy
                        onAccepted: profile.save()
                    }
                    CodeField {
                        objectName: "confirmCodeField"
                        label: I18n.tr.t("confirm_code", "Confirmer le nouveau code")
                        text: profile.confirmCode
                        onEdited: (text) => profile.confirmCode = text
                        editable: !profile.busy
                        onAccepted: profile.save()
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 8
                        Item { Layout.fillWidth: true }
                        AppButton {
                            objectName: "cancelCodeButton"
                            look: AppButton.Plain
                            enabled: !profile.busy
                            text: I18n.tr.t("cancel", "Annuler")
                            onClicked: profile.cancel()
                        }
                        AppButton {
                            objectName: "saveCodeButton"
                            enabled: !profile.busy
                            busy: profile.busy
                            text: I18n.tr.t("save", "Enregistrer")
                            onClicked: profile.save()
                        }
                    }
                }
            }
        }
    }
}
