import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Plenora

// The session choices: cancel, lock the application, or disconnect completely. Each
// button closes the dialog before acting; the root view then shows the unlock or login page.
AppDialog {
    id: dialog

    objectName: "sessionDialog"
    title: I18n.tr.t("logout", "Déconnexion")
    iconName: "logout"
    iconColor: Theme.error

    contentItem: Label {
        text: I18n.tr.t("logout_options", "Que souhaitez-vous faire ?")
        wrapMode: Text.WordWrap
        font.pixelSize: 15
        color: Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.8)
    }

    footer: Flow {
        topPadding: 8
        leftPadding: 24
        rightPadding: 24
        bottomPadding: 20
        spacing: 8

        AppButton {
            objectName: "sessionCancel"
            look: AppButton.Plain
            text: I18n.tr.t("cancel", "Annuler")
            onClicked: dialog.close()
        }
        AppButton {
            objectName: "sessionLock"
            look: AppButton.Outlined
            iconName: "lock"
            text: I18n.tr.t("lock", "Verrouiller")
            onClicked: {
                dialog.close();
                AccessCodeNotifier.lockScreen();
            }
        }
        AppButton {
            objectName: "sessionDisconnect"
            look: AppButton.Filled
            tint: Theme.strongDangerFill
            iconName: "logout"
            text: I18n.tr.t("disconnect", "Déconnexion")
            onClicked: {
                dialog.close();
                AccessCodeNotifier.logoutCompletely();
            }
        }
    }
}
