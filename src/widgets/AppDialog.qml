import QtQuick
import QtQuick.Controls
import Plenora

// A modal dialog centred in the window, in the theme's colours. It is registered with the
// navigator while it is showing, so that a lock or a logout closes it with every page.
Dialog {
    id: dialog

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    width: Math.min(440, parent ? parent.width - 48 : 440)
    padding: 24
    topPadding: 12

    background: Rectangle {
        radius: 20
        color: Theme.surfaceContainerHigh
    }

    header: Label {
        visible: dialog.title.length > 0
        text: dialog.title
        padding: 24
        bottomPadding: 0
        wrapMode: Text.Wrap
        font.pixelSize: 20
        font.weight: Font.DemiBold
        color: Theme.onSurface
    }

    onAboutToShow: Navigator.registerPopup(dialog)
    onClosed: Navigator.unregisterPopup(dialog)
    Component.onDestruction: Navigator.unregisterPopup(dialog)
}
