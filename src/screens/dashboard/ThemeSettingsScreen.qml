import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Plenora

// The theme settings page: dark mode, primary colour, interface language, auto-lock delay
// and the reset of the appearance. Every choice applies at once.
Page {
    id: page

    // Set when the page is pushed over the shell, which then lacks its bars.
    property bool showBackButton: false
    readonly property color textColor: Theme.onSurface

    objectName: "themeSettingsScreen"
    Accessible.name: I18n.tr.t("theme_settings", "Paramètres du thème")
    background: Rectangle { color: Theme.pageBackground }

    ThemeSettingsViewModel {
        id: settings
        objectName: "themeSettingsModel"
        onResetCompleted: resetMessage.show(I18n.tr.t("settings_reset", "Paramètres réinitialisés"))
    }

    FloatingMessage {
        id: resetMessage
        objectName: "resetMessage"
    }

    component SectionHeading: RowLayout {
        property string iconName
        property string text
        Layout.topMargin: 16
        spacing: 10
        AppIcon { name: parent.iconName; color: Theme.primary; size: 22 }
        Label {
            text: parent.text
            font.pixelSize: 18
            font.bold: true
            color: page.textColor
        }
    }

    component SettingsCard: SurfaceCard {
        Layout.fillWidth: true
        radius: 16
        elevation: Theme.isDark ? 8 : 2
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
                    spacing: 12

                    RowLayout {
                        spacing: 16
                        BackButton {
                            visible: page.showBackButton
                        }
                        Label {
                            Layout.fillWidth: true
                            text: I18n.tr.t("theme_settings", "Paramètres du thème")
                            font.pixelSize: 28
                            font.bold: true
                            color: page.textColor
                            wrapMode: Text.WordWrap
                        }
                    }
                    Label {
                        Layout.fillWidth: true
                        text: I18n.tr.t("theme_desc", "Personnalisez l'apparence de votre application")
                        font.pixelSize: 15
                        color: page.textColor
                        opacity: 0.6
                        wrapMode: Text.WordWrap
                    }

                    SectionHeading {
                        iconName: "palette"
                        text: I18n.tr.t("appearance", "Apparence")
                    }

                    // The sections are built one by one, over several frames.
                    Loader {
                        Layout.fillWidth: true
                        asynchronous: true
                        sourceComponent: Component {
                            ColumnLayout {
                                spacing: 12
                                // Dark mode.
                                SettingsCard {
                                    implicitHeight: darkRow.implicitHeight + 32
                                    RowLayout {
                                        id: darkRow
                                        anchors.fill: parent
                                        anchors.margins: 16
                                        anchors.leftMargin: 20
                                        spacing: 16
                                        AppIcon {
                                            name: settings.darkMode ? "moon" : "sun"
                                            color: settings.darkMode ? "#FFC107" : "#3F51B5"
                                            size: 28
                                        }
                                        ColumnLayout {
                                            Layout.fillWidth: true
                                            spacing: 2
                                            Label {
                                                Layout.fillWidth: true
                                                text: I18n.tr.t("dark_mode", "Mode sombre")
                                                font.pixelSize: 16
                                                font.weight: Font.DemiBold
                                                color: page.textColor
                                            }
                                            Label {
                                                Layout.fillWidth: true
                                                text: settings.darkMode ? I18n.tr.t("dark_mode_on", "Activé") : I18n.tr.t("dark_mode_off", "Désactivé")
                                                font.pixelSize: 13
                                                color: page.textColor
                                                opacity: 0.6
                                            }
                                        }
                                        AppSwitch {
                                            objectName: "darkModeSwitch"
                                            checked: settings.darkMode
                                            Accessible.name: I18n.tr.t("dark_mode", "Mode sombre")
                                            onToggled: settings.chooseDarkMode(checked)
                                        }
                                    }
                                }

                                // Primary colour.
                                SettingsCard {
                                    implicitHeight: colourColumn.implicitHeight + 40
                                    ColumnLayout {
                                        id: colourColumn
                                        anchors.left: parent.left
                                        anchors.right: parent.right
                                        anchors.top: parent.top
                                        anchors.margins: 20
                                        spacing: 16
                                        RowLayout {
                                            spacing: 12
                                            AppIcon { name: "palette"; color: Theme.primary; size: 24 }
                                            Label {
                                                text: I18n.tr.t("primary_color", "Couleur principale")
                                                font.pixelSize: 16
                                                font.weight: Font.DemiBold
                                                color: page.textColor
                                            }
                                        }
                                        Flow {
                                            Layout.fillWidth: true
                                            spacing: 12
                                            Repeater {
                                                model: settings.swatches
                                                delegate: Pressable {
                                                    id: swatch
                                                    required property color modelData
                                                    required property int index
                                                    readonly property bool selected: index === settings.selectedSwatch
                                                    objectName: "swatch" + index
                                                    width: 48
                                                    height: 48
                                                    radius: 12
                                                    text: I18n.tr.t("primary_color", "Couleur principale") + " " + modelData.toString().toUpperCase()
                                                    Accessible.checkable: true
                                                    Accessible.checked: selected
                                                    onClicked: settings.chooseSwatch(index)

                                                    background: Item {
                                                        Rectangle {
                                                            anchors.fill: parent
                                                            anchors.topMargin: 4
                                                            anchors.bottomMargin: -4
                                                            radius: 14
                                                            color: Qt.rgba(swatch.modelData.r, swatch.modelData.g, swatch.modelData.b, 0.5)
                                                            opacity: swatch.selected ? 1 : 0
                                                            scale: swatch.selected ? 1.08 : 0.9
                                                            Behavior on opacity { NumberAnimation { duration: 200 } }
                                                            Behavior on scale { NumberAnimation { duration: 200 } }
                                                        }
                                                        Rectangle {
                                                            anchors.fill: parent
                                                            radius: 12
                                                            color: swatch.modelData
                                                            border.width: swatch.selected ? 3 : 0
                                                            border.color: "white"
                                                            Behavior on border.width { NumberAnimation { duration: 200 } }
                                                        }
                                                    }
                                                    contentItem: Item {
                                                        AppIcon {
                                                            anchors.centerIn: parent
                                                            name: "check"
                                                            color: "white"
                                                            size: 24
                                                            opacity: swatch.selected ? 1 : 0
                                                            Behavior on opacity { NumberAnimation { duration: 200 } }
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

                    Loader {
                        Layout.fillWidth: true
                        asynchronous: true
                        sourceComponent: Component {
                            ColumnLayout {
                                spacing: 12
                                SectionHeading {
                                    iconName: "globe"
                                    text: I18n.tr.t("language", "Langue")
                                }

                                SettingsCard {
                                    implicitHeight: languageColumn.implicitHeight + 16
                                    ColumnLayout {
                                        id: languageColumn
                                        anchors.left: parent.left
                                        anchors.right: parent.right
                                        anchors.top: parent.top
                                        anchors.margins: 8
                                        spacing: 2
                                        Repeater {
                                            model: settings.languages
                                            delegate: Pressable {
                                                id: languageRow
                                                required property var modelData
                                                objectName: "languageRow_" + modelData.code
                                                Layout.fillWidth: true
                                                implicitHeight: 60
                                                text: modelData.name
                                                Accessible.checkable: true
                                                Accessible.checked: modelData.current
                                                onClicked: settings.chooseLanguage(modelData.code)
                                                background: Rectangle {
                                                    radius: 10
                                                    color: languageRow.hovered ? Qt.rgba(page.textColor.r, page.textColor.g, page.textColor.b, 0.04)
                                                                               : "transparent"
                                                }
                                                contentItem: RowLayout {
                                                    spacing: 16
                                                    Rectangle {
                                                        Layout.leftMargin: 12
                                                        implicitWidth: 40
                                                        implicitHeight: 40
                                                        radius: 10
                                                        color: languageRow.modelData.current
                                                               ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.15)
                                                               : Qt.rgba(page.textColor.r, page.textColor.g, page.textColor.b, 0.05)
                                                        Label {
                                                            anchors.centerIn: parent
                                                            text: languageRow.modelData.flag
                                                            font.pixelSize: 20
                                                            color: page.textColor
                                                        }
                                                    }
                                                    Label {
                                                        Layout.fillWidth: true
                                                        text: languageRow.modelData.name
                                                        font.pixelSize: 15
                                                        font.bold: languageRow.modelData.current
                                                        color: page.textColor
                                                    }
                                                    AppIcon {
                                                        Layout.rightMargin: 12
                                                        visible: languageRow.modelData.current
                                                        name: "check_circle"
                                                        color: Theme.primary
                                                        size: 22
                                                    }
                                                }
                                            }
                                        }
                                    }
                                }
                            }
                        }
                    }

                    Loader {
                        Layout.fillWidth: true
                        asynchronous: true
                        sourceComponent: Component {
                            ColumnLayout {
                                spacing: 12
                                SectionHeading {
                                    iconName: "shield"
                                    text: I18n.tr.t("security", "Sécurité")
                                }

                                SettingsCard {
                                    implicitHeight: lockRow.implicitHeight + 32
                                    RowLayout {
                                        id: lockRow
                                        anchors.fill: parent
                                        anchors.margins: 16
                                        anchors.leftMargin: 20
                                        spacing: 16
                                        AppIcon { name: "lock_clock"; color: Theme.primary; size: 28 }
                                        ColumnLayout {
                                            Layout.fillWidth: true
                                            spacing: 2
                                            Label {
                                                Layout.fillWidth: true
                                                text: I18n.tr.t("auto_lock", "Verrouillage automatique")
                                                font.pixelSize: 16
                                                font.weight: Font.DemiBold
                                                color: page.textColor
                                                elide: Text.ElideRight
                                            }
                                            Label {
                                                Layout.fillWidth: true
                                                text: I18n.tr.t("auto_lock_desc", "Délai d'inactivité")
                                                font.pixelSize: 13
                                                color: page.textColor
                                                opacity: 0.6
                                                elide: Text.ElideRight
                                            }
                                        }
                                        AppComboBox {
                                            objectName: "lockDelayCombo"
                                            implicitWidth: 150
                                            model: settings.lockChoices
                                            currentIndex: settings.lockIndex
                                            Accessible.name: I18n.tr.t("auto_lock", "Verrouillage automatique")
                                            onActivated: (index) => settings.chooseLockDelay(index)
                                        }
                                    }
                                }

                                AppButton {
                                    objectName: "resetButton"
                                    Layout.topMargin: 16
                                    Layout.alignment: Qt.AlignHCenter
                                    look: AppButton.Outlined
                                    iconName: "restore"
                                    text: I18n.tr.t("reset_defaults", "Réinitialiser aux valeurs par défaut")
                                    onClicked: settings.resetToDefaults()
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
