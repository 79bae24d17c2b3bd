import QtQuick
import QtQuick.Controls
import Plenora

// A modal dialog centred in the window. It is registered with the navigator while it is
// showing, so that a lock or a logout closes it with every page.
Dialog {
    id: dialog

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    width: Math.min(420, parent ? parent.width - 48 : 420)

    onAboutToShow: Navigator.registerPopup(dialog)
    onClosed: Navigator.unregisterPopup(dialog)
    Component.onDestruction: Navigator.unregisterPopup(dialog)
}
