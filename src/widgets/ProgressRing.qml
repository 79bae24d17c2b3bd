import QtQuick
import QtQuick.Shapes
import Plenora

// A ring filled clockwise from the top to `progress` percent, with the percentage inside.
Item {
    id: ring

    property int progress: 0
    property color color: Theme.primary
    property real thickness: 3.5

    implicitWidth: 40
    implicitHeight: 40

    Shape {
        anchors.fill: parent
        antialiasing: true
        ShapePath {
            strokeColor: Qt.rgba(ring.color.r, ring.color.g, ring.color.b, 0.2)
            strokeWidth: ring.thickness
            fillColor: "transparent"
            PathAngleArc {
                centerX: ring.width / 2
                centerY: ring.height / 2
                radiusX: (ring.width - ring.thickness) / 2
                radiusY: radiusX
                startAngle: 0
                sweepAngle: 360
            }
        }
        ShapePath {
            strokeColor: ring.color
            strokeWidth: ring.thickness
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: ring.width / 2
                centerY: ring.height / 2
                radiusX: (ring.width - ring.thickness) / 2
                radiusY: radiusX
                startAngle: -90
                sweepAngle: 3.6 * Math.max(0, Math.min(100, ring.progress))
            }
        }
    }
    Text {
        anchors.centerIn: parent
        text: ring.progress + "%"
        font.pixelSize: 10
        font.bold: true
        font.family: Theme.fontFamily
        color: ring.color
    }
}
