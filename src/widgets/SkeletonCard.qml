import QtQuick
import Plenora

// A placeholder card: a rounded box with the sweeping band under its content of bars
// and circles. The content is laid out inside the card's padding.
Rectangle {
    id: card

    property bool dark: false
    property real padding: 16
    default property alias content: holder.data
    readonly property alias band: band

    implicitHeight: holder.childrenRect.height + 2 * padding
    radius: 16
    color: dark ? Qt.rgba(1, 1, 1, 0.05) : Qt.rgba(0.62, 0.62, 0.62, 0.08)
    border.width: dark ? 1 : 0
    border.color: Qt.rgba(1, 1, 1, 0.05)

    SkeletonBand {
        id: band
        anchors.fill: parent
        dark: card.dark
        radius: card.radius
    }

    Item {
        id: holder
        anchors.fill: parent
        anchors.margins: card.padding
    }
}
