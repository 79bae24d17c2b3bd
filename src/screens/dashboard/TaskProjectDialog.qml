import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Plenora

// "Nouvelle tâche" from the home page: tasks are added on a project's page, so the dialog
// asks which of the dashboard's projects to open.
AppDialog {
    id: dialog

    // The dashboard's projects (a list model of DashboardProjectRow).
    property var projects: null
    readonly property int projectCount: projects ? projects.count : 0
    signal projectChosen(var id)

    objectName: "taskProjectDialog"
    iconName: "task"
    iconColor: "#10B981"
    title: I18n.tr.t("new_task", "Nouvelle tâche")
    width: Math.min(400 + 48, (parent ? parent.width : 448) - 32)

    contentItem: ColumnLayout {
        spacing: 16

        Label {
            Layout.fillWidth: true
            text: I18n.tr.t("select_project_for_task", "Veuillez sélectionner un projet pour ajouter une tâche.")
            wrapMode: Text.WordWrap
            font.pixelSize: 14
            color: Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.75)
        }

        ListView {
            id: list
            objectName: "taskProjectList"
            visible: dialog.projectCount > 0
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(300, contentHeight)
            clip: true
            spacing: 8
            model: dialog.projects
            focus: true
            keyNavigationEnabled: true
            Accessible.role: Accessible.List
            Accessible.name: "Projets"
            delegate: ItemDelegate {
                id: row
                required property var model
                required property int index
                width: ListView.view.width
                padding: 12
                text: model.name
                highlighted: ListView.isCurrentItem && list.activeFocus
                Accessible.name: model.name
                Accessible.onPressAction: clicked()
                onClicked: {
                    dialog.close();
                    dialog.projectChosen(model.itemId);
                }
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                background: Rectangle {
                    radius: 12
                    color: Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b,
                                   row.highlighted || row.hovered ? 0.08 : 0.03)
                }
                contentItem: RowLayout {
                    spacing: 12
                    Rectangle {
                        implicitWidth: 36
                        implicitHeight: 36
                        radius: 10
                        color: Qt.rgba(row.model.accent.r, row.model.accent.g, row.model.accent.b, 0.15)
                        AppIcon { anchors.centerIn: parent; name: "folder"; size: 20; color: row.model.accent }
                    }
                    Label {
                        Layout.fillWidth: true
                        text: row.model.name
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                        color: Theme.onSurface
                        elide: Text.ElideRight
                    }
                    AppIcon {
                        name: "arrow_forward"
                        size: 18
                        color: Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.5)
                    }
                }
            }
        }

        Rectangle {
            objectName: "taskNoProjects"
            visible: dialog.projectCount === 0
            Layout.fillWidth: true
            implicitHeight: 120
            radius: 14
            color: Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.04)
            ColumnLayout {
                anchors.centerIn: parent
                spacing: 8
                AppIcon {
                    Layout.alignment: Qt.AlignHCenter
                    name: "folder_off"
                    size: 36
                    color: Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.4)
                }
                Label {
                    Layout.alignment: Qt.AlignHCenter
                    text: I18n.tr.t("no_projects", "Aucun projet")
                    color: Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.6)
                }
            }
        }
    }

    footer: RowLayout {
        Item { Layout.fillWidth: true }
        AppButton {
            objectName: "taskDialogCancel"
            Layout.rightMargin: 24
            Layout.bottomMargin: 20
            look: AppButton.Plain
            text: I18n.tr.t("cancel", "Annuler")
            onClicked: dialog.close()
        }
    }
}
