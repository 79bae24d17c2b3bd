import QtQuick
import Plenora

// White display text with a dark drop shadow.
Item {
    id: root

    property alias text: label.text
    property alias font: label.font
    property alias color: label.color
    property alias horizontalAlignment: label.horizontalAlignment
    property real shadowOffset: 2

    Accessible.role: Accessible.StaticText
    Accessible.name: text
    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight

    Text {
        x: 0
        y: root.shadowOffset
        width: label.width
        text: label.text
        font: label.font
        horizontalAlignment: label.horizontalAlignment
        color: Qt.rgba(0, 0, 0, 0.28)
    }
    Text {
        id: label
        width: root.width
        color: "white"
    }
}
