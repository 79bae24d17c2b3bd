import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Plenora

// The frame of a form in a dialog: an icon in a square tinted with the form's colour, the
// title and an optional subtitle, an optional close button, the fields (the default
// children), then "Annuler" and the confirm button on the form's colour. The page calls
// submit() from the confirm button and from Enter in a one-line field; Escape, a press
// outside, the close button and "Annuler" close the dialog without a result.
Dialog {
    id: dialog

    property string iconName: "add"
    property color accent: Theme.primary
    // The confirm button's colour: the form's selected colour.
    property color confirmColor: accent
    property string subtitle
    property bool showCloseButton: false
    property string confirmText
    property string confirmIcon
    contentWidth: 400
    default property alias fields: fieldColumn.data
    // Runs the form's checks and, when they pass, the page's action.
    signal submitted()

    function submit() { submitted() }

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: Math.min(contentWidth + 48, (parent ? parent.width : contentWidth + 48) - 32)
    height: Math.min(implicitHeight, (parent ? parent.height : implicitHeight) - 32)
    padding: 24
    topPadding: 16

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
            Layout.leftMargin: 24
            Layout.topMargin: 24
            implicitWidth: 44
            implicitHeight: 44
            radius: 12
            color: Qt.rgba(dialog.accent.r, dialog.accent.g, dialog.accent.b, 0.12)
            AppIcon {
                anchors.centerIn: parent
                name: dialog.iconName
                color: dialog.accent
                size: 24
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.topMargin: 24
            Layout.rightMargin: dialog.showCloseButton ? 0 : 24
            spacing: 2
            Label {
                Layout.fillWidth: true
                text: dialog.title
                font.pixelSize: 20
                font.bold: true
                color: Theme.onSurface
                elide: Text.ElideRight
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Label {
                Layout.fillWidth: true
                visible: dialog.subtitle !== ""
                text: dialog.subtitle
                font.pixelSize: 13
                color: Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.6)
                wrapMode: Text.WordWrap
            }
        }
        IconButton {
            objectName: "formClose"
            visible: dialog.showCloseButton
            Layout.topMargin: 20
            Layout.rightMargin: 16
            Layout.alignment: Qt.AlignTop
            text: "Fermer"
            iconName: "close"
            onClicked: dialog.close()
        }
    }

    contentItem: Flickable {
        implicitWidth: dialog.contentWidth
        implicitHeight: fieldColumn.implicitHeight
        contentHeight: fieldColumn.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: AppScrollBar {}

        ColumnLayout {
            id: fieldColumn
            width: parent.width
            spacing: 14
        }
    }

    footer: RowLayout {
        spacing: 8
        Item { Layout.fillWidth: true }
        AppButton {
            objectName: "formCancel"
            Layout.bottomMargin: 20
            look: AppButton.Plain
            text: "Annuler"
            onClicked: dialog.close()
        }
        AppButton {
            objectName: "formConfirm"
            Layout.rightMargin: 24
            Layout.bottomMargin: 20
            look: AppButton.Filled
            tint: dialog.confirmColor
            iconName: dialog.confirmIcon
            text: dialog.confirmText
            onClicked: dialog.submit()
        }
    }
}
