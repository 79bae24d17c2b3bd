import QtQuick
import QtQuick.Controls
import Plenora

// One row of the detail pages and the calendar: a border in the accent colour, the status
// (an icon, or a ring with the progress), the title (struck through once completed) and its
// subtitle, then the toggle, edit and delete buttons and, for a row that opens, a chevron.
// Enter opens the row (or, on a row that does not open, toggles it), Space toggles its
// completion.
AbstractButton {
    id: tile

    property string title
    property string subtitle
    property string status: "pending"
    // -1: no progress (the status icon shows instead).
    property int progress: -1
    property color accent: Theme.primary
    property bool canOpen: false
    property bool canEdit: false
    property bool canDelete: false
    signal toggleRequested()
    signal editRequested()
    signal deleteRequested()

    readonly property bool completed: status === "completed"
    readonly property color statusColor: completed ? Theme.statusCompleted
                                        : status === "in_progress" ? Theme.statusInProgress
                                        : Theme.statusPending

    focusPolicy: Qt.StrongFocus
    hoverEnabled: canOpen
    padding: 0
    implicitHeight: 76
    text: title
    Accessible.role: canOpen ? Accessible.Button : Accessible.ListItem
    Accessible.name: title + ", " + subtitle + (completed ? ", terminé" : "")
    Keys.onReturnPressed: canOpen ? clicked() : toggleRequested()
    Keys.onEnterPressed: canOpen ? clicked() : toggleRequested()
    Accessible.onPressAction: canOpen ? clicked() : toggleRequested()
    Keys.onSpacePressed: (event) => { event.accepted = true; toggleRequested(); }
    Keys.onDeletePressed: if (canDelete) deleteRequested()

    // Plain children rather than the control's background and content item, which a control
    // builds apart, after the rest of it; placed by anchors rather than layouts: a page builds
    // ten rows in the frame that shows them.
    Rectangle {
        anchors.fill: parent
        radius: 14
        color: tile.hovered ? Qt.tint(Theme.cardColor, Qt.rgba(tile.accent.r, tile.accent.g, tile.accent.b, 0.05))
                            : Theme.cardColor
        // The ring shows wherever the keyboard comes from (Tab, the arrows of the list, the
        // page that opens on its first row), but not for a press.
        readonly property bool showsFocus: tile.activeFocus && tile.focusReason !== Qt.MouseFocusReason
        objectName: "tileFrame"
        border.width: showsFocus ? 2 : 1
        border.color: showsFocus ? tile.accent
                                 : Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.06)
        // The left border follows the rounded corners: the left edge of a rounded
        // rectangle of the tile's radius, cut to 5 wide.
        Item {
            objectName: "tileAccent"
            width: 5
            height: parent.height
            clip: true
            Rectangle {
                width: parent.parent.radius * 2
                height: parent.height
                radius: parent.parent.radius
                color: tile.accent
            }
        }
    }

    Rectangle {
        id: statusBox
        x: 19
        anchors.verticalCenter: parent.verticalCenter
        width: 44
        height: 44
        radius: 12
        color: Qt.rgba(tile.statusColor.r, tile.statusColor.g, tile.statusColor.b, 0.12)
        AppIcon {
            objectName: "statusIcon"
            anchors.centerIn: parent
            visible: tile.progress < 0
            name: tile.completed ? "check_circle" : "circle"
            color: tile.statusColor
            size: 24
        }
        ProgressRing {
            objectName: "statusRing"
            anchors.centerIn: parent
            visible: tile.progress >= 0
            progress: Math.max(0, tile.progress)
            color: tile.statusColor
            width: 38
            height: 38
        }
    }

    Column {
        anchors.left: statusBox.right
        anchors.leftMargin: 14
        anchors.right: buttons.left
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        Text {
            objectName: "tileTitle"
            width: parent.width
            text: tile.title
            font.pixelSize: 15
            font.bold: true
            font.strikeout: tile.completed
            opacity: tile.completed ? 0.55 : 1
            color: Theme.onSurface
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Text {
            objectName: "tileSubtitle"
            width: parent.width
            text: tile.subtitle
            font.pixelSize: 13
            color: Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.6)
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }

    // The chevron of a row that opens ends 14 from the edge, as the buttons of one that
    // does not.
    Row {
        id: buttons
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        ActionButton {
            objectName: "tileToggle"
            tint: Theme.statusCompleted
            iconName: tile.completed ? "undo" : "check"
            text: tile.completed ? "Annuler" : "Terminer"
            accessibleName: (tile.completed ? "Réouvrir « " : "Terminer « ") + tile.title + " »"
            onClicked: tile.toggleRequested()
        }
        ActionButton {
            objectName: "tileEdit"
            visible: tile.canEdit
            tint: Theme.primary
            iconName: "edit"
            text: "Modifier"
            accessibleName: "Modifier « " + tile.title + " »"
            onClicked: tile.editRequested()
        }
        ActionButton {
            objectName: "tileDelete"
            visible: tile.canDelete
            tint: Theme.danger
            iconName: "delete"
            text: "Supprimer"
            accessibleName: "Supprimer « " + tile.title + " »"
            onClicked: tile.deleteRequested()
        }
        AppIcon {
            visible: tile.canOpen
            anchors.verticalCenter: parent.verticalCenter
            name: "chevron_right"
            size: 20
            color: Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.4)
        }
    }
}
