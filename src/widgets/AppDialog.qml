import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Plenora

// A modal dialog centred in the window, in the colours of the theme, closed by Escape.
// The header shows an optional icon on a tinted square before the title.
Dialog {
    id: dialog

    property string iconName
    property color iconColor: Theme.primary

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: Math.min(480, (parent ? parent.width : 480) - 32)
    padding: 24
    topPadding: 12

    // The control that had the keyboard when the dialog opened gets it back on closing.
    property Item returnFocusTo: null
    onAboutToShow: {
        returnFocusTo = parent ? parent.Window.activeFocusItem : null;
        Navigator.registerPopup(dialog);
    }
    onClosed: {
        Navigator.unregisterPopup(dialog);
        if (returnFocusTo && returnFocusTo.visible)
            returnFocusTo.forceActiveFocus(Qt.TabFocusReason);
        returnFocusTo = null;
    }
    Component.onDestruction: Navigator.unregisterPopup(dialog)

    background: Rectangle {
        radius: 20
        color: Theme.popupSurface
        border.width: Theme.isDark ? 1 : 0
        border.color: Qt.rgba(1, 1, 1, 0.08)
    }

    header: RowLayout {
        spacing: 12
        Rectangle {
            visible: dialog.iconName !== ""
            Layout.leftMargin: 24
            Layout.topMargin: 24
            implicitWidth: 40
            implicitHeight: 40
            radius: 10
            color: Qt.rgba(dialog.iconColor.r, dialog.iconColor.g, dialog.iconColor.b, 0.1)
            AppIcon {
                anchors.centerIn: parent
                name: dialog.iconName
                color: dialog.iconColor
                size: 22
            }
        }
        Label {
            Layout.fillWidth: true
            Layout.leftMargin: dialog.iconName !== "" ? 0 : 24
            Layout.rightMargin: 24
            Layout.topMargin: 24
            text: dialog.title
            font.pixelSize: 20
            font.bold: true
            color: Theme.onSurface
            elide: Text.ElideRight
        }
    }
}
