import QtQuick
import Plenora

// The application logo in a white rounded box; when the image cannot be loaded the box
// shows `fallbackIcon` instead.
Item {
    id: box

    property real radius: 25
    property string fallbackIcon: "check_circle"
    property real fallbackSize: 50
    property color fallbackColor: "#2196F3"
    property url source: "image://bundled/favicon.png"

    SoftShadow {
        anchors.fill: parent
        radius: box.radius
        spread: box.width * 0.1
        offsetY: box.width * 0.05
    }
    Rectangle {
        anchors.fill: parent
        radius: box.radius
        color: "white"
    }
    Image {
        id: image
        anchors.fill: parent
        anchors.margins: box.width * 0.14
        source: box.source
        fillMode: Image.PreserveAspectFit
        asynchronous: true
        smooth: true
        // Decoded at the size it is drawn (Qt multiplies by the screen's pixel ratio), not at
        // the file's: the box's entrance grows it to this size, never beyond.
        sourceSize.width: width
        visible: status === Image.Ready
    }
    // Built only when the image cannot be shown.
    Loader {
        objectName: "logoFallback"
        anchors.centerIn: parent
        active: image.status === Image.Error || image.status === Image.Null
        sourceComponent: AppIcon {
            name: box.fallbackIcon
            size: box.fallbackSize
            color: box.fallbackColor
        }
    }
}
