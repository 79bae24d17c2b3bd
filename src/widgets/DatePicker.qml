import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Plenora

// A modal date picker over everything else, dialogs included: the chosen day in full, the
// month with buttons to the neighbouring ones, and the month's six weeks from Monday.
// Keys: arrows move the day (across months), Page Up / Down the month, Home goes to today,
// Enter and Return pick, Escape cancels. Days outside the range are disabled; an initial
// date outside it widens the range (see DatePickerModel).
//
//     DatePicker {
//         selectedDate: form.dueDate
//         minimumDate: form.today
//         today: form.today
//         onPicked: date => form.dueDate = date
//     }
Popup {
    id: picker

    // The day the picker opens on; when invalid, today.
    property alias selectedDate: calendar.initialDate
    // Invalid bounds leave that side open.
    property alias minimumDate: calendar.minimumDate
    property alias maximumDate: calendar.maximumDate
    // The current day, from the caller's clock; the system's date unless set.
    property alias today: calendar.today

    // The chosen day, as the picker closes. QML carries a day as the start of its UTC day:
    // hand `date` to a C++ QDate property (which gets the same day back in any time zone)
    // rather than reading its local fields in JavaScript.
    signal picked(date date)
    // Closed without a choice: Escape, "Annuler", a press outside, or every pop-up closing.
    signal cancelled()

    property bool choiceMade: false
    // Once a key was pressed in this visit, the focused day shows its ring.
    property bool keyboardUsed: false

    function pick() {
        choiceMade = true;
        picked(calendar.selectedDate);
        close();
    }

    function focusSelectedDay() {
        const cell = days.itemAt(calendar.selectedIndex);
        if (cell)
            cell.forceActiveFocus(Qt.OtherFocusReason);
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: 0
    width: Math.min(360, (parent ? parent.width : 360) - 32)

    onAboutToShow: {
        choiceMade = false;
        keyboardUsed = false;
        calendar.restart();
        Navigator.registerPopup(picker);
    }
    onOpened: focusSelectedDay()
    onClosed: {
        Navigator.unregisterPopup(picker);
        if (!choiceMade)
            cancelled();
    }
    Component.onDestruction: Navigator.unregisterPopup(picker)

    DatePickerModel {
        id: calendar
        objectName: "datePickerModel"
        onSelectedIndexChanged: {
            if (grid.activeFocus)
                picker.focusSelectedDay();
        }
    }

    background: Rectangle {
        radius: 20
        color: Theme.popupSurface
        border.width: Theme.isDark ? 1 : 0
        border.color: Qt.rgba(1, 1, 1, 0.08)
    }

    contentItem: ColumnLayout {
        spacing: 0

        Keys.onPressed: event => {
            picker.keyboardUsed = true;
            switch (event.key) {
            case Qt.Key_Left: calendar.moveDays(-1); break;
            case Qt.Key_Right: calendar.moveDays(1); break;
            case Qt.Key_Up: calendar.moveDays(-7); break;
            case Qt.Key_Down: calendar.moveDays(7); break;
            case Qt.Key_PageUp: calendar.moveMonths(-1); break;
            case Qt.Key_PageDown: calendar.moveMonths(1); break;
            case Qt.Key_Home: calendar.moveToToday(); break;
            case Qt.Key_Return:
            case Qt.Key_Enter: picker.pick(); break;
            default: return;
            }
            event.accepted = true;
        }

        // The chosen day in full, on a band of the primary colour whose lower corners are
        // square (the rounded band is taller than its clip).
        Item {
            Layout.fillWidth: true
            implicitHeight: headerColumn.implicitHeight + 40
            clip: true

            Rectangle {
                width: parent.width
                height: parent.height + radius
                radius: 20
                color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, Theme.isDark ? 0.16 : 0.08)
            }

            ColumnLayout {
                id: headerColumn
                anchors.fill: parent
                anchors.topMargin: 20
                anchors.bottomMargin: 20
                anchors.leftMargin: 24
                anchors.rightMargin: 24
                spacing: 4

                Label {
                    text: I18n.tr.t("select_date", "Sélectionnez une date")
                    font.pixelSize: 13
                    font.weight: Font.Medium
                    color: Theme.primary
                }
                Label {
                    objectName: "datePickerSelectedTitle"
                    Layout.fillWidth: true
                    text: calendar.selectedTitle
                    font.pixelSize: 22
                    font.bold: true
                    color: Theme.onSurface
                    elide: Text.ElideRight
                }
            }
        }

        // The month shown, between its neighbours' buttons.
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 14
            Layout.topMargin: 12
            spacing: 4

            Label {
                objectName: "datePickerMonthTitle"
                Layout.fillWidth: true
                text: calendar.monthTitle
                font.pixelSize: 16
                font.weight: Font.DemiBold
                color: Theme.onSurface
                elide: Text.ElideRight
            }
            IconButton {
                objectName: "datePickerPreviousMonth"
                iconName: "chevron_left"
                text: I18n.tr.t("previous_month", "Mois précédent")
                enabled: calendar.canShowPreviousMonth
                onClicked: calendar.moveMonths(-1)
            }
            IconButton {
                objectName: "datePickerNextMonth"
                iconName: "chevron_right"
                text: I18n.tr.t("next_month", "Mois suivant")
                enabled: calendar.canShowNextMonth
                onClicked: calendar.moveMonths(1)
            }
        }

        // The weekday letters over the columns.
        Row {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 6
            Repeater {
                model: calendar.weekdayLetters
                Label {
                    required property int index
                    required property string modelData
                    width: grid.cellSize
                    height: 28
                    text: modelData
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    color: Theme.onSurfaceVariant
                    Accessible.name: calendar.weekdayNames[index]
                }
            }
        }

        // Six weeks; the chosen day is the only one reached by Tab, and arrows move it.
        FocusScope {
            id: grid

            readonly property real cellSize: Math.min(44, Math.floor((picker.width - 32) / 7))

            Layout.alignment: Qt.AlignHCenter
            implicitWidth: cellSize * 7
            implicitHeight: cellSize * 6

            Grid {
                columns: 7
                Repeater {
                    id: days
                    model: calendar.days
                    delegate: AbstractButton {
                        id: day

                        required property int index
                        required property int dayNumber
                        required property bool inMonth
                        required property bool selectable
                        required property bool isToday
                        required property bool isSelected
                        required property string accessibleName

                        objectName: "datePickerDay" + index
                        width: grid.cellSize
                        height: grid.cellSize
                        enabled: selectable
                        hoverEnabled: true
                        // Only the chosen day is on the Tab chain; a day keeps its place
                        // there until the focus has followed the choice to the next one.
                        focusPolicy: isSelected || activeFocus ? Qt.StrongFocus : Qt.ClickFocus
                        text: String(dayNumber)
                        Accessible.name: accessibleName
                        Accessible.role: Accessible.Button
                        Accessible.checkable: true
                        Accessible.checked: isSelected
                        onClicked: calendar.choose(index)
                        onDoubleClicked: {
                            calendar.choose(index);
                            picker.pick();
                        }

                        contentItem: Label {
                            text: day.text
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            font.pixelSize: 14
                            font.weight: day.isSelected || day.isToday ? Font.Bold : Font.Normal
                            color: day.isSelected ? "white"
                                 : day.isToday ? Theme.primary
                                 : Theme.onSurface
                            opacity: !day.selectable ? 0.25 : (day.inMonth || day.isSelected ? 1 : 0.55)
                        }

                        background: Item {
                            // Keyboard focus: a ring around the chosen day.
                            Rectangle {
                                anchors.centerIn: parent
                                width: Math.min(parent.width, parent.height)
                                height: width
                                radius: width / 2
                                color: "transparent"
                                border.width: 2
                                border.color: Theme.onSurface
                                visible: day.activeFocus && (day.visualFocus || picker.keyboardUsed)
                            }
                            Rectangle {
                                anchors.centerIn: parent
                                width: Math.min(parent.width, parent.height) - 10
                                height: width
                                radius: width / 2
                                color: day.isSelected ? Theme.filledButtonColor
                                     : Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b,
                                               day.down ? 0.16 : (day.hovered ? 0.08 : 0))
                                border.width: day.isToday && !day.isSelected ? 1.5 : 0
                                border.color: Theme.primary
                            }
                        }
                    }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 8
            Layout.bottomMargin: 16
            spacing: 8

            Item { Layout.fillWidth: true }
            AppButton {
                objectName: "datePickerCancel"
                look: AppButton.Plain
                text: I18n.tr.t("cancel", "Annuler")
                onClicked: picker.close()
            }
            AppButton {
                objectName: "datePickerOk"
                look: AppButton.Filled
                text: "OK"
                onClicked: picker.pick()
            }
        }
    }
}
