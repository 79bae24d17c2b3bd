import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Plenora

// The dashboard's month calendar: the month grid (three fifths) beside the selected day's
// tasks (two fifths). Keys on the grid: arrows move the selected day, Page Up / Down change
// month, Home returns to today.
Rectangle {
    id: root

    // A DashboardCalendarModel.
    property var calendar
    property color accent: Theme.primary
    readonly property color pendingColor: "#FFB020"
    readonly property color doneColor: "#10B981"

    objectName: "dashboardCalendar"
    implicitHeight: gridColumn.implicitHeight + 32
    radius: 20
    color: Theme.cardColor
    border.width: 1
    border.color: Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.08)
    Accessible.role: Accessible.Pane
    Accessible.name: "Calendrier, " + (calendar ? calendar.monthTitle : "")

    RowLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 16

        ColumnLayout {
            id: gridColumn
            Layout.fillWidth: true
            Layout.preferredWidth: 3
            Layout.alignment: Qt.AlignTop
            spacing: 10

            RowLayout {
                Layout.fillWidth: true
                IconButton {
                    objectName: "miniPreviousMonth"
                    iconName: "chevron_left"
                    iconColor: root.accent
                    text: "Mois précédent"
                    onClicked: root.calendar.showPreviousMonth()
                }
                Label {
                    objectName: "miniMonthTitle"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: root.calendar ? root.calendar.monthTitle : ""
                    font.pixelSize: 16
                    font.bold: true
                    color: Theme.onSurface
                }
                IconButton {
                    objectName: "miniNextMonth"
                    iconName: "chevron_right"
                    iconColor: root.accent
                    text: "Mois suivant"
                    onClicked: root.calendar.showNextMonth()
                }
            }

            Row {
                Layout.fillWidth: true
                Repeater {
                    model: root.calendar ? root.calendar.days.weekdayLabels : []
                    Label {
                        required property string modelData
                        width: grid.width / 7
                        horizontalAlignment: Text.AlignHCenter
                        text: modelData
                        font.pixelSize: 12
                        font.weight: Font.DemiBold
                        color: Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.55)
                    }
                }
            }

            GridView {
                id: grid
                objectName: "miniCalendarGrid"
                Layout.fillWidth: true
                // Square cells 8 apart: each cell keeps 4 on every side.
                Layout.preferredHeight: root.calendar ? root.calendar.days.weekCount * cellHeight : 0
                cellWidth: width / 7
                cellHeight: cellWidth
                interactive: false
                activeFocusOnTab: true
                currentIndex: root.calendar ? root.calendar.days.selectedIndex : -1
                model: root.calendar ? root.calendar.days : null
                Accessible.role: Accessible.Table
                Accessible.name: root.calendar ? root.calendar.monthTitle : ""
                Keys.onPressed: (event) => {
                    switch (event.key) {
                    case Qt.Key_Left: root.calendar.moveDays(-1); break;
                    case Qt.Key_Right: root.calendar.moveDays(1); break;
                    case Qt.Key_Up: root.calendar.moveDays(-7); break;
                    case Qt.Key_Down: root.calendar.moveDays(7); break;
                    case Qt.Key_PageUp: root.calendar.showPreviousMonth(); break;
                    case Qt.Key_PageDown: root.calendar.showNextMonth(); break;
                    case Qt.Key_Home: root.calendar.goToToday(); break;
                    default: return;
                    }
                    event.accepted = true;
                }

                delegate: Item {
                    id: cell
                    required property int index
                    required property int dayNumber
                    required property bool inMonth
                    required property bool isToday
                    required property bool isSelected
                    required property int taskCount
                    required property string accessibleName
                    width: grid.cellWidth
                    height: grid.cellHeight
                    Accessible.role: Accessible.Cell
                    Accessible.name: accessibleName
                    Accessible.selected: isSelected
                    // A screen reader's press selects the day as a click does.
                    Accessible.onPressAction: root.calendar.choose(cell.index)

                    SoftShadow {
                        visible: cell.isSelected
                        anchors.fill: dayBox
                        radius: dayBox.radius
                        color: root.accent
                        spread: 6
                        offsetY: 3
                        strength: 0.35
                    }
                    Rectangle {
                        id: dayBox
                        anchors.fill: parent
                        anchors.margins: 4
                        radius: 10
                        color: cell.isSelected ? root.accent
                               : cell.isToday ? Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.2)
                               : "transparent"
                        border.width: cell.isToday && !cell.isSelected ? 2 : (cell.isSelected && grid.activeFocus ? 2 : 0)
                        border.color: cell.isSelected ? Theme.onSurface
                                      : Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.5)

                        Label {
                            anchors.centerIn: parent
                            anchors.verticalCenterOffset: cell.taskCount > 0 && !cell.isSelected ? -4 : 0
                            text: cell.dayNumber
                            font.pixelSize: 13
                            font.bold: cell.isSelected || cell.isToday
                            color: cell.isSelected ? Theme.onPrimary : Theme.onSurface
                            opacity: cell.isSelected || cell.inMonth ? 1 : 0.3
                        }
                        Rectangle {
                            visible: cell.taskCount > 0 && !cell.isSelected
                            anchors.horizontalCenter: parent.horizontalCenter
                            anchors.bottom: parent.bottom
                            anchors.bottomMargin: 5
                            width: 5
                            height: 5
                            radius: 2.5
                            color: root.accent
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: {
                            root.calendar.choose(cell.index);
                            grid.forceActiveFocus();
                        }
                    }
                }
            }

            RowLayout {
                spacing: 16
                Repeater {
                    model: [{ label: "En attente", tint: root.pendingColor }, { label: "Terminée", tint: root.doneColor }]
                    RowLayout {
                        required property var modelData
                        spacing: 6
                        Rectangle { implicitWidth: 8; implicitHeight: 8; radius: 4; color: modelData.tint }
                        Label {
                            text: modelData.label
                            font.pixelSize: 12
                            color: Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.7)
                        }
                    }
                }
            }
        }

        Rectangle {
            Layout.fillHeight: true
            implicitWidth: 1
            color: Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.1)
        }

        // The selected day's tasks, or the invitation to pick one.
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: 2
            readonly property bool hasTasks: root.calendar ? root.calendar.selectedTasks.count > 0 : false

            ColumnLayout {
                anchors.centerIn: parent
                visible: !parent.hasTasks
                spacing: 8
                AppIcon {
                    Layout.alignment: Qt.AlignHCenter
                    name: "calendar"
                    size: 40
                    color: Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.3)
                }
                Label {
                    objectName: "miniNoDate"
                    Layout.alignment: Qt.AlignHCenter
                    text: "Sélectionnez une date"
                    font.pixelSize: 13
                    color: Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.55)
                }
            }

            ColumnLayout {
                anchors.fill: parent
                visible: parent.hasTasks
                spacing: 10
                Label {
                    objectName: "miniSelectedTitle"
                    text: root.calendar ? root.calendar.selectedTitle : ""
                    font.pixelSize: 15
                    font.bold: true
                    color: Theme.onSurface
                }
                ListView {
                    id: dayTasks
                    objectName: "miniDayTasks"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    clip: true
                    spacing: 6
                    activeFocusOnTab: true
                    keyNavigationEnabled: true
                    model: root.calendar ? root.calendar.selectedTasks : null
                    Accessible.role: Accessible.List
                    Accessible.name: root.calendar ? root.calendar.selectedTitle : ""
                    // Another day's tasks: the keyboard starts again at the first. Tasks of
                    // the same day that change keep the place.
                    Connections {
                        target: dayTasks.model
                        function onModelReset() { dayTasks.currentIndex = dayTasks.model.count > 0 ? 0 : -1 }
                    }
                    delegate: Rectangle {
                        id: row
                        required property string name
                        required property bool completed
                        required property string accessibleName
                        width: ListView.view.width
                        implicitHeight: 40
                        radius: 10
                        color: Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b,
                                       ListView.isCurrentItem && ListView.view.activeFocus ? 0.1 : 0.04)
                        Accessible.role: Accessible.ListItem
                        Accessible.name: accessibleName
                        RowLayout {
                            anchors.fill: parent
                            anchors.leftMargin: 10
                            anchors.rightMargin: 10
                            spacing: 8
                            AppIcon {
                                name: row.completed ? "check_circle" : "circle"
                                size: 18
                                color: row.completed ? root.doneColor : root.pendingColor
                            }
                            Label {
                                Layout.fillWidth: true
                                text: row.name
                                font.pixelSize: 13
                                font.strikeout: row.completed
                                color: Theme.onSurface
                                elide: Text.ElideRight
                            }
                        }
                    }
                }
            }
        }
    }
}
