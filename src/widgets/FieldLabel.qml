import QtQuick
import QtQuick.Controls
import Plenora

// The caption above a field of a form dialog.
Label {
    font.pixelSize: 13
    font.weight: Font.DemiBold
    color: Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.75)
}
