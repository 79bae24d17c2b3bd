import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Plenora

// One project as a card: a band in its colour, the type chip, edit and delete buttons, the
// name, the description (two lines at most, when there is one), the progress bar in the
// colour of the status, and the number of actions. The whole card opens the project.
AbstractButton {
    id: card

    property string name
    property string type
    property string description
    property color accent: "#3B82F6"
    property string status: "pending"
    property int progress: 0
    property int actionCount: 0
    signal editRequested()
    signal deleteRequested()

    readonly property color statusColor: status === "completed" ? Theme.statusCompleted
                                        : status === "in_progress" ? Theme.statusInProgress
                                        : Theme.statusPending

    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    padding: 0
    text: name
    Accessible.role: Accessible.Button
    Accessible.name: name + ", " + progress + " %"
    Accessible.description: description
    Accessible.onPressAction: if (enabled) clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    background: Item {
        CardFace {
            width: parent.width
            height: parent.height + shadowReach
            topColor: Qt.tint(Theme.cardColor, Qt.rgba(card.accent.r, card.accent.g, card.accent.b, 0.08))
            bottomColor: Theme.cardColor
            accent: card.accent
            // A shadow tinted with the project's colour.
            shadowColor: Qt.rgba(card.accent.r, card.accent.g, card.accent.b, Theme.isDark ? 0.25 : 0.15)
            shadowOffset: card.hovered ? 6 : 4
            // Wherever the keyboard comes from (Tab, the arrows of the list, back from the
            // project's page), but not for the press that opens the project.
            focused: card.activeFocus && card.focusReason !== Qt.MouseFocusReason
        }
    }

    contentItem: ColumnLayout {
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 18
            Layout.leftMargin: 18
            Layout.rightMargin: 10
            spacing: 4
            Rectangle {
                implicitWidth: typeLabel.implicitWidth + 16
                implicitHeight: typeLabel.implicitHeight + 8
                radius: 8
                color: Qt.rgba(card.accent.r, card.accent.g, card.accent.b, 0.14)
                Text {
                    id: typeLabel
                    anchors.centerIn: parent
                    text: card.type
                    font.pixelSize: 11
                    font.bold: true
                    font.letterSpacing: 0.6
                    color: card.accent
                }
            }
            Item { Layout.fillWidth: true }
            IconButton {
                objectName: "cardEdit"
                text: "Modifier"
                accessibleName: "Modifier « " + card.name + " »"
                iconName: "edit"
                iconSize: 18
                iconColor: Theme.primary
                onClicked: card.editRequested()
            }
            IconButton {
                objectName: "cardDelete"
                text: "Supprimer"
                accessibleName: "Supprimer « " + card.name + " »"
                iconName: "delete"
                iconSize: 18
                iconColor: Theme.danger
                onClicked: card.deleteRequested()
            }
        }

        Text {
            Layout.fillWidth: true
            Layout.leftMargin: 18
            Layout.rightMargin: 18
            text: card.name
            font.pixelSize: 20
            font.bold: true
            color: Theme.onSurface
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Text {
            Layout.fillWidth: true
            Layout.leftMargin: 18
            Layout.rightMargin: 18
            visible: card.description !== ""
            text: card.description
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.pixelSize: 14
            color: Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.65)
        }
        Item { Layout.fillHeight: true }

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 18
            Layout.rightMargin: 18
            Layout.bottomMargin: 18
            spacing: 16
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 6
                RowLayout {
                    Layout.fillWidth: true
                    Text {
                        Layout.fillWidth: true
                        text: "Progression"
                        font.pixelSize: 13
                        color: Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.65)
                    }
                    Text {
                        text: card.progress + "%"
                        font.pixelSize: 14
                        font.bold: true
                        color: card.statusColor
                    }
                }
                Rectangle {
                    objectName: "progressTrack"
                    Layout.fillWidth: true
                    implicitHeight: 8
                    radius: 4
                    color: Theme.progressTrack
                    Rectangle {
                        objectName: "progressFill"
                        width: parent.width * Math.max(0, Math.min(100, card.progress)) / 100
                        height: parent.height
                        radius: 4
                        color: card.statusColor
                    }
                }
            }
            Rectangle {
                // At least as wide as a three-digit count, so that the progress bars of
                // neighbouring cards end at the same place.
                implicitWidth: Math.max(countRow.implicitWidth + 16, 60)
                implicitHeight: countRow.implicitHeight + 10
                radius: 10
                color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.12)
                RowLayout {
                    id: countRow
                    anchors.centerIn: parent
                    spacing: 4
                    AppIcon { name: "layers"; size: 16; color: Theme.primary }
                    Text {
                        text: card.actionCount
                        font.pixelSize: 13
                        font.bold: true
                        color: Theme.primary
                    }
                }
            }
        }
    }
}
