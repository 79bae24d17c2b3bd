import QtQuick
import QtQuick.Controls
import Plenora

// The page stack of the root view: the Navigator's pages, pushed, replaced and popped as it
// says, with the theme's page transitions.
StackView {
    id: stack

    readonly property string transitionKind: Theme.pageTransition

    function pageUrl(page) {
        return Qt.resolvedUrl(page + ".qml").toString()
    }

    objectName: "rootStack"
    initialItem: pageUrl(Navigator.currentPage)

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

    Connections {
        target: Navigator
        function onPushed(page, properties) { stack.push(stack.pageUrl(page), properties) }
        function onReplaced(page, properties) { stack.replace(stack.pageUrl(page), properties) }
        function onPopped() { stack.pop() }
        function onReset(page, properties) { stack.replace(null, stack.pageUrl(page), properties) }
    }
}
