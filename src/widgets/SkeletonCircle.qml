import QtQuick
import Plenora

// A placeholder disc of the given diameter.
Rectangle {
    property bool dark: false
    property real diameter: 40

    width: diameter
    height: diameter
    radius: diameter / 2
    color: dark ? Qt.rgba(1, 1, 1, 0.08) : Qt.rgba(0.62, 0.62, 0.62, 0.15)
}
