import QtQuick
import Plenora

// A ring filled clockwise from the top to `progress` percent, with the percentage inside.
ProgressArc {
    id: ring

    color: Theme.primary
    implicitWidth: 40
    implicitHeight: 40

    Text {
        anchors.centerIn: parent
        text: ring.progress + "%"
        font.pixelSize: 10
        font.bold: true
        font.family: Theme.fontFamily
        color: ring.color
    }
}
