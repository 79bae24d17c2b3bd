import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Plenora

// One statistic: an icon in a square tinted with the card's colour, the value large and bold
// in that colour, the title, and a fainter subtitle.
Rectangle {
    id: card

    property string title
    property string value
    property string iconName
    property color accent: Theme.primary
    property string subtitle

    implicitWidth: 200
    implicitHeight: column.implicitHeight + 40
    radius: 16
    color: Theme.cardColor
    border.width: 1
    border.color: Qt.rgba(card.accent.r, card.accent.g, card.accent.b, 0.15)
    Accessible.role: Accessible.StaticText
    Accessible.name: title + " : " + value + (subtitle !== "" ? ", " + subtitle : "")

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 20
        spacing: 6
        Rectangle {
            implicitWidth: 44
            implicitHeight: 44
            radius: 12
            color: Qt.rgba(card.accent.r, card.accent.g, card.accent.b, 0.12)
            AppIcon {
                anchors.centerIn: parent
                name: card.iconName
                color: card.accent
                size: 24
            }
        }
        Label {
            Layout.topMargin: 6
            text: card.value
            font.pixelSize: 28
            font.bold: true
            color: card.accent
        }
        Label {
            Layout.fillWidth: true
            text: card.title
            font.pixelSize: 14
            font.weight: Font.DemiBold
            color: Theme.onSurface
            elide: Text.ElideRight
        }
        Label {
            Layout.fillWidth: true
            visible: card.subtitle !== ""
            text: card.subtitle
            font.pixelSize: 12
            color: Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.5)
            elide: Text.ElideRight
        }
    }
}
