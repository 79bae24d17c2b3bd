import QtQuick
import QtQuick.Controls
import Plenora

// The root view: one window, its page stack (following the Navigator) and the toast area.
ApplicationWindow {
    id: window

    width: 1280
    height: 800
    minimumWidth: 360
    minimumHeight: 480
    visible: true
    title: "Plenora"

    function pageUrl(page) {
        return Qt.resolvedUrl(page + ".qml")
    }

    StackView {
        id: stack
        objectName: "rootStack"
        anchors.fill: parent
        initialItem: window.pageUrl(Navigator.currentPage)

        // The next page fades in over the one it replaces.
        replaceEnter: Transition {
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 300; easing.type: Easing.OutCubic }
        }
        replaceExit: Transition {
            PauseAnimation { duration: 300 }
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
