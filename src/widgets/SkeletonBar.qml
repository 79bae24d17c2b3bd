import QtQuick
import Plenora

// A placeholder bar. Without an explicit width it fills what its row or column offers
// (set Layout.fillWidth there).
Rectangle {
    property bool dark: false

    implicitHeight: 16
    radius: 6
    color: dark ? Qt.rgba(1, 1, 1, 0.08) : Qt.rgba(0.62, 0.62, 0.62, 0.15)
}
