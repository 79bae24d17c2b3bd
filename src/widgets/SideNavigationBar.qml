import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Plenora

// The navigation rail: the eight pages of the shell in two groups, the light/dark switch
// and the logout button. Pressing an entry reports its index, also when it is selected.
Rectangle {
    id: rail

    property int selectedIndex: 0
    signal entrySelected(int index)

    readonly property color textColor: Theme.onSurface
    // The shell's pages, by group, from the one table of them.
    readonly property var groups: ShellPages.groups.map((group, index) => ({
        captionKey: group.captionKey,
        captionFallback: group.captionFallback,
        entries: ShellPages.entries.filter((entry) => entry.group === index)
    }))

    implicitWidth: 250
    color: Theme.surface
    Accessible.role: Accessible.Pane
    Accessible.name: "Navigation"

    // Faint shadow along the right edge.
    Rectangle {
        x: parent.width
        width: 6
        height: parent.height
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Qt.rgba(0, 0, 0, Theme.isDark ? 0.25 : 0.06) }
            GradientStop { position: 1; color: "transparent" }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.margins: 20
            Layout.bottomMargin: 16
            spacing: 12
            Rectangle {
                implicitWidth: 40
                implicitHeight: 40
                radius: 10
                color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.1)
                AppIcon {
                    anchors.centerIn: parent
                    name: "check_circle"
                    color: Theme.primary
                    size: 24
                }
            }
            Label {
                text: "Plenora"
                font.pixelSize: 22
                font.bold: true
                color: Theme.primary
            }
        }

        Flickable {
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentHeight: entriesColumn.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: AppScrollBar {}

            ColumnLayout {
                id: entriesColumn
                width: parent.width
                spacing: 2

                Repeater {
                    model: rail.groups
                    delegate: ColumnLayout {
                        id: group
                        required property var modelData
                        required property int index
                        Layout.fillWidth: true
                        spacing: 2

                        Rectangle {
                            visible: group.index > 0
                            Layout.fillWidth: true
                            Layout.leftMargin: 20
                            Layout.rightMargin: 20
                            Layout.topMargin: 8
                            Layout.bottomMargin: 4
                            implicitHeight: 1
                            color: Qt.rgba(rail.textColor.r, rail.textColor.g, rail.textColor.b, 0.12)
                        }
                        Label {
                            Layout.leftMargin: 24
                            Layout.topMargin: 8
                            Layout.bottomMargin: 4
                            text: I18n.tr.t(group.modelData.captionKey, group.modelData.captionFallback).toUpperCase()
                            font.pixelSize: 11
                            font.weight: Font.DemiBold
                            font.letterSpacing: 1.2
                            opacity: 0.5
                            color: rail.textColor
                        }
                        Repeater {
                            model: group.modelData.entries
                            delegate: Pressable {
                                id: entry
                                required property var modelData
                                readonly property bool selected: modelData.index === rail.selectedIndex
                                objectName: "railEntry" + modelData.index
                                Layout.fillWidth: true
                                Layout.leftMargin: 12
                                Layout.rightMargin: 12
                                implicitHeight: 44
                                text: I18n.tr.t(modelData.key, modelData.fallback)
                                Accessible.selected: selected
                                onClicked: rail.entrySelected(modelData.index)

                                background: Rectangle {
                                    radius: 10
                                    color: entry.selected
                                           ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.1)
                                           : entry.hovered ? Qt.rgba(rail.textColor.r, rail.textColor.g, rail.textColor.b, 0.05)
                                                           : "transparent"
                                }
                                contentItem: RowLayout {
                                    spacing: 14
                                    AppIcon {
                                        Layout.leftMargin: 12
                                        name: entry.modelData.icon
                                        size: 22
                                        color: entry.selected ? Theme.primary
                                                              : Qt.rgba(rail.textColor.r, rail.textColor.g, rail.textColor.b, 0.6)
                                    }
                                    Label {
                                        Layout.fillWidth: true
                                        text: entry.text
                                        elide: Text.ElideRight
                                        maximumLineCount: 1
                                        font.pixelSize: 14
                                        font.weight: entry.selected ? Font.DemiBold : Font.Normal
                                        color: entry.selected ? Theme.primary
                                                              : Qt.rgba(rail.textColor.r, rail.textColor.g, rail.textColor.b, 0.8)
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Qt.rgba(rail.textColor.r, rail.textColor.g, rail.textColor.b, 0.12)
        }

        // Light/dark switch: the segment of the current mode is highlighted and inert.
        Rectangle {
            Layout.fillWidth: true
            Layout.margins: 16
            Layout.bottomMargin: 8
            implicitHeight: 44
            radius: 12
            color: Qt.rgba(rail.textColor.r, rail.textColor.g, rail.textColor.b, 0.05)

            RowLayout {
                anchors.fill: parent
                anchors.margins: 4
                spacing: 4
                Repeater {
                    model: [
                        { dark: false, icon: "sun", key: "light", fallback: "Light" },
                        { dark: true, icon: "moon", key: "dark", fallback: "Dark" }
                    ]
                    delegate: Pressable {
                        id: segment
                        required property var modelData
                        readonly property bool current: modelData.dark === Theme.isDark
                        objectName: modelData.dark ? "darkSegment" : "lightSegment"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.fillHeight: true
                        radius: 9
                        text: I18n.tr.t(modelData.key, modelData.fallback)
                        checkable: false
                        Accessible.checkable: true
                        Accessible.checked: current
                        onClicked: if (!current) ThemeNotifier.toggleDarkMode()

                        background: Rectangle {
                            radius: 9
                            color: segment.current ? Theme.strongFill : "transparent"
                            Behavior on color { ColorAnimation { duration: 150 } }
                        }
                        contentItem: Item {
                            RowLayout {
                                anchors.centerIn: parent
                                spacing: 6
                                AppIcon {
                                    name: segment.modelData.icon
                                    size: 18
                                    color: segment.current ? "white"
                                                           : Qt.rgba(rail.textColor.r, rail.textColor.g, rail.textColor.b, 0.6)
                                }
                                Label {
                                    text: segment.text
                                    font.pixelSize: 13
                                    font.weight: segment.current ? Font.DemiBold : Font.Normal
                                    color: segment.current ? "white"
                                                           : Qt.rgba(rail.textColor.r, rail.textColor.g, rail.textColor.b, 0.6)
                                }
                            }
                        }
                    }
                }
            }
        }

        Pressable {
            id: logoutButton
            objectName: "railLogout"
            Layout.fillWidth: true
            Layout.margins: 16
            Layout.topMargin: 0
            implicitHeight: 44
            radius: 12
            text: I18n.tr.t("logout", "Déconnexion")
            onClicked: sessionDialog.open()

            background: Rectangle {
                radius: 12
                color: Qt.rgba(Theme.error.r, Theme.error.g, Theme.error.b, logoutButton.hovered ? 0.16 : 0.1)
            }
            contentItem: RowLayout {
                spacing: 12
                AppIcon {
                    Layout.leftMargin: 14
                    name: "logout"
                    size: 20
                    color: Theme.error
                }
                Label {
                    Layout.fillWidth: true
                    text: logoutButton.text
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    color: Theme.error
                }
            }
        }
    }

    SessionDialog {
        id: sessionDialog
    }
}
