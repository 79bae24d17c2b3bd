import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Plenora

// The top bar's menu: theme settings, language, access code, and the session choices.
Menu {
    id: menu

    signal languageRequested()
    signal logoutRequested()

    objectName: "navBarMenu"
    width: 260
    padding: 6

    onOpened: Navigator.registerPopup(menu)
    onClosed: Navigator.unregisterPopup(menu)

    background: Rectangle {
        radius: 12
        color: Theme.popupSurface
        border.width: 1
        border.color: Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.1)
    }

    component Entry: MenuItem {
        id: entry
        property string iconName
        property color tint: Theme.isDark ? "white" : Theme.onSurface
        implicitHeight: 44
        Accessible.name: text
        Accessible.onPressAction: if (enabled) triggered()
        Keys.onReturnPressed: triggered()
        Keys.onEnterPressed: triggered()
        background: Rectangle {
            radius: 8
            color: entry.highlighted ? Qt.rgba(entry.tint.r, entry.tint.g, entry.tint.b, 0.08) : "transparent"
        }
        contentItem: RowLayout {
            spacing: 12
            AppIcon {
                Layout.leftMargin: 4
                name: entry.iconName
                color: entry.tint
                size: 20
            }
            Label {
                Layout.fillWidth: true
                text: entry.text
                color: entry.tint
                font.pixelSize: 14
                elide: Text.ElideRight
            }
        }
    }

    Entry {
        objectName: "menuTheme"
        iconName: "palette"
        text: I18n.tr.t("theme_settings", "Paramètres du thème")
        onTriggered: Navigator.pushOverShell(Routes.ThemeSettings)
    }
    Entry {
        objectName: "menuLanguage"
        iconName: "globe"
        text: I18n.tr.t("language", "Langue")
        onTriggered: menu.languageRequested()
    }
    // The access code is changed on the profile page.
    Entry {
        objectName: "menuAccessCode"
        iconName: "lock"
        text: I18n.tr.t("access_code", "Code d'accès")
        onTriggered: Navigator.pushOverShell(Routes.Profile)
    }
    MenuSeparator {
        contentItem: Rectangle {
            implicitHeight: 1
            color: Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.12)
        }
    }
    Entry {
        objectName: "menuLogout"
        iconName: "logout"
        tint: Theme.error
        text: I18n.tr.t("logout", "Déconnexion")
        onTriggered: menu.logoutRequested()
    }
}
