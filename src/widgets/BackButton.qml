import QtQuick
import QtQuick.Controls
import Plenora

// The back button of a page pushed over the shell without the shell's bars.
Pressable {
    objectName: "backButton"
    implicitWidth: 40
    implicitHeight: 40
    radius: 10
    text: "Retour"
    ToolTip.text: text
    ToolTip.visible: hovered || visualFocus
    onClicked: Navigator.pop()
    background: Rectangle {
        radius: 10
        color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, parent.hovered ? 0.18 : 0.1)
    }
    contentItem: Item {
        AppIcon { anchors.centerIn: parent; name: "arrow_back"; color: Theme.primary; size: 22 }
    }
}
