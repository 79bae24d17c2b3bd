import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Plenora

// The home page: the title, the four statistics (one row when wider than 800, else two),
// the month calendar of the upcoming tasks, and the progress of the first four projects.
// The speed dial at the bottom right creates a project or picks the project to add a task
// to. F5 reloads.
Item {
    id: screen

    readonly property alias viewModel: vm
    readonly property alias speedDialOpen: dial.open

    objectName: "dashboardContent"
    Accessible.role: Accessible.Pane
    Accessible.name: I18n.tr.t("dashboard_title", "Tableau de bord")

    function createProject() {
        vm.prepareForm(formDialog.form);
        formDialog.open();
    }

    DashboardContentViewModel { id: vm; objectName: "dashboardModel" }

    Shortcut { enabled: screen.visible; sequence: "F5"; onActivated: vm.reload() }

    PageScaffold {
        id: scaffold
        anchors.fill: parent
        page: vm
        placeholder: DashboardSkeleton {}
        errorIcon: "cloud_off"
        errorIconColor: Qt.rgba(0.62, 0.62, 0.62, 1)
        errorInRed: false

        Flickable {
            id: flick
            objectName: "dashboardFlick"
            anchors.fill: parent
            contentHeight: content.implicitHeight + 32
            clip: true
            boundsBehavior: Flickable.DragOverBounds
            ScrollBar.vertical: AppScrollBar {}

            ColumnLayout {
                id: content
                x: 16
                y: 16
                width: flick.width - 32
                spacing: 20

                Label {
                    objectName: "dashboardTitle"
                    text: I18n.tr.t("dashboard_title", "Tableau de bord")
                    font.pixelSize: 26
                    font.bold: true
                    color: Theme.onSurface
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }

                GridLayout {
                    id: statsGrid
                    objectName: "statsGrid"
                    Layout.fillWidth: true
                    readonly property bool oneRow: width > 800
                    columns: oneRow ? 4 : 2
                    columnSpacing: 16
                    rowSpacing: 16
                    Repeater {
                        model: vm.statCards
                        StatCard {
                            required property var model
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            Layout.preferredWidth: 1
                            title: model.title
                            value: model.value
                            iconName: model.icon
                            accent: model.accent
                            subtitle: model.subtitle
                        }
                    }
                }

                DashboardCalendar {
                    Layout.fillWidth: true
                    calendar: vm.calendar
                    accent: Theme.primary
                }

                // The execution levels of the first projects.
                Rectangle {
                    objectName: "executionLevels"
                    Layout.fillWidth: true
                    implicitHeight: levels.implicitHeight + 40
                    radius: 20
                    color: Theme.cardColor
                    border.width: 1
                    border.color: Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.08)

                    ColumnLayout {
                        id: levels
                        anchors.fill: parent
                        anchors.margins: 20
                        spacing: 16

                        RowLayout {
                            spacing: 12
                            Rectangle {
                                implicitWidth: 40
                                implicitHeight: 40
                                radius: 12
                                color: Qt.rgba(0.39, 0.4, 0.95, 0.12)
                                AppIcon { anchors.centerIn: parent; name: "bar_chart"; color: "#6366F1"; size: 22 }
                            }
                            Label {
                                text: I18n.tr.t("execution_levels", "Niveaux d'exécution")
                                font.pixelSize: 17
                                font.bold: true
                                color: Theme.onSurface
                                Accessible.role: Accessible.Heading
                                Accessible.name: text
                            }
                        }

                        Label {
                            objectName: "noProjects"
                            visible: vm.projects.count === 0
                            Layout.fillWidth: true
                            Layout.topMargin: 8
                            Layout.bottomMargin: 8
                            horizontalAlignment: Text.AlignHCenter
                            text: "Aucun projet"
                            color: Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.55)
                        }

                        Repeater {
                            model: vm.projects
                            ColumnLayout {
                                id: level
                                required property var model
                                Layout.fillWidth: true
                                spacing: 6
                                Accessible.role: Accessible.ProgressBar
                                Accessible.name: model.name + ", " + model.progress + " %"

                                RowLayout {
                                    Layout.fillWidth: true
                                    spacing: 8
                                    Rectangle { implicitWidth: 10; implicitHeight: 10; radius: 3; color: level.model.accent }
                                    Label {
                                        Layout.fillWidth: true
                                        text: level.model.name
                                        font.pixelSize: 14
                                        font.weight: Font.DemiBold
                                        color: Theme.onSurface
                                        elide: Text.ElideRight
                                    }
                                    Rectangle {
                                        implicitWidth: badge.implicitWidth + 16
                                        implicitHeight: badge.implicitHeight + 6
                                        radius: 8
                                        color: Qt.rgba(level.model.accent.r, level.model.accent.g,
                                                       level.model.accent.b, 0.15)
                                        Label {
                                            id: badge
                                            anchors.centerIn: parent
                                            text: level.model.progress + "%"
                                            font.pixelSize: 12
                                            font.bold: true
                                            color: level.model.accent
                                        }
                                    }
                                }
                                RowLayout {
                                    Layout.fillWidth: true
                                    spacing: 8
                                    Label { text: "0%"; font.pixelSize: 11; color: Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.5) }
                                    Rectangle {
                                        id: track
                                        Layout.fillWidth: true
                                        implicitHeight: 12
                                        radius: 6
                                        color: Theme.progressTrack
                                        Rectangle {
                                            objectName: "levelFill"
                                            width: track.width * Math.max(0, Math.min(100, level.model.progress)) / 100
                                            height: parent.height
                                            radius: 6
                                            gradient: Gradient {
                                                orientation: Gradient.Horizontal
                                                GradientStop { position: 0; color: level.model.accent }
                                                GradientStop {
                                                    position: 1
                                                    color: Qt.rgba(level.model.accent.r, level.model.accent.g,
                                                                   level.model.accent.b, 0.7)
                                                }
                                            }
                                        }
                                    }
                                    Label { text: "100%"; font.pixelSize: 11; color: Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.5) }
                                }
                            }
                        }
                    }
                }

                // Room for the floating buttons under the last row.
                Item { implicitHeight: 72 }
            }
        }
        PullToRefresh { flickable: flick; onRefresh: vm.reload() }
    }

    SpeedDial {
        id: dial
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 24
        onTaskRequested: taskDialog.open()
        onProjectRequested: screen.createProject()
    }

    TaskProjectDialog {
        id: taskDialog
        projects: vm.projects
        onProjectChosen: (id) => vm.openProjectForTask(id)
    }

    ProjectFormDialog {
        id: formDialog
        onSaveRequested: vm.saveForm(form)
    }
}
