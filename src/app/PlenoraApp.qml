import QtQuick
import QtQuick.Controls
import Plenora

// The root view: one window styled by the theme, its page stack (following the Navigator)
// and the toast area above it.
ApplicationWindow {
    id: window

    width: 1280
    height: 800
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
    palette.toolTipBase: Theme.inverseSurface
    palette.toolTipText: Theme.onInverseSurface

    function pageUrl(page) {
        return Qt.resolvedUrl(page + ".qml").toString()
    }

    StackView {
        id: stack
        objectName: "rootStack"
        anchors.fill: parent
        initialItem: window.pageUrl(Navigator.currentPage)

        readonly property string transitionKind: Theme.pageTransition

        // The next page fades in over the one it replaces.
        replaceEnter: Transition {
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 300; easing.type: Easing.OutCubic }
        }
        replaceExit: Transition {
            PauseAnimation { duration: 300 }
        }
        // Pages pushed over others come in as the theme's page transition says.
        pushEnter: Transition {
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 250; easing.type: Easing.OutCubic }
            NumberAnimation {
                property: stack.transitionKind === "horizontalSlide" ? "x" : "y"
                from: stack.transitionKind === "horizontalSlide" ? stack.width
                                                                 : (stack.transitionKind === "fadeUpwards" ? stack.height * 0.25 : 0)
                to: 0
                duration: 250
                easing.type: Easing.OutCubic
            }
            NumberAnimation {
                property: "scale"
                from: stack.transitionKind === "zoom" ? 0.85 : 1
                to: 1
                duration: 250
                easing.type: Easing.OutCubic
            }
        }
        pushExit: Transition {
            PauseAnimation { duration: 250 }
        }
        popEnter: Transition {
            PauseAnimation { duration: 200 }
        }
        popExit: Transition {
            NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 200; easing.type: Easing.InCubic }
        }
    }

    Connections {
        target: Navigator
        function onPushed(page, properties) { stack.push(window.pageUrl(page), properties) }
        function onReplaced(page, properties) { stack.replace(window.pageUrl(page), properties) }
        function onPopped() { stack.pop() }
        function onReset(page, properties) { stack.replace(null, window.pageUrl(page), properties) }
    }

    ToastHost {
        anchors.fill: parent
        z: 100
    }
}
