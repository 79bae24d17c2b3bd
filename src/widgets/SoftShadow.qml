import QtQuick
import Plenora

// A soft shadow under a rounded box: a few widening, fading outlines. Place it under the
// box with the box's geometry (anchors.fill: box).
Item {
    id: shadow

    property real radius: 0
    property color color: "black"
    property real spread: 12
    property real offsetY: 6
    property real strength: 0.18

    Repeater {
        model: 6
        Rectangle {
            readonly property real grow: shadow.spread * (index + 1) / 6
            x: -grow
            y: shadow.offsetY - grow
            width: shadow.width + 2 * grow
            height: shadow.height + 2 * grow
            radius: shadow.radius + grow
            color: Qt.rgba(shadow.color.r, shadow.color.g, shadow.color.b, shadow.strength / 6)
        }
    }
}
