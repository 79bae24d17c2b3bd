import QtQuick
import Plenora

// One icon of the IconLibrary, stroked in `color` and scaled to `size`, drawn from the image
// that the "icons" image provider strokes once per size and colour.
Item {
    id: root

    property string name
    property color color: "black"
    property real size: 24

    implicitWidth: size
    implicitHeight: size

    Image {
        width: root.size
        height: root.size
        sourceSize: Qt.size(Math.ceil(root.size), Math.ceil(root.size))
        source: root.name === "" ? "" : "image://icons/" + root.name + "/" + String(root.color).slice(1)
    }
}
