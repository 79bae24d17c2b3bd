import QtQuick
import QtQuick.Shapes

// The light band that sweeps across a placeholder card, clipped to the card's rounded
// shape. It owns its clock: the clock runs while the band exists and dies with it.
Shape {
    id: band

    property bool dark: false
    property real radius: 16
    // Position of the sweep, 0 → 1 every cycle; the band's middle lies at (phase + 0.5) × width.
    property real phase: 0
    readonly property alias clock: clock

    readonly property real r: Math.min(radius, width / 2, height / 2)

    antialiasing: true

    ShapePath {
        strokeColor: "transparent"
        fillGradient: LinearGradient {
            x1: band.phase * band.width
            y1: 0
            x2: (band.phase + 1) * band.width
            y2: 0
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 0.5; color: band.dark ? Qt.rgba(1, 1, 1, 0.05) : Qt.rgba(1, 1, 1, 0.5) }
            GradientStop { position: 1; color: "transparent" }
        }
        startX: band.r
        startY: 0
        PathLine { x: band.width - band.r; y: 0 }
        PathArc { x: band.width; y: band.r; radiusX: band.r; radiusY: band.r }
        PathLine { x: band.width; y: band.height - band.r }
        PathArc { x: band.width - band.r; y: band.height; radiusX: band.r; radiusY: band.r }
        PathLine { x: band.r; y: band.height }
        PathArc { x: 0; y: band.height - band.r; radiusX: band.r; radiusY: band.r }
        PathLine { x: 0; y: band.r }
        PathArc { x: band.r; y: 0; radiusX: band.r; radiusY: band.r }
    }

    NumberAnimation {
        id: clock
        target: band
        property: "phase"
        from: 0
        to: 1
        duration: 1500
        loops: Animation.Infinite
        running: band.visible
    }
}
