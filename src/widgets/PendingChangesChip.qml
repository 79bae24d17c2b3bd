import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Plenora

// The top bar's chip while the server is out of reach or changes wait for it: "Hors ligne"
// and "N modification(s) en attente". It opens the list of those changes.
Pressable {
    id: chip

    property PendingChangesViewModel model
    property bool compact: false
    signal listRequested()

    visible: model && model.shown
    text: model ? model.accessibleName : ""
    implicitHeight: 36
    radius: 18
    leftPadding: 12
    rightPadding: 14
    onClicked: chip.listRequested()

    background: Rectangle {
        radius: chip.radius
        color: chip.hovered ? Theme.tertiary : Theme.tertiaryContainer
        opacity: chip.hovered ? 0.9 : 1
    }
    contentItem: RowLayout {
        spacing: 8
        AppIcon {
            name: chip.model && chip.model.offline ? "cloud_off" : "cloud_sync"
            size: 18
            color: chip.hovered ? Theme.onTertiary : Theme.onTertiaryContainer
        }
        Label {
            objectName: "chipOfflineText"
            visible: chip.model && chip.model.offline
            text: chip.model ? chip.model.offlineText : ""
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: chip.hovered ? Theme.onTertiary : Theme.onTertiaryContainer
        }
        Label {
            objectName: "chipPendingText"
            visible: chip.model && chip.model.pendingCount > 0 && (!chip.compact || !chip.model.offline)
            text: chip.model ? chip.model.pendingText : ""
            font.pixelSize: 13
            color: chip.hovered ? Theme.onTertiary : Theme.onTertiaryContainer
        }
        // Narrow and offline, the count alone in a badge keeps the waiting changes in sight.
        Rectangle {
            objectName: "chipPendingBadge"
            visible: chip.model && chip.compact && chip.model.offline && chip.model.pendingCount > 0
            implicitWidth: Math.max(20, badgeText.implicitWidth + 10)
            implicitHeight: 20
            radius: 10
            color: chip.hovered ? Theme.onTertiary : Theme.onTertiaryContainer
            Label {
                id: badgeText
                anchors.centerIn: parent
                text: chip.model ? chip.model.pendingCount : ""
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: chip.hovered ? Theme.tertiary : Theme.tertiaryContainer
            }
        }
        Label {
            visible: chip.model && chip.model.refusedCount > 0
            text: "!"
            font.pixelSize: 13
            font.bold: true
            color: chip.hovered ? Theme.onTertiary : Theme.error
        }
    }
}
