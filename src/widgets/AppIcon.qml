import QtQuick
import Plenora

// One icon of the IconLibrary, stroked in `color` and scaled to `size`, drawn from the image
// that the "icons" image provider strokes once per size and colour. One item: rows and
// buttons show many of these.
Image {
    property string name
    property color color: "black"
    property real size: 24

    width: size
    height: size
    sourceSize: Qt.size(Math.ceil(size), Math.ceil(size))
    source: name === "" ? "" : "image://icons/" + name + "/" + String(color).slice(1)
}
