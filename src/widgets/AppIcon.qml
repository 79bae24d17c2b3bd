import QtQuick
import QtQuick.Shapes
import Plenora

// One icon of the IconLibrary, stroked in `color` and scaled to `size`.
Item {
    id: root

    property string name
    property color color: "black"
    property real size: 24

    implicitWidth: size
    implicitHeight: size

    Shape {
        width: 24
        height: 24
        scale: root.size / 24
        transformOrigin: Item.TopLeft
        antialiasing: true

        ShapePath {
            strokeColor: root.color
            strokeWidth: 2
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin
            PathSvg { path: IconLibrary.path(root.name) }
        }
    }
}
