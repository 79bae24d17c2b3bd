import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Plenora

// The translations page: the interface languages as large cards; a tap applies one at once.
Page {
    id: page

    readonly property color textColor: Theme.onSurface

    objectName: "translationManagementScreen"
    Accessible.name: I18n.tr.t("language_settings", "Language Settings")
    background: Rectangle { color: Theme.background }

    TranslationManagementViewModel {
        id: translations
        objectName: "translationsModel"
        onMessageRequested: (text) => changedMessage.show(text)
    }

    FloatingMessage {
        id: changedMessage
        objectName: "languageChangedMessage"
        duration: 2000
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 8

        Label {
            Layout.fillWidth: true
            text: I18n.tr.t("language_settings", "Language Settings")
            font.pixelSize: 28
            font.bold: true
            color: page.textColor
            wrapMode: Text.WordWrap
        }
        Label {
            Layout.fillWidth: true
            Layout.bottomMargin: 16
            text: I18n.tr.t("language_settings_desc", "Choose the display language of the application")
            font.pixelSize: 15
            color: page.textColor
            opacity: 0.6
            wrapMode: Text.WordWrap
        }

        ListView {
            id: list
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: 12
            boundsBehavior: Flickable.StopAtBounds
            model: translations.languages
            ScrollBar.vertical: AppScrollBar {}

            delegate: Pressable {
                id: card
                required property var model
                readonly property bool selected: model.selected
                objectName: "languageCard_" + model.code
                width: ListView.view.width
                implicitHeight: 88
                radius: 16
                text: model.name
                Accessible.checkable: true
                Accessible.checked: selected
                onClicked: translations.choose(model.code)

                background: SurfaceCard {
                    radius: 16
                    elevation: card.selected ? 8 : 2
                    border.width: card.selected ? 2 : (Theme.isDark ? 1 : 0)
                    border.color: card.selected ? Theme.primary
                                                : Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.15)
                }
                contentItem: RowLayout {
                    spacing: 20
                    Rectangle {
                        Layout.leftMargin: 20
                        implicitWidth: 56
                        implicitHeight: 56
                        radius: 12
                        color: Qt.rgba(page.textColor.r, page.textColor.g, page.textColor.b, 0.05)
                        Label {
                            anchors.centerIn: parent
                            text: card.model.flag
                            font.pixelSize: 30
                            color: page.textColor
                        }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Label {
                            Layout.fillWidth: true
                            text: card.model.name
                            font.pixelSize: 18
                            font.bold: card.selected
                            color: page.textColor
                        }
                        Label {
                            Layout.fillWidth: true
                            text: card.model.code.toUpperCase()
                            font.pixelSize: 12
                            color: page.textColor
                            opacity: 0.5
                        }
                    }
                    Rectangle {
                        Layout.rightMargin: 20
                        implicitWidth: 26
                        implicitHeight: 26
                        radius: 13
                        color: card.selected ? Theme.strongFill : "transparent"
                        border.width: card.selected ? 0 : 2
                        border.color: Qt.rgba(page.textColor.r, page.textColor.g, page.textColor.b, 0.3)
                        AppIcon {
                            anchors.centerIn: parent
                            visible: card.selected
                            name: "check"
                            color: "white"
                            size: 16
                        }
                    }
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: infoRow.implicitHeight + 32
            radius: 12
            color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.1)
            border.width: 1
            border.color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.2)
            RowLayout {
                id: infoRow
                anchors.fill: parent
                anchors.margins: 16
                spacing: 12
                AppIcon { name: "info"; color: Theme.primary; size: 22 }
                Label {
                    Layout.fillWidth: true
                    text: I18n.tr.t("language_change_info", "Language change takes effect immediately across the entire application.")
                    wrapMode: Text.WordWrap
                    font.pixelSize: 14
                    color: page.textColor
                }
            }
        }
    }
}
