import QtQuick
import QtQuick.Controls
import Plenora

// The page stack of the root view: the Navigator's pages, pushed, replaced and popped as it
// says, with the theme's page transitions.
StackView {
    id: stack

    readonly property string transitionKind: Theme.pageTransition
    readonly property bool zooms: transitionKind === "zoom"

    objectName: "rootStack"
    initialItem: Routes.urlOf(Navigator.currentRoute)

    // The next page fades in over the one it replaces.
    replaceEnter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 300; easing.type: Easing.OutCubic }
    }
    replaceExit: Transition {
        PauseAnimation { duration: 300 }
    }

    pushEnter: zooms ? zoomIn : riseIn
    pushExit: zooms ? zoomBehind : stayBehind
    popEnter: zooms ? zoomBack : stayBack
    popExit: zooms ? zoomAway : fadeAway

    // The zoom, as Material draws it: the new page grows from 85 % and turns opaque between an
    // eighth and a quarter of the way; closing, the page shrinks towards 90 % and fades out
    // early while the page below settles from 110 %. For most of the way one opaque page
    // covers the other, which only shows at the edges. Material also grows the page below by
    // 5 % as the new one comes in; it is left still here, which keeps its text crisp and
    // cheap to draw for the frames where it shows through.
    readonly property int zoomDuration: 300
    // The cross-fade of the two pages lasts two or three frames. Drawn by the processor, one
    // frame blending two whole pages takes longer than a frame allows, so there the page turns
    // opaque (or, closing, vanishes) in one step at the moment the fade would start.
    readonly property int zoomFade: GraphicsInfo.api === GraphicsInfo.Software ? 0 : zoomDuration / 8
    // Material's "fast out, extra slow in" curve: two cubic segments joined at (1/6, 0.4).
    readonly property var zoomCurve: [0.008333, 0, 0.022222, 0.024, 0.166667, 0.4,
                                      0.340278, 0.892, 0.375, 1, 1, 1]

    property Transition zoomIn: Transition {
        SequentialAnimation {
            PropertyAction { property: "opacity"; value: 0 }
            PauseAnimation { duration: stack.zoomDuration / 8 }
            NumberAnimation { property: "opacity"; to: 1; duration: stack.zoomFade }
        }
        NumberAnimation {
            property: "scale"; from: 0.85; to: 1; duration: stack.zoomDuration
            easing.type: Easing.BezierSpline; easing.bezierCurve: stack.zoomCurve
        }
    }
    property Transition zoomBehind: Transition {
        PauseAnimation { duration: stack.zoomDuration }
    }
    property Transition zoomBack: Transition {
        NumberAnimation {
            property: "scale"; from: 1.1; to: 1; duration: stack.zoomDuration
            easing.type: Easing.BezierSpline; easing.bezierCurve: stack.zoomCurve
        }
    }
    property Transition zoomAway: Transition {
        SequentialAnimation {
            PauseAnimation { duration: stack.zoomDuration * 0.0825 }
            NumberAnimation { property: "opacity"; to: 0; duration: stack.zoomFade }
        }
        NumberAnimation {
            property: "scale"; from: 1; to: 0.9; duration: stack.zoomDuration
            easing.type: Easing.BezierSpline; easing.bezierCurve: stack.zoomCurve
        }
    }

    // The other platforms' transitions: the new page fades in while it slides in from the
    // right or rises from a quarter of the height; closing, it fades out over the page below.
    property Transition riseIn: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 250; easing.type: Easing.OutCubic }
        NumberAnimation {
            property: stack.transitionKind === "horizontalSlide" ? "x" : "y"
            from: stack.transitionKind === "horizontalSlide" ? stack.width : stack.height * 0.25
            to: 0
            duration: 250
            easing.type: Easing.OutCubic
        }
    }
    property Transition stayBehind: Transition {
        PauseAnimation { duration: 250 }
    }
    property Transition stayBack: Transition {
        PauseAnimation { duration: 200 }
    }
    property Transition fadeAway: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 200; easing.type: Easing.InCubic }
    }

    // Once a closed page has gone and nothing moves, the script engine collects its garbage.
    // Left to itself, it collects when it next runs short of memory, which is most often while
    // the next page is being built: a collection holds the window for several milliseconds,
    // unseen while the window is still, a dropped frame in the middle of a transition.
    property bool collectOnceIdle: false
    onBusyChanged: {
        if (busy) {
            idleCollection.stop()
        } else if (collectOnceIdle) {
            collectOnceIdle = false
            idleCollection.start()
        }
    }
    Timer {
        id: idleCollection
        // Lets the closed page's deferred deletion run first.
        interval: 50
        onTriggered: gc()
    }

    // The pages loaded ahead at the Navigator's request, by route; held so that their types stay
    // loaded.
    property var preparedPages: ({})

    // A pushed page is built off screen, a slice at a time with the window free in between, and
    // comes in only once whole: built during the zoom, its slices shared the zoom's frames and
    // its parts showed up one after the other as it grew. A page that builds parts of itself
    // asynchronously says when they are all there with a `built` property. The build takes a
    // few frames, during which the page below stays as it is.
    property var pendingPush: null
    property bool goingAway: false
    Component.onDestruction: goingAway = true

    function pushOnceBuilt(route, properties) {
        pushPendingNow()
        const url = Routes.urlOf(route)
        const entry = {
            url: url,
            properties: properties,
            component: preparedPages[route] ?? Qt.createComponent(url, Component.Asynchronous),
            incubator: null,
            item: null
        }
        pendingPush = entry
        if (entry.component.status === Component.Loading)
            entry.component.statusChanged.connect(() => startBuilding(entry))
        else
            startBuilding(entry)
    }

    function startBuilding(entry) {
        if (pendingPush !== entry || entry.incubator !== null)
            return
        if (entry.component.status !== Component.Ready) {
            console.warn(entry.component.errorString())
            pendingPush = null
            return
        }
        // At the stack's size from the start, so that the page is laid out as it will show.
        const initial = Object.assign({ visible: false, width: stack.width, height: stack.height }, entry.properties)
        entry.incubator = entry.component.incubateObject(stack, initial, Qt.Asynchronous)
        if (entry.incubator.status === Component.Ready)
            created(entry)
        else
            entry.incubator.onStatusChanged = status => {
                if (status === Component.Ready)
                    created(entry)
                else if (status === Component.Error && pendingPush === entry)
                    pendingPush = null
            }
    }

    function created(entry) {
        entry.item = entry.incubator.object
        if (pendingPush !== entry) {
            entry.item.destroy()
            return
        }
        // Sized here as the stack sizes the pages that it builds itself: it leaves alone the size
        // of an item that already has one.
        entry.item.width = Qt.binding(() => stack.width)
        entry.item.height = Qt.binding(() => stack.height)
        if (entry.item.built === false) {
            entry.item.builtChanged.connect(() => {
                if (pendingPush === entry && entry.item.built)
                    pushPendingNow()
            })
        } else {
            pushPendingNow()
        }
    }

    // Pushes the pending page at once, built in full first if need be, so that what is asked
    // next applies after it, in the order asked.
    function pushPendingNow() {
        const entry = pendingPush
        if (entry === null)
            return
        if (entry.item === null) {
            // Its type still loading: loaded at once instead.
            if (entry.incubator === null) {
                entry.component = Qt.createComponent(entry.url)
                startBuilding(entry)
            }
            if (entry.incubator !== null)
                entry.incubator.forceCompletion()
            // Pushed on the way, or failed.
            if (pendingPush !== entry || entry.item === null)
                return
        }
        pendingPush = null
        // A page pushed as an object is its owner's to destroy once it has left the stack (the
        // stack's own destruction takes its pages with it).
        const item = entry.item
        item.StackView.removed.connect(() => {
            // While the stack itself is being destroyed it is already gone from here.
            if (stack && !stack.goingAway)
                item.destroy()
        })
        item.visible = true
        stack.push(item)
    }

    // Drops the page still being built, if any; true if there was one.
    function dropPendingPush() {
        const entry = pendingPush
        if (entry === null)
            return false
        pendingPush = null
        if (entry.item !== null)
            entry.item.destroy()
        return true
    }

    Connections {
        target: Navigator
        function onPrepareRequested(route) {
            if (!(route in stack.preparedPages))
                stack.preparedPages[route] = Qt.createComponent(Routes.urlOf(route), Component.Asynchronous)
        }
        function onPushed(route, pageArguments) { stack.pushOnceBuilt(route, Routes.propertiesOf(pageArguments)) }
        function onReplaced(route, pageArguments) {
            stack.pushPendingNow()
            stack.replace(Routes.urlOf(route), Routes.propertiesOf(pageArguments))
        }
        function onPopped() {
            if (stack.dropPendingPush())
                return
            stack.collectOnceIdle = true
            stack.pop()
        }
        function onReset(route) {
            stack.dropPendingPush()
            stack.replace(null, Routes.urlOf(route))
        }
    }
}
