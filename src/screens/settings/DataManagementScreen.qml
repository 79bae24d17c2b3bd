import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Plenora

// The backup page ("Mes données"): what the local store holds, the export and the import,
// and the outcome of the last one. A construction notice covers it when it opens, until the
// user chooses "Continuer".
Page {
    id: screen

    // The fixed hues of the counts and of the import's warnings; the purple, too dark on a
    // dark card, lightens there.
    readonly property color blue: "#2196F3"
    readonly property color green: "#4CAF50"
    readonly property color orange: "#FF9800"
    readonly property color purple: Theme.isDark ? "#CE93D8" : "#9C27B0"
    readonly property color textColor: Theme.onSurface

    objectName: "dataManagementScreen"
    Accessible.name: I18n.tr.t("my_data", "Mes données")
    background: Rectangle { color: Theme.pageBackground }

    DataManagementViewModel {
        id: data
        objectName: "dataModel"
        onMessageRequested: (text) => copiedMessage.show(text)
        // The outcome shows at the top of the cards, wherever the page was scrolled to.
        onOutcomeChanged: if (data.message !== "") scroller.contentY = 0
    }

    FloatingMessage {
        id: copiedMessage
        objectName: "pathCopiedMessage"
        duration: 2000
    }

    ConfirmDialog {
        objectName: "importConfirmDialog"
        page: data
        iconName: "warning"
        iconColor: screen.orange
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // The page's own title bar.
        Label {
            objectName: "dataTitle"
            Layout.fillWidth: true
            Layout.margins: 24
            Layout.bottomMargin: 12
            text: I18n.tr.t("my_data", "Mes données")
            font.pixelSize: 28
            font.bold: true
            color: screen.textColor
            elide: Text.ElideRight
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            PageScaffold {
                id: scaffold
                anchors.fill: parent
                page: data
                // Under the notice the page is only a picture: dimmed, deaf to the pointer,
                // out of the Tab order.
                opacity: data.noticeShown ? 0.3 : 1
                enabled: !data.noticeShown

                Spinner {
                    objectName: "dataBusy"
                    anchors.centerIn: parent
                    visible: data.busy
                    implicitWidth: 40
                    implicitHeight: 40
                    strokeWidth: 3
                    color: Theme.primary
                    Accessible.role: Accessible.Indicator
                    Accessible.name: I18n.tr.t("loading", "Chargement...")
                }

                Flickable {
                    id: scroller
                    objectName: "dataCards"
                    anchors.fill: parent
                    visible: !data.busy
                    contentHeight: cards.implicitHeight + 48
                    boundsBehavior: Flickable.StopAtBounds
                    clip: true
                    ScrollBar.vertical: AppScrollBar {}

                    ColumnLayout {
                        id: cards
                        x: 24
                        y: 8
                        width: scroller.width - 48
                        spacing: 16

                        // Status card: the outcome of the last export or import.
                        Rectangle {
                            id: statusCard
                            objectName: "statusCard"
                            readonly property bool failed: data.messageIsError
                            readonly property color tint: failed ? Theme.error : Theme.primary
                            Layout.fillWidth: true
                            visible: data.message !== ""
                            implicitHeight: statusColumn.implicitHeight + 32
                            radius: 16
                            color: failed ? Theme.errorContainer : Theme.primaryContainer

                            ColumnLayout {
                                id: statusColumn
                                anchors.fill: parent
                                anchors.margins: 16
                                spacing: 12

                                RowLayout {
                                    spacing: 12
                                    AppIcon {
                                        Layout.alignment: Qt.AlignTop
                                        name: statusCard.failed ? "error" : "check_circle"
                                        color: statusCard.tint
                                        size: 24
                                    }
                                    Label {
                                        objectName: "statusMessage"
                                        Layout.fillWidth: true
                                        text: data.message
                                        color: statusCard.tint
                                        font.bold: true
                                        font.pixelSize: 15
                                        wrapMode: Text.Wrap
                                        Accessible.role: Accessible.AlertMessage
                                        Accessible.name: text
                                    }
                                }
                                Rectangle {
                                    Layout.fillWidth: true
                                    visible: data.savedPath !== ""
                                    implicitHeight: 1
                                    color: Qt.rgba(statusCard.tint.r, statusCard.tint.g, statusCard.tint.b, 0.3)
                                }
                                Label {
                                    Layout.fillWidth: true
                                    visible: data.savedPath !== ""
                                    text: I18n.tr.t("file_saved_label", "Fichier sauvegardé :")
                                    color: screen.textColor
                                    font.pixelSize: 13
                                    font.weight: Font.DemiBold
                                }
                                Rectangle {
                                    Layout.fillWidth: true
                                    visible: data.savedPath !== ""
                                    implicitHeight: pathRow.implicitHeight + 16
                                    radius: 8
                                    color: Qt.rgba(Theme.surface.r, Theme.surface.g, Theme.surface.b, 0.7)

                                    RowLayout {
                                        id: pathRow
                                        anchors.fill: parent
                                        anchors.leftMargin: 12
                                        anchors.rightMargin: 4
                                        anchors.topMargin: 8
                                        anchors.bottomMargin: 8
                                        spacing: 8
                                        Label {
                                            objectName: "savedPath"
                                            Layout.fillWidth: true
                                            text: data.savedPath
                                            font.family: "monospace"
                                            font.pixelSize: 11
                                            color: screen.textColor
                                            wrapMode: Text.WrapAnywhere
                                            maximumLineCount: 2
                                            elide: Text.ElideRight
                                            Accessible.role: Accessible.StaticText
                                            Accessible.name: text
                                        }
                                        IconButton {
                                            objectName: "copyPathButton"
                                            iconName: "content_copy"
                                            iconColor: Theme.primary
                                            iconSize: 18
                                            text: I18n.tr.t("copy_path", "Copier le chemin")
                                            onClicked: data.copySavedPath()
                                        }
                                    }
                                }
                            }
                        }

                        // Statistics card.
                        SurfaceCard {
                            objectName: "statisticsCard"
                            Layout.fillWidth: true
                            implicitHeight: statisticsColumn.implicitHeight + 40

                            ColumnLayout {
                                id: statisticsColumn
                                anchors.fill: parent
                                anchors.margins: 20
                                spacing: 12

                                CardHeading {
                                    iconName: "assessment"
                                    iconColor: Theme.primary
                                    text: I18n.tr.t("statistics", "Statistiques")
                                }
                                Repeater {
                                    model: [
                                        { key: "projects_title", fallback: "Projets", icon: "folder",
                                          count: data.projectCount, tint: screen.blue },
                                        { key: "sections", fallback: "Sections", icon: "layers",
                                          count: data.sectionCount, tint: screen.green },
                                        { key: "tasks", fallback: "Tâches", icon: "task",
                                          count: data.taskCount, tint: screen.orange },
                                        { key: "subtasks", fallback: "Sous-tâches", icon: "list",
                                          count: data.subtaskCount, tint: screen.purple }
                                    ]
                                    delegate: ColumnLayout {
                                        required property var modelData
                                        required property int index
                                        Layout.fillWidth: true
                                        spacing: 12
                                        Rectangle {
                                            Layout.fillWidth: true
                                            visible: index > 0
                                            implicitHeight: 1
                                            color: Qt.rgba(screen.textColor.r, screen.textColor.g, screen.textColor.b, 0.08)
                                        }
                                        RowLayout {
                                            objectName: "statisticRow_" + modelData.key
                                            spacing: 12
                                            Accessible.role: Accessible.StaticText
                                            Accessible.name: rowLabel.text + " : " + modelData.count
                                            Rectangle {
                                                implicitWidth: 36
                                                implicitHeight: 36
                                                radius: 10
                                                color: Qt.rgba(modelData.tint.r, modelData.tint.g, modelData.tint.b, 0.12)
                                                AppIcon {
                                                    anchors.centerIn: parent
                                                    name: modelData.icon
                                                    color: modelData.tint
                                                    size: 20
                                                }
                                            }
                                            Label {
                                                id: rowLabel
                                                Layout.fillWidth: true
                                                text: I18n.tr.t(modelData.key, modelData.fallback)
                                                color: screen.textColor
                                                font.pixelSize: 15
                                                elide: Text.ElideRight
                                            }
                                            Label {
                                                objectName: "statisticCount_" + modelData.key
                                                text: modelData.count
                                                color: modelData.tint
                                                font.pixelSize: 18
                                                font.bold: true
                                            }
                                        }
                                    }
                                }
                            }
                        }

                        // Export card.
                        SurfaceCard {
                            Layout.fillWidth: true
                            implicitHeight: exportColumn.implicitHeight + 40

                            ColumnLayout {
                                id: exportColumn
                                anchors.fill: parent
                                anchors.margins: 20
                                spacing: 12

                                CardHeading {
                                    iconName: "cloud_upload"
                                    iconColor: Theme.primary
                                    text: I18n.tr.t("export_data_title", "Exporter mes données")
                                }
                                Label {
                                    Layout.fillWidth: true
                                    text: I18n.tr.t("export_data_desc", "Sauvegardez toutes vos données dans un fichier JSON. Vous pourrez les importer sur un autre appareil.")
                                    color: screen.textColor
                                    opacity: 0.7
                                    font.pixelSize: 14
                                    wrapMode: Text.WordWrap
                                }
                                AppButton {
                                    objectName: "exportButton"
                                    Layout.fillWidth: true
                                    Layout.topMargin: 4
                                    iconName: "download"
                                    text: I18n.tr.t("export_json_btn", "Exporter en JSON")
                                    onClicked: data.exportData()
                                }
                            }
                        }

                        // Import card.
                        SurfaceCard {
                            Layout.fillWidth: true
                            implicitHeight: importColumn.implicitHeight + 40

                            ColumnLayout {
                                id: importColumn
                                anchors.fill: parent
                                anchors.margins: 20
                                spacing: 12

                                CardHeading {
                                    iconName: "cloud_download"
                                    iconColor: screen.orange
                                    text: I18n.tr.t("import_data", "Importer des données")
                                }
                                Label {
                                    Layout.fillWidth: true
                                    text: I18n.tr.t("import_data_desc", "Restaurez vos données depuis un fichier JSON. Attention : cette action remplacera toutes vos données actuelles.")
                                    color: screen.textColor
                                    opacity: 0.7
                                    font.pixelSize: 14
                                    wrapMode: Text.WordWrap
                                }
                                MessageBox {
                                    tint: screen.orange
                                    iconName: "warning"
                                    text: I18n.tr.t("export_before_import_msg", "Exportez vos données actuelles avant d'importer")
                                }
                                AppButton {
                                    objectName: "importButton"
                                    Layout.fillWidth: true
                                    Layout.topMargin: 4
                                    look: AppButton.Outlined
                                    tint: screen.orange
                                    iconName: "upload"
                                    text: I18n.tr.t("import_json_btn", "Importer depuis JSON")
                                    onClicked: data.importData()
                                }
                            }
                        }
                    }
                }
            }

            // The construction notice: over the dimmed page, a panel that lifts with "Continuer".
            Rectangle {
                objectName: "constructionNotice"
                anchors.fill: parent
                visible: data.noticeShown
                color: Qt.rgba(Theme.surface.r, Theme.surface.g, Theme.surface.b, 0.7)

                // Takes every press, wheel turn and hover meant for the page underneath.
                MouseArea {
                    anchors.fill: parent
                    hoverEnabled: true
                    acceptedButtons: Qt.AllButtons
                    onWheel: (wheel) => wheel.accepted = true
                }

                Rectangle {
                    id: noticePanel
                    anchors.centerIn: parent
                    width: Math.min(parent.width - 48, 420)
                    implicitHeight: noticeColumn.implicitHeight + 64
                    radius: 20
                    color: Theme.cardColor
                    border.width: Theme.isDark ? 1 : 0
                    border.color: Qt.rgba(screen.orange.r, screen.orange.g, screen.orange.b, 0.25)

                    // Soft shadow.
                    Rectangle {
                        z: -1
                        anchors.fill: parent
                        anchors.margins: -6
                        anchors.topMargin: -2
                        anchors.bottomMargin: -10
                        radius: noticePanel.radius + 6
                        color: Qt.rgba(0, 0, 0, Theme.isDark ? 0.3 : 0.08)
                    }

                    ColumnLayout {
                        id: noticeColumn
                        anchors.centerIn: parent
                        width: parent.width - 64
                        spacing: 16

                        Rectangle {
                            Layout.alignment: Qt.AlignHCenter
                            implicitWidth: 88
                            implicitHeight: 88
                            radius: 44
                            color: Qt.rgba(screen.orange.r, screen.orange.g, screen.orange.b, 0.12)
                            AppIcon {
                                anchors.centerIn: parent
                                name: "construction"
                                color: screen.orange
                                size: 48
                            }
                        }
                        Label {
                            objectName: "noticeTitle"
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignHCenter
                            text: "Fonctionnalité en cours\nde construction..."
                            color: screen.textColor
                            font.pixelSize: 22
                            font.bold: true
                            wrapMode: Text.WordWrap
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                        Label {
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignHCenter
                            text: "Cette section sera bientôt disponible"
                            color: screen.textColor
                            opacity: 0.6
                            font.pixelSize: 15
                            wrapMode: Text.WordWrap
                        }
                        AppButton {
                            objectName: "noticeContinue"
                            Layout.alignment: Qt.AlignHCenter
                            Layout.topMargin: 4
                            text: I18n.tr.t("continue", "Continuer")
                            focus: true
                            onClicked: data.continueVisit()
                        }
                    }
                }
            }
        }
    }

    // A card's heading: an icon and a bold title.
    component CardHeading: RowLayout {
        property string iconName
        property color iconColor
        property alias text: headingLabel.text
        Layout.fillWidth: true
        spacing: 10
        AppIcon {
            name: parent.iconName
            color: parent.iconColor
            size: 24
        }
        Label {
            id: headingLabel
            Layout.fillWidth: true
            color: screen.textColor
            font.pixelSize: 18
            font.bold: true
            elide: Text.ElideRight
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
    }
}
