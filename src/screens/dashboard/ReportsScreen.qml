import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Plenora

// The reports page: figures over every local task, the progress of the first five local
// projects and the task volume of the first six. Pulling the page down recomputes them.
Page {
    id: screen

    // The fixed hues of two figures; the purple, too dark on a dark card, lightens there.
    readonly property color purple: Theme.isDark ? "#CE93D8" : "#9C27B0"
    readonly property color green: "#4CAF50"
    readonly property color textColor: Theme.onSurface

    objectName: "reportsScreen"
    focus: true
    Accessible.name: I18n.tr.t("reports_analytics", "Rapports et Analytiques")
    background: Rectangle { color: Theme.pageBackground }

    ReportsViewModel {
        id: reports
        objectName: "reportsModel"
    }

    Flickable {
        id: scroller
        objectName: "reportsScroller"
        anchors.fill: parent
        // Always a little taller than the window, so that a short page can be pulled too.
        contentHeight: Math.max(height + 1, column.implicitHeight + 48)
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        ScrollBar.vertical: AppScrollBar {}

        ColumnLayout {
            id: column
            x: 24
            y: 24
            width: scroller.width - 48
            spacing: 16

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 6
                Label {
                    objectName: "reportsTitle"
                    Layout.fillWidth: true
                    text: I18n.tr.t("reports_analytics", "Rapports et Analytiques")
                    font.pixelSize: 28
                    font.bold: true
                    color: screen.textColor
                    wrapMode: Text.WordWrap
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Label {
                    Layout.fillWidth: true
                    text: I18n.tr.t("reports_desc", "Vue d'ensemble de vos projets et tâches")
                    font.pixelSize: 15
                    color: screen.textColor
                    opacity: 0.6
                    wrapMode: Text.WordWrap
                }
            }

            // Figures.
            GridLayout {
                id: figures
                objectName: "reportsFigures"
                readonly property bool oneRow: reports.figuresInOneRow(column.width)
                Layout.fillWidth: true
                visible: reports.figuresState === "data"
                columns: oneRow ? 3 : 2
                columnSpacing: 16
                rowSpacing: 16

                FigureCard {
                    objectName: "completionRateCard"
                    Layout.columnSpan: figures.oneRow ? 1 : 2
                    label: I18n.tr.t("completion_rate", "Taux de complétion")
                    value: reports.completionRate
                    iconName: "pie_chart"
                    tint: Theme.primary
                }
                FigureCard {
                    objectName: "totalTasksCard"
                    label: I18n.tr.t("total_tasks", "Tâches")
                    value: reports.totalTasks
                    iconName: "list"
                    tint: screen.purple
                }
                FigureCard {
                    objectName: "completedTasksCard"
                    label: I18n.tr.t("completed_tasks", "Terminées")
                    value: reports.completedTasks
                    iconName: "check_circle"
                    tint: screen.green
                }
            }
            RowLayout {
                objectName: "figuresLoading"
                Layout.fillWidth: true
                visible: reports.figuresState === "loading"
                spacing: 16
                Repeater {
                    model: 3
                    delegate: SurfaceCard {
                        Layout.fillWidth: true
                        Layout.preferredWidth: 100
                        implicitHeight: 104
                        Accessible.role: Accessible.Indicator
                        Accessible.name: I18n.tr.t("loading", "Chargement...")
                        ColumnLayout {
                            anchors.centerIn: parent
                            spacing: 12
                            Spinner {
                                Layout.alignment: Qt.AlignHCenter
                                implicitWidth: 20
                                implicitHeight: 20
                                strokeWidth: 2
                                color: Theme.primary
                            }
                            Rectangle {
                                implicitWidth: 60
                                implicitHeight: 16
                                radius: 4
                                color: Qt.rgba(screen.textColor.r, screen.textColor.g, screen.textColor.b, 0.12)
                            }
                        }
                    }
                }
            }
            ErrorCard {
                objectName: "figuresError"
                visible: reports.figuresState === "error"
                text: reports.figuresError
            }

            SectionTitle {
                Layout.topMargin: 8
                iconName: "trending_up"
                text: I18n.tr.t("progress_by_project", "Progression par Projet")
            }

            // Progress list.
            SurfaceCard {
                objectName: "progressList"
                Layout.fillWidth: true
                visible: reports.projectsState === "data"
                implicitHeight: progressColumn.implicitHeight + 40
                ColumnLayout {
                    id: progressColumn
                    anchors.fill: parent
                    anchors.margins: 20
                    spacing: 18
                    Repeater {
                        model: reports.progressRows
                        delegate: ColumnLayout {
                            required property var model
                            Layout.fillWidth: true
                            spacing: 8
                            Accessible.role: Accessible.StaticText
                            Accessible.name: model.name + " : " + model.figures
                            RowLayout {
                                spacing: 10
                                Rectangle {
                                    implicitWidth: 12
                                    implicitHeight: 12
                                    radius: 3
                                    color: model.color
                                }
                                Label {
                                    Layout.fillWidth: true
                                    text: model.name
                                    color: screen.textColor
                                    font.pixelSize: 15
                                    font.weight: Font.DemiBold
                                    elide: Text.ElideRight
                                }
                                Label {
                                    objectName: "progressFigures"
                                    text: model.figures
                                    color: screen.textColor
                                    opacity: 0.7
                                    font.pixelSize: 14
                                }
                            }
                            Rectangle {
                                Layout.fillWidth: true
                                implicitHeight: 8
                                radius: 4
                                color: Qt.rgba(model.color.r, model.color.g, model.color.b, 0.15)
                                Rectangle {
                                    width: parent.width * model.progress
                                    height: parent.height
                                    radius: 4
                                    color: model.color
                                }
                            }
                        }
                    }
                }
            }
            SurfaceCard {
                objectName: "progressEmpty"
                Layout.fillWidth: true
                visible: reports.projectsState === "empty"
                implicitHeight: emptyColumn.implicitHeight + 48
                ColumnLayout {
                    id: emptyColumn
                    anchors.centerIn: parent
                    width: parent.width - 48
                    spacing: 8
                    AppIcon {
                        Layout.alignment: Qt.AlignHCenter
                        name: "folder"
                        size: 48
                        color: Qt.rgba(screen.textColor.r, screen.textColor.g, screen.textColor.b, 0.35)
                    }
                    Label {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        text: I18n.tr.t("no_projects", "Aucun projet")
                        color: screen.textColor
                        font.pixelSize: 17
                        font.bold: true
                        wrapMode: Text.WordWrap
                    }
                    Label {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        text: I18n.tr.t("create_project_hint", "Créez votre premier projet pour voir les statistiques")
                        color: screen.textColor
                        opacity: 0.6
                        font.pixelSize: 14
                        wrapMode: Text.WordWrap
                    }
                }
            }
            SurfaceCard {
                objectName: "progressLoading"
                Layout.fillWidth: true
                visible: reports.projectsState === "loading"
                implicitHeight: 96
                Accessible.role: Accessible.Indicator
                Accessible.name: I18n.tr.t("loading", "Chargement...")
                Spinner {
                    anchors.centerIn: parent
                    implicitWidth: 28
                    implicitHeight: 28
                    strokeWidth: 3
                    color: Theme.primary
                }
            }
            ErrorCard {
                objectName: "progressError"
                visible: reports.projectsState === "error"
                text: reports.projectsError
            }

            SectionTitle {
                Layout.topMargin: 8
                iconName: "bar_chart"
                text: I18n.tr.t("task_volume", "Volume de Tâches")
            }

            // Task-volume chart.
            SurfaceCard {
                objectName: "volumeChart"
                Layout.fillWidth: true
                visible: reports.projectsState === "data"
                implicitHeight: 250 + 40
                Accessible.role: Accessible.Chart
                Accessible.name: I18n.tr.t("task_volume", "Volume de Tâches")

                RowLayout {
                    anchors.fill: parent
                    anchors.margins: 20
                    spacing: 0
                    Repeater {
                        model: reports.volumeBars
                        delegate: Item {
                            required property var model
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            Accessible.role: Accessible.StaticText
                            Accessible.name: model.name + " : " + model.total

                            // Every group stands on the same base line: the names take two
                            // lines' room whether they need it or not.
                            ColumnLayout {
                                anchors.bottom: parent.bottom
                                anchors.horizontalCenter: parent.horizontalCenter
                                spacing: 6
                                Label {
                                    objectName: "volumeTotal"
                                    Layout.alignment: Qt.AlignHCenter
                                    text: model.total
                                    color: screen.textColor
                                    font.pixelSize: 14
                                    font.bold: true
                                }
                                // Rounded at the top only: the rounded bottom of the
                                // filled shape is clipped off at the base line.
                                Item {
                                    objectName: "volumeBar"
                                    Layout.alignment: Qt.AlignHCenter
                                    implicitWidth: 28
                                    implicitHeight: model.barHeight
                                    clip: true
                                    Rectangle {
                                        width: parent.width
                                        height: parent.height + radius
                                        radius: Math.min(6, parent.height)
                                        gradient: Gradient {
                                            GradientStop { position: 0; color: model.color }
                                            GradientStop {
                                                position: 1
                                                color: Qt.rgba(model.color.r, model.color.g, model.color.b,
                                                               0.7 * model.color.a)
                                            }
                                        }
                                    }
                                }
                                Label {
                                    Layout.alignment: Qt.AlignHCenter
                                    Layout.preferredWidth: 50
                                    Layout.preferredHeight: Math.ceil(nameMetrics.lineSpacing * 2) + 1
                                    text: model.name
                                    color: screen.textColor
                                    opacity: 0.75
                                    font.pixelSize: 11
                                    horizontalAlignment: Text.AlignHCenter
                                    verticalAlignment: Text.AlignTop
                                    wrapMode: Text.WordWrap
                                    maximumLineCount: 2
                                    elide: Text.ElideRight
                                    FontMetrics {
                                        id: nameMetrics
                                        font.pixelSize: 11
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    PullToRefresh {
        flickable: scroller
        onRefresh: reports.refresh()
    }

    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_F5) {
            reports.refresh();
            event.accepted = true;
        }
    }

    // A figure: icon and label on the top line, the value large and bold below.
    component FigureCard: SurfaceCard {
        id: card
        property string label
        property string value
        property string iconName
        property color tint
        Layout.fillWidth: true
        Layout.preferredWidth: 100
        implicitHeight: cardColumn.implicitHeight + 40
        elevation: 3
        Accessible.role: Accessible.StaticText
        Accessible.name: label + " : " + value
        ColumnLayout {
            id: cardColumn
            anchors.fill: parent
            anchors.margins: 20
            spacing: 12
            RowLayout {
                spacing: 10
                Rectangle {
                    implicitWidth: 36
                    implicitHeight: 36
                    radius: 10
                    color: Qt.rgba(card.tint.r, card.tint.g, card.tint.b, 0.12)
                    AppIcon {
                        anchors.centerIn: parent
                        name: card.iconName
                        color: card.tint
                        size: 20
                    }
                }
                Label {
                    Layout.fillWidth: true
                    text: card.label
                    color: screen.textColor
                    opacity: 0.75
                    font.pixelSize: 14
                    elide: Text.ElideRight
                }
            }
            Label {
                objectName: "figureValue"
                text: card.value
                color: screen.textColor
                font.pixelSize: 30
                font.bold: true
            }
        }
    }

    // A section's title in the primary colour, after its icon.
    component SectionTitle: RowLayout {
        property string iconName
        property alias text: sectionLabel.text
        Layout.fillWidth: true
        spacing: 8
        AppIcon {
            name: parent.iconName
            color: Theme.primary
            size: 22
        }
        Label {
            id: sectionLabel
            Layout.fillWidth: true
            color: Theme.primary
            font.pixelSize: 19
            font.bold: true
            elide: Text.ElideRight
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
    }

    // A section that failed: an error icon and "Erreur: " with the reason.
    component ErrorCard: SurfaceCard {
        property alias text: errorLabel.text
        Layout.fillWidth: true
        implicitHeight: errorRow.implicitHeight + 40
        Accessible.role: Accessible.AlertMessage
        Accessible.name: errorLabel.text
        RowLayout {
            id: errorRow
            anchors.fill: parent
            anchors.margins: 20
            spacing: 12
            AppIcon {
                name: "error"
                color: Theme.danger
                size: 24
            }
            Label {
                id: errorLabel
                Layout.fillWidth: true
                color: Theme.danger
                font.pixelSize: 14
                wrapMode: Text.WordWrap
            }
        }
    }
}
