import QtQuick
import Plenora

// The circular progress indicator: an arc in `color` that turns while it grows and shrinks.
// It only animates while running and visible.
SpinnerArc {
    id: spinner

    property bool running: true

    implicitWidth: 40
    implicitHeight: 40
    color: Theme.primary
    strokeWidth: 3
    Accessible.role: Accessible.Indicator
    Accessible.name: I18n.tr.t("loading", "Chargement...")

    NumberAnimation on phase {
        from: 0
        to: 1
        duration: 1400
        loops: Animation.Infinite
        running: spinner.running && spinner.visible
    }
}
