import QtQuick
import QtQuick.Controls
import Plenora

// A short message floating at the bottom of the window that goes away by itself.
Popup {
    id: message

    property string text
    property int duration: 2000

    function show(text) {
        message.text = text;
        open();
        timer.restart();
    }

    parent: Overlay.overlay
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height - 24 : 0
    width: Math.min(implicitWidth, (parent ? parent.width : 480) - 32)
    padding: 14
    leftPadding: 20
    rightPadding: 20
    closePolicy: Popup.CloseOnEscape
    focus: false

    background: Rectangle {
        radius: 10
        color: Theme.isDark ? "#E6E1E5" : "#323232"
    }
    contentItem: Label {
        text: message.text
        wrapMode: Text.WordWrap
        font.pixelSize: 14
        color: Theme.isDark ? "#1C1B1F" : "white"
    }

    Timer {
        id: timer
        interval: message.duration
        onTriggered: message.close()
    }
}
