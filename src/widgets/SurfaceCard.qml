import QtQuick
import Plenora

// A card of the settings and account pages. Dark theme: a shadow tinted with the primary
// colour and a faint primary border; light theme: a faint grey shadow.
Rectangle {
    id: card

    property real elevation: 2

    radius: 16
    color: Theme.cardColor
    border.width: Theme.isDark ? 1 : 0
    border.color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.15)

    Rectangle {
        z: -1
        anchors.fill: parent
        readonly property real offset: Math.min(card.elevation / 2, 4)
        anchors.topMargin: offset
        anchors.bottomMargin: -offset
        radius: card.radius
        color: Theme.isDark ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.1 + card.elevation * 0.005)
                            : Qt.rgba(0, 0, 0, 0.03 + card.elevation * 0.004)
    }
}
