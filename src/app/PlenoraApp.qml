import QtQuick
import QtQuick.Controls
import Plenora

// The root view: one window styled by the theme, its page stack (following the Navigator)
// and the toast area above it.
ApplicationWindow {
    id: window

    // 1280 × 800, or the screen's free area where it is smaller: a first start on a small
    // screen must not open partly off it.
    width: Math.min(1280, Screen.desktopAvailableWidth > 0 ? Screen.desktopAvailableWidth : 1280)
    height: Math.min(800, Screen.desktopAvailableHeight > 0 ? Screen.desktopAvailableHeight : 800)
    minimumWidth: 360
    minimumHeight: 480
    // Shown by the start-up sequence once everything that watches the window is attached.
    visible: false
    title: "Plenora"

    // Theme follows the appearance with its own 200 ms transition; binding to it restyles
    // the whole window.
    color: Theme.background
    font.family: Theme.fontFamily
    palette.window: Theme.background
    palette.windowText: Theme.onBackground
    palette.base: Theme.surface
    palette.alternateBase: Theme.surfaceContainerLow
    palette.text: Theme.onSurface
    palette.placeholderText: Theme.onSurfaceVariant
    palette.button: Theme.surfaceContainerHigh
    palette.buttonText: Theme.onSurface
    palette.brightText: Theme.onPrimary
    palette.highlight: Theme.primary
    palette.highlightedText: Theme.onPrimary
    palette.light: Theme.surfaceContainerHighest
    palette.midlight: Theme.surfaceContainerHigh
    palette.mid: Theme.outlineVariant
    palette.dark: Theme.outline
    palette.shadow: Theme.shadow
    palette.link: Theme.primary
    // Tooltips on the pop-up surface: light in the light theme, dark in the dark one.
    palette.toolTipBase: Theme.popupSurface
    palette.toolTipText: Theme.onSurface

    PageStack {
        anchors.fill: parent
    }

    ToastHost {
        anchors.fill: parent
        z: 100
    }
}
