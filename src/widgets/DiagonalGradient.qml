import QtQuick
import Plenora

// A three-colour linear gradient from the top-left corner to the bottom-right corner.
Item {
    id: area

    property color first
    property color middle
    property color last

    clip: true

    // A vertical gradient on a square as long as the diagonal, turned onto the diagonal:
    // its ends then pass exactly through the two corners.
    Rectangle {
        readonly property real diagonal: Math.sqrt(area.width * area.width + area.height * area.height)
        width: diagonal
        height: diagonal
        anchors.centerIn: parent
        rotation: Math.atan2(area.height, area.width) * 180 / Math.PI - 90
        gradient: Gradient {
            GradientStop { position: 0.0; color: area.first }
            GradientStop { position: 0.5; color: area.middle }
            GradientStop { position: 1.0; color: area.last }
        }
    }
}
