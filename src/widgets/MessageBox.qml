import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Plenora

// A message in a form: an icon and a text in the tint's colour, on a pale band of it
// (Theme.failure for an error, Theme.success for a success). Read out as an alert.
Rectangle {
    id: box

    property color tint
    property string iconName
    property string text
    // What the box stands on; its text keeps the tint's hue, darkened or lightened to 4.5:1
    // against the pale band over it.
    property color backdrop: Theme.cardColor
    readonly property color ink: Theme.withContrast(tint, Qt.tint(backdrop, color))

    Layout.fillWidth: true
    implicitHeight: messageRow.implicitHeight + 24
    radius: 10
    color: Qt.rgba(tint.r, tint.g, tint.b, 0.1)
    border.width: 1
    border.color: Qt.rgba(tint.r, tint.g, tint.b, 0.5)
    Accessible.role: Accessible.AlertMessage
    Accessible.name: text

    RowLayout {
        id: messageRow
        anchors.fill: parent
        anchors.margins: 12
        spacing: 10
        AppIcon { name: box.iconName; color: box.ink; size: 20 }
        Label {
            Layout.fillWidth: true
            text: box.text
            wrapMode: Text.WordWrap
            font.pixelSize: 13
            color: box.ink
        }
    }
}
