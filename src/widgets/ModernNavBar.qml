import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Plenora

// The top bar of the shell: a floating card with the logo, the page's title and
// breadcrumbs, the user block and the menu. In a narrow window it also carries the button
// that opens the navigation panel, and its margins are halved.
Item {
    id: bar

    property string title
    property var breadcrumbs: []
    property bool compact: false
    property bool showMenuButton: false
    signal navigationRequested()

    readonly property color accent: barModel.settingsAccent.valid ? barModel.settingsAccent : Theme.primary
    readonly property color textColor: Theme.isDark ? "white" : Theme.onSurface
    readonly property real margin: compact ? 8 : 16
    readonly property real spacing: compact ? 8 : 16

    implicitHeight: card.implicitHeight + 2 * margin

    ModernNavBarViewModel {
        id: barModel
        objectName: "navBarModel"
    }

    PendingChangesViewModel {
        id: pendingModel
        objectName: "pendingChangesModel"
    }

    Rectangle {
        id: card
        anchors.fill: parent
        anchors.margins: bar.margin
        implicitHeight: content.implicitHeight + 2 * (bar.compact ? 8 : 12)
        radius: 12
        color: Theme.isDark ? "#1C1C1E" : Theme.surface
        border.width: 1
        border.color: Theme.isDark ? Qt.rgba(0x3A / 255, 0x3A / 255, 0x3C / 255, 0.6)
                                   : Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.08)

        // Soft shadow under the card.
        Rectangle {
            z: -1
            anchors.fill: parent
            anchors.topMargin: 3
            anchors.leftMargin: 1
            anchors.rightMargin: 1
            anchors.bottomMargin: -3
            radius: parent.radius
            color: Qt.rgba(0, 0, 0, Theme.isDark ? 0.3 : 0.06)
        }

        RowLayout {
            id: content
            anchors.fill: parent
            anchors.leftMargin: bar.compact ? 8 : 16
            anchors.rightMargin: bar.compact ? 4 : 8
            anchors.topMargin: bar.compact ? 8 : 12
            anchors.bottomMargin: bar.compact ? 8 : 12
            spacing: bar.spacing

            IconButton {
                id: navigationButton
                objectName: "navigationButton"
                visible: bar.showMenuButton
                text: "Navigation"
                iconName: "menu"
                iconColor: bar.textColor
                onClicked: bar.navigationRequested()
            }

            Rectangle {
                visible: barModel.logoSource.toString() !== ""
                implicitWidth: 36
                implicitHeight: 36
                radius: 8
                clip: true
                color: "transparent"
                Image {
                    anchors.fill: parent
                    source: barModel.logoSource
                    fillMode: Image.PreserveAspectCrop
                    // At the drawn size: Qt decodes it for the screen's pixel ratio.
                    sourceSize: Qt.size(width, height)
                    asynchronous: true
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                Label {
                    objectName: "navBarTitle"
                    Layout.fillWidth: true
                    text: bar.title
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: bar.compact ? 16 : 18
                    font.weight: Font.DemiBold
                    color: bar.textColor
                }
                Breadcrumbs {
                    objectName: "navBarBreadcrumbs"
                    visible: bar.breadcrumbs.length > 0
                    Layout.fillWidth: true
                    model: bar.breadcrumbs
                    textColor: bar.textColor
                    accent: bar.accent
                }
            }

            PendingChangesChip {
                objectName: "pendingChangesChip"
                model: pendingModel
                compact: bar.compact
                onListRequested: pendingDialog.open()
            }

            Pressable {
                id: userBlock
                objectName: "userBlock"
                text: barModel.userName
                Accessible.description: barModel.email
                implicitHeight: 44
                radius: 10
                padding: 6
                leftPadding: 6
                rightPadding: bar.compact ? 6 : 12
                onClicked: Navigator.pushOverShell(Routes.Profile)

                background: Rectangle {
                    radius: 10
                    color: userBlock.hovered ? Qt.rgba(bar.accent.r, bar.accent.g, bar.accent.b, 0.1)
                                             : Qt.rgba(bar.textColor.r, bar.textColor.g, bar.textColor.b, 0.04)
                }
                contentItem: RowLayout {
                    spacing: 10
                    Rectangle {
                        implicitWidth: 32
                        implicitHeight: 32
                        radius: 8
                        gradient: Gradient {
                            orientation: Gradient.Horizontal
                            GradientStop { position: 0; color: bar.accent }
                            GradientStop { position: 1; color: Qt.rgba(bar.accent.r, bar.accent.g, bar.accent.b, 0.7) }
                        }
                        Label {
                            anchors.centerIn: parent
                            text: barModel.avatarLetter
                            color: "white"
                            font.bold: true
                            font.pixelSize: 15
                        }
                    }
                    ColumnLayout {
                        visible: !bar.compact || bar.width > 560
                        spacing: 0
                        Label {
                            Layout.maximumWidth: 160
                            text: barModel.userName
                            elide: Text.ElideRight
                            font.pixelSize: 13
                            font.weight: Font.DemiBold
                            color: bar.textColor
                        }
                        Label {
                            Layout.maximumWidth: 160
                            text: barModel.email
                            elide: Text.ElideRight
                            font.pixelSize: 11
                            color: bar.textColor
                            opacity: 0.6
                        }
                    }
                }
            }

            IconButton {
                id: menuButton
                objectName: "menuButton"
                text: "Menu"
                iconName: "more_vert"
                iconColor: bar.accent
                onClicked: menu.open()

                NavBarMenu {
                    id: menu
                    y: menuButton.height
                    x: menuButton.width - width
                    onLanguageRequested: languageDialog.open()
                    onLogoutRequested: sessionDialog.open()
                }
            }
        }
    }

    LanguageDialog {
        id: languageDialog
    }

    SessionDialog {
        id: sessionDialog
    }

    PendingChangesDialog {
        id: pendingDialog
        objectName: "pendingChangesDialog"
        model: pendingModel
    }
}
