import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Plenora

// The calendar page: a month of tasks by due date and the selected day's tasks, beside the
// month when wider than 900, else under it once a day is selected. Keys on the month:
// arrows move the selected day, Page Up / Down change month, Home returns to today, Enter
// goes to the day's tasks; on a task Enter or Space completes or reopens it. F5 reloads.
// The selected day is drawn in the primary colour with its contrasting colour on it (white
// in the light theme), so that it stays readable in the dark one.
Item {
    id: screen

    readonly property bool wide: width > 900
    readonly property alias viewModel: vm
    readonly property color pendingColor: "#FFB020"
    readonly property color doneColor: "#10B981"

    objectName: "projectCalendarScreen"
    Accessible.role: Accessible.Pane
    Accessible.name: "Calendrier"

    ProjectCalendarViewModel { id: vm; objectName: "calendarModel" }

    Shortcut { enabled: screen.visible; sequence: "F5"; onActivated: vm.reload() }

    // Loading shows a spinner over the whole page, also while a month changes.
    Spinner {
        objectName: "calendarSpinner"
        anchors.centerIn: parent
        visible: vm.loading
        running: visible
    }

    PageScaffold {
        anchors.fill: parent
        visible: !vm.loading
        page: vm
        placeholder: Item {}
        errorPullsToRefresh: false

        // Under the month, the day's tasks share the height with it; when the window is too low
        // for both at a readable size, they keep that size and the page scrolls.
        Flickable {
            id: pageScroller
            objectName: "calendarScroller"
            anchors.fill: parent
            contentWidth: width
            contentHeight: layout.height + 32
            interactive: contentHeight > height
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ScrollBar.vertical: AppScrollBar {}

            GridLayout {
                id: layout
                readonly property bool stacked: !screen.wide && vm.hasSelection
                // Six weeks of cells at least 36 high under the month header, the weekday labels
                // and the legend.
                readonly property real monthMinimum: 56 + 8 + 16 + 8 + 6 * 36 + 36
                readonly property real areaHeight: stacked ? Math.max((pageScroller.height - 32 - rowSpacing) / 2, monthMinimum)
                                                           : Math.max(pageScroller.height - 32, monthMinimum)
                x: 16
                y: 16
                width: pageScroller.width - 32
                height: stacked ? 2 * areaHeight + rowSpacing : areaHeight
                columns: screen.wide ? 3 : 1
                columnSpacing: 16
                rowSpacing: 16

                // The month.
                ColumnLayout {
                    id: monthColumn
                    Layout.fillWidth: true
                    Layout.preferredWidth: 3
                    Layout.preferredHeight: layout.areaHeight
                    spacing: 8

                    Rectangle {
                        Layout.fillWidth: true
                        implicitHeight: 56
                        radius: 14
                        color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.08)
                        RowLayout {
                            anchors.fill: parent
                            anchors.margins: 8
                            IconButton {
                                objectName: "previousMonth"
                                iconName: "chevron_left"
                                text: "Mois précédent"
                                onClicked: vm.previousMonth()
                            }
                            Label {
                                objectName: "calendarMonthTitle"
                                Layout.fillWidth: true
                                horizontalAlignment: Text.AlignHCenter
                                text: vm.monthTitle
                                font.pixelSize: 18
                                font.bold: true
                                color: Theme.onSurface
                                Accessible.role: Accessible.Heading
                                Accessible.name: text
                            }
                            IconButton {
                                objectName: "nextMonth"
                                iconName: "chevron_right"
                                text: "Mois suivant"
                                onClicked: vm.nextMonth()
                            }
                        }
                    }

                    // Over the grid's columns, wherever the grid stands.
                    Row {
                        Layout.alignment: Qt.AlignHCenter
                        Repeater {
                            model: vm.days.weekdayLabels
                            Label {
                                required property string modelData
                                width: monthGrid.width / 7
                                horizontalAlignment: Text.AlignHCenter
                                text: modelData
                                font.pixelSize: 12
                                font.weight: Font.DemiBold
                                color: Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.55)
                            }
                        }
                    }

                    // Six weeks of cells 1.2 times as wide as high, within the room there is, and
                    // the legend under them.
                    Item {
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        Layout.minimumHeight: 120

                        GridView {
                            id: monthGrid
                            objectName: "calendarGrid"
                            readonly property real cellW: Math.min(parent.width / 7, (parent.height - 36) / 6 * 1.2)
                            width: cellW * 7
                            height: cellW / 1.2 * 6
                            anchors.horizontalCenter: parent.horizontalCenter
                            cellWidth: cellW
                            cellHeight: cellW / 1.2
                            interactive: false
                            focus: true
                            activeFocusOnTab: true
                            currentIndex: vm.days.selectedIndex
                            model: vm.days
                            Accessible.role: Accessible.Table
                            Accessible.name: vm.monthTitle
                            Keys.onPressed: (event) => {
                                switch (event.key) {
                                case Qt.Key_Left: vm.moveDays(-1); break;
                                case Qt.Key_Right: vm.moveDays(1); break;
                                case Qt.Key_Up: vm.moveDays(-7); break;
                                case Qt.Key_Down: vm.moveDays(7); break;
                                case Qt.Key_PageUp: vm.previousMonth(); break;
                                case Qt.Key_PageDown: vm.nextMonth(); break;
                                case Qt.Key_Home: vm.goToToday(); break;
                                case Qt.Key_Return:
                                case Qt.Key_Enter:
                                    if (dayList.count > 0)
                                        dayList.forceActiveFocus();
                                    break;
                                default: return;
                                }
                                event.accepted = true;
                            }

                            delegate: Item {
                                id: cell
                                required property int index
                                required property bool hasDay
                                required property int dayNumber
                                required property bool isToday
                                required property bool isSelected
                                required property bool hasPending
                                required property bool hasCompleted
                                required property string accessibleName
                                width: monthGrid.cellWidth
                                height: monthGrid.cellHeight
                                // An empty cell is no day: a screen reader skips it. A day offers
                                // its press, which selects it as a click does.
                                Accessible.role: Accessible.Cell
                                Accessible.name: accessibleName
                                Accessible.selected: isSelected
                                Accessible.ignored: !hasDay
                                Accessible.onPressAction: vm.choose(cell.index)

                                Rectangle {
                                    visible: cell.hasDay
                                    anchors.fill: parent
                                    anchors.margins: 3
                                    radius: 10
                                    color: cell.isSelected ? Theme.primary
                                           : cell.isToday ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.1)
                                           : "transparent"
                                    border.width: (cell.isToday && !cell.isSelected) || (cell.isSelected && monthGrid.activeFocus) ? 2 : 0
                                    border.color: cell.isSelected ? Theme.onSurface : Theme.primary

                                    Column {
                                        anchors.centerIn: parent
                                        spacing: 3
                                        Label {
                                            anchors.horizontalCenter: parent.horizontalCenter
                                            text: cell.dayNumber
                                            font.pixelSize: 14
                                            font.bold: cell.isSelected || cell.isToday
                                            color: cell.isSelected ? Theme.onPrimary : Theme.onSurface
                                        }
                                        Row {
                                            anchors.horizontalCenter: parent.horizontalCenter
                                            spacing: 3
                                            height: 6
                                            Rectangle {
                                                objectName: "pendingDot"
                                                visible: cell.hasPending
                                                width: 6; height: 6; radius: 3
                                                color: cell.isSelected ? Theme.onPrimary : screen.pendingColor
                                            }
                                            Rectangle {
                                                objectName: "doneDot"
                                                visible: cell.hasCompleted
                                                width: 6; height: 6; radius: 3
                                                color: cell.isSelected ? Qt.rgba(Theme.onPrimary.r, Theme.onPrimary.g, Theme.onPrimary.b, 0.7) : screen.doneColor
                                            }
                                        }
                                    }
                                }
                                MouseArea {
                                    anchors.fill: parent
                                    enabled: cell.hasDay
                                    onClicked: {
                                        vm.choose(cell.index);
                                        monthGrid.forceActiveFocus();
                                    }
                                }
                            }
                        }
                        RowLayout {
                            objectName: "calendarLegend"
                            anchors.top: monthGrid.bottom
                            anchors.topMargin: 12
                            anchors.horizontalCenter: parent.horizontalCenter
                            spacing: 20
                            Repeater {
                                model: [{ label: "En attente", tint: screen.pendingColor }, { label: "Terminée", tint: screen.doneColor }]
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
                }

                Rectangle {
                    visible: screen.wide
                    Layout.fillHeight: true
                    implicitWidth: 1
                    color: Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.12)
                }

                // The selected day.
                Item {
                    objectName: "dayPanel"
                    visible: screen.wide || vm.hasSelection
                    Layout.fillWidth: true
                    Layout.preferredWidth: 2
                    Layout.preferredHeight: layout.areaHeight

                    ColumnLayout {
                        anchors.centerIn: parent
                        visible: !vm.hasSelection
                        spacing: 10
                        AppIcon {
                            Layout.alignment: Qt.AlignHCenter
                            name: "calendar"
                            size: 48
                            color: Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.35)
                        }
                        Label {
                            objectName: "noDateSelected"
                            text: "Sélectionnez une date"
                            color: Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.6)
                        }
                    }

                    ColumnLayout {
                        anchors.fill: parent
                        visible: vm.hasSelection
                        spacing: 4

                        Label {
                            objectName: "dayTitle"
                            Layout.fillWidth: true
                            text: vm.selectedTitle
                            font.pixelSize: 18
                            font.bold: true
                            color: Theme.onSurface
                            elide: Text.ElideRight
                            Accessible.role: Accessible.Heading
                            Accessible.name: text
                        }
                        Label {
                            objectName: "dayCount"
                            Layout.bottomMargin: 8
                            text: vm.countText
                            font.pixelSize: 13
                            color: Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.6)
                        }

                        Item {
                            Layout.fillWidth: true
                            Layout.fillHeight: true

                            ColumnLayout {
                                anchors.centerIn: parent
                                visible: dayList.count === 0
                                spacing: 10
                                AppIcon {
                                    Layout.alignment: Qt.AlignHCenter
                                    name: "check_circle"
                                    size: 44
                                    color: screen.doneColor
                                }
                                Label {
                                    objectName: "noTaskThatDay"
                                    text: "Aucune tâche ce jour"
                                    color: Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.6)
                                }
                            }

                            ListView {
                                id: dayList
                                objectName: "dayTaskList"
                                anchors.fill: parent
                                clip: true
                                spacing: 10
                                model: vm.dayTasks
                                keyNavigationEnabled: true
                                activeFocusOnTab: true
                                Accessible.role: Accessible.List
                                Accessible.name: vm.selectedTitle
                                // Another day's tasks leave no current row and start at the top; the first
                                // one becomes current when the keyboard comes to the list. A reload of the
                                // same day keeps the list where it was.
                                onActiveFocusChanged: if (activeFocus && currentIndex < 0 && count > 0) currentIndex = 0
                                Connections {
                                    target: vm
                                    function onDaySelected() {
                                        dayList.currentIndex = -1
                                        dayList.positionViewAtBeginning()
                                    }
                                }
                                Keys.onEscapePressed: monthGrid.forceActiveFocus()
                                // When the list itself holds the focus, the keys act on its current task.
                                Keys.onReturnPressed: if (currentItem) currentItem.toggleRequested()
                                Keys.onEnterPressed: if (currentItem) currentItem.toggleRequested()
                                Keys.onSpacePressed: if (currentItem) currentItem.toggleRequested()
                                ScrollBar.vertical: AppScrollBar {}
                                delegate: StatusListTile {
                                    required property var model
                                    objectName: "dayTask"
                                    width: ListView.view.width
                                    title: model.title
                                    subtitle: model.subtitle
                                    status: model.status
                                    accent: model.accent
                                    focus: ListView.isCurrentItem
                                    Accessible.name: model.accessibleName
                                    onToggleRequested: vm.toggleTask(model.taskId)
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    ConfirmDialog { page: vm }
}
