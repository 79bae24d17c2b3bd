import QtQuick
import Plenora

// Pulling a list down past its top and letting go asks for a reload. A ring fills as the
// list is pulled and turns once the pull is far enough.
Item {
    id: pull

    property Flickable flickable
    property real threshold: 80
    signal refresh()

    readonly property real distance: flickable ? Math.max(0, flickable.originY - flickable.contentY) : 0
    readonly property bool armed: distance >= threshold

    anchors.top: flickable ? flickable.top : undefined
    anchors.horizontalCenter: flickable ? flickable.horizontalCenter : undefined
    anchors.topMargin: Math.min(distance, threshold) / 2 - 18
    width: 36
    height: 36
    visible: distance > 4
    z: 10

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Theme.surface
        border.width: 1
        border.color: Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.12)
    }
    Spinner {
        anchors.centerIn: parent
        implicitWidth: 22
        implicitHeight: 22
        strokeWidth: 2
        running: pull.armed
        opacity: Math.min(1, pull.distance / pull.threshold)
    }

    Connections {
        target: pull.flickable
        function onDragEnded() {
            if (pull.armed)
                pull.refresh();
        }
    }
}
