import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Plenora

// The changes waiting for the server, in the order they go out, then those it refused with
// its message, each dismissed by the user once read.
AppDialog {
    id: dialog

    property PendingChangesViewModel model

    title: I18n.tr.t("pending_changes_title", "Modifications en attente")
    iconName: "cloud_sync"
    iconColor: Theme.tertiary
    onAboutToShow: if (model) model.refresh()

    contentItem: ColumnLayout {
        spacing: 12

        Label {
            visible: list.count === 0
            Layout.fillWidth: true
            text: I18n.tr.t("pending_changes_empty", "Aucune modification en attente")
            color: Theme.onSurfaceVariant
            wrapMode: Text.WordWrap
        }

        ListView {
            id: list
            objectName: "pendingChangesList"
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(contentHeight, 360)
            clip: true
            spacing: 8
            model: dialog.model ? dialog.model.changes : null
            section.property: "refused"
            section.delegate: Label {
                required property string section
                width: ListView.view.width
                topPadding: 8
                bottomPadding: 4
                text: section === "true" ? I18n.tr.t("refused_changes_title", "Modifications non appliquées")
                                         : I18n.tr.t("pending_changes_title", "Modifications en attente")
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: section === "true" ? Theme.error : Theme.onSurfaceVariant
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            delegate: Rectangle {
                id: row
                required property string text
                required property string message
                required property bool refused
                required property var seq
                width: ListView.view.width
                implicitHeight: rowContent.implicitHeight + 16
                radius: 12
                color: refused ? Theme.errorContainer : Theme.surfaceContainerHigh
                Accessible.role: Accessible.ListItem
                Accessible.name: refused ? text + ". " + message : text

                RowLayout {
                    id: rowContent
                    anchors.fill: parent
                    anchors.margins: 8
                    anchors.leftMargin: 12
                    spacing: 8
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Label {
                            Layout.fillWidth: true
                            text: row.text
                            elide: Text.ElideRight
                            color: row.refused ? Theme.onErrorContainer : Theme.onSurface
                        }
                        Label {
                            visible: row.refused
                            Layout.fillWidth: true
                            text: row.message
                            wrapMode: Text.WordWrap
                            font.pixelSize: 12
                            color: Theme.onErrorContainer
                        }
                    }
                    AppButton {
                        visible: row.refused
                        look: AppButton.Plain
                        tint: Theme.onErrorContainer
                        text: I18n.tr.t("dismiss", "Ignorer")
                        onClicked: dialog.model.dismiss(row.seq)
                    }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Item { Layout.fillWidth: true }
            AppButton {
                visible: dialog.model && dialog.model.offline
                look: AppButton.Plain
                iconName: "refresh"
                text: I18n.tr.t("retry", "Réessayer")
                onClicked: dialog.model.retry()
            }
            AppButton {
                text: I18n.tr.t("close", "Fermer")
                onClicked: dialog.close()
            }
        }
    }
}
