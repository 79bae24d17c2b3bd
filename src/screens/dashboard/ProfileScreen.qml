import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Plenora

// The account page: who is signed in, and the form that changes the local access code.
Page {
    id: page

    // Set when the page is pushed over the shell, which then lacks its bars.
    property bool showBackButton: false
    readonly property color textColor: Theme.onSurface

    objectName: "profileScreen"
    Accessible.name: I18n.tr.t("my_profile", "Mon Profil")
    background: Rectangle { color: Theme.pageBackground }

    ProfileViewModel {
        id: profile
        objectName: "profileModel"
    }

    component MessageBox: Rectangle {
        id: box
        property color tint
        property string iconName
        property string text
        Layout.fillWidth: true
        implicitHeight: messageRow.implicitHeight + 24
        radius: 10
        color: Qt.rgba(tint.r, tint.g, tint.b, 0.1)
        border.width: 1
        border.color: Qt.rgba(tint.r, tint.g, tint.b, 0.5)
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
        RowLayout {
            id: messageRow
            anchors.fill: parent
            anchors.margins: 12
            spacing: 10
            AppIcon { name: box.iconName; color: box.tint; size: 20 }
            Label {
                Layout.fillWidth: true
                text: box.text
                wrapMode: Text.WordWrap
                font.pixelSize: 13
                color: box.tint
            }
        }
    }

    component CodeField: ColumnLayout {
        id: field
        property string label
        property alias text: input.text
        property string hint
        signal edited(string text)
        function focusInput() { input.forceActiveFocus(); }
        Layout.fillWidth: true
        spacing: 6
        Label {
            text: field.label
            font.pixelSize: 13
            font.weight: Font.Medium
            color: page.textColor
            opacity: 0.8
        }
        TextField {
            id: input
            Layout.fillWidth: true
            echoMode: TextInput.Password
            passwordCharacter: "•"
            enabled: !profile.busy
            selectByMouse: true
            color: page.textColor
            Accessible.name: field.label
            leftPadding: 14
            topPadding: 12
            bottomPadding: 12
            onTextEdited: field.edited(text)
            onAccepted: profile.save()
            background: Rectangle {
                radius: 12
                color: Theme.isDark ? Qt.rgba(1, 1, 1, 0.05) : "white"
                border.width: input.activeFocus ? 2 : 1
                border.color: input.activeFocus ? Theme.primary
                                                : Qt.rgba(page.textColor.r, page.textColor.g, page.textColor.b, 0.2)
            }
        }
        Label {
            visible: field.hint !== ""
            Layout.leftMargin: 14
            text: field.hint
            font.pixelSize: 12
            color: page.textColor
            opacity: 0.6
        }
    }

    // The content is built over several frames, so opening the page never stalls one.
    Loader {
        anchors.fill: parent
        asynchronous: true
        sourceComponent: Component {
            Flickable {
                id: scroller
                contentHeight: column.implicitHeight + 48
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                ScrollBar.vertical: ScrollBar {}

                ColumnLayout {
                    id: column
                    x: 24
                    y: 24
                    width: scroller.width - 48
                    spacing: 8

                    RowLayout {
                        spacing: 16
                        BackButton {
                            visible: page.showBackButton
                        }
                        Label {
                            Layout.fillWidth: true
                            text: I18n.tr.t("my_profile", "Mon Profil")
                            font.pixelSize: 30
                            font.bold: true
                            color: page.textColor
                            wrapMode: Text.WordWrap
                        }
                    }
                    Label {
                        Layout.fillWidth: true
                        Layout.bottomMargin: 16
                        text: I18n.tr.t("profile_desc", "Gérez vos informations personnelles et votre sécurité")
                        font.pixelSize: 15
                        color: page.textColor
                        opacity: 0.6
                        wrapMode: Text.WordWrap
                    }

                    // Profile card.
                    SurfaceCard {
                        Layout.fillWidth: true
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
                                    GradientStop { position: 0; color: Theme.filledButtonColor }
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
                                }
                                CodeField {
                                    objectName: "newCodeField"
                                    label: I18n.tr.t("new_code", "Nouveau code")
                                    hint: "Minimum 4 caractères"
                                    text: profile.newCode
                                    onEdited: (text) => profile.newCode = text
                                }
                                CodeField {
                                    objectName: "confirmCodeField"
                                    label: I18n.tr.t("confirm_code", "Confirmer le nouveau code")
                                    text: profile.confirmCode
                                    onEdited: (text) => profile.confirmCode = text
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
        }
    }
}
