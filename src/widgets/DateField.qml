import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Plenora

// A framed box that shows a date (or a dimmed hint) and opens the date picker when pressed
// (pointer, Space, Enter).
AbstractButton {
    id: box

    property string caption
    property string dateText
    property string hint
    property color accent: Theme.primary

    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    implicitHeight: 56
    padding: 12
    text: caption
    Accessible.role: Accessible.Button
    Accessible.name: caption + " : " + (dateText !== "" ? dateText : hint)
    Accessible.onPressAction: if (enabled) clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    background: Rectangle {
        radius: 12
        color: box.hovered ? Qt.rgba(box.accent.r, box.accent.g, box.accent.b, 0.06)
                           : Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, Theme.isDark ? 0.06 : 0.03)
        // Ringed whenever it has the keyboard, also when the picker hands it back on closing.
        border.width: box.activeFocus ? 2 : 1
        border.color: box.activeFocus ? box.accent : Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.15)
    }

    contentItem: RowLayout {
        spacing: 12
        AppIcon { name: "calendar"; size: 22; color: box.accent }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                visible: box.caption !== ""
                text: box.caption
                font.pixelSize: 11
                color: Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.55)
            }
            Label {
                Layout.fillWidth: true
                text: box.dateText !== "" ? box.dateText : box.hint
                font.pixelSize: 15
                font.weight: box.dateText !== "" ? Font.DemiBold : Font.Normal
                color: box.dateText !== "" ? Theme.onSurface
                                           : Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.45)
                elide: Text.ElideRight
            }
        }
        AppIcon {
            name: "chevron_right"
            size: 20
            color: Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.4)
        }
    }
}
