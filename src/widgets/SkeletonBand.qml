import QtQuick
import Plenora

// The light band that sweeps across a placeholder card, clipped to the card's rounded
// shape. It owns its clock: the clock runs while the band exists and dies with it.
SweepBand {
    id: band

    property bool dark: false
    readonly property alias clock: clock

    color: dark ? Qt.rgba(1, 1, 1, 0.05) : Qt.rgba(1, 1, 1, 0.5)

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
