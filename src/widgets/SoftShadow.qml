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

    // One outline; six of them, each a sixth wider and as faint. Written out rather than
    // repeated: a Repeater would bring the item-model machinery to every page with a shadow.
    component Outline: Rectangle {
        required property int step
        readonly property real grow: shadow.spread * step / 6
        x: -grow
        y: shadow.offsetY - grow
        width: shadow.width + 2 * grow
        height: shadow.height + 2 * grow
        radius: shadow.radius + grow
        color: Qt.rgba(shadow.color.r, shadow.color.g, shadow.color.b, shadow.strength / 6)
    }

    Outline { step: 1 }
    Outline { step: 2 }
    Outline { step: 3 }
    Outline { step: 4 }
    Outline { step: 5 }
    Outline { step: 6 }
}
