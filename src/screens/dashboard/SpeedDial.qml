import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Plenora

// The floating buttons of the home page: the round button turns its plus by 45° as it opens
// and shows "Tâche" and "Projet" above it, growing in 250 ms; either closes the dial first.
ColumnLayout {
    id: dial

    property bool open: false
    signal taskRequested()
    signal projectRequested()

    objectName: "speedDial"
    spacing: 12

    // 0 closed, 1 open; the buttons grow and the plus turns with it.
    property real progress: open ? 1 : 0
    Behavior on progress { NumberAnimation { duration: 250; easing.type: Easing.InOutQuad } }

    component DialButton: AppButton {
        Layout.alignment: Qt.AlignRight
        visible: dial.progress > 0
        enabled: dial.open
        scale: dial.progress
        transformOrigin: Item.BottomRight
    }

    DialButton {
        objectName: "dialTask"
        iconName: "task"
        text: I18n.tr.t("task", "Tâche")
        tint: "#10B981"
        onClicked: {
            dial.open = false;
            dial.taskRequested();
        }
    }
    DialButton {
        objectName: "dialProject"
        iconName: "folder"
        text: I18n.tr.t("project", "Projet")
        tint: "#3B82F6"
        onClicked: {
            dial.open = false;
            dial.projectRequested();
        }
    }

    RoundButton {
        id: mainButton
        objectName: "dialMain"
        Layout.alignment: Qt.AlignRight
        implicitWidth: 56
        implicitHeight: 56
        focusPolicy: Qt.StrongFocus
        text: dial.open ? "Fermer" : "Ajouter"
        display: AbstractButton.IconOnly
        ToolTip.text: text
        // Open, the entries stand where the tip would: it would hide the second one.
        ToolTip.visible: (hovered || visualFocus) && !dial.open
        Accessible.name: text
        onClicked: dial.open = !dial.open
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        Keys.onEscapePressed: (event) => { event.accepted = dial.open; dial.open = false; }
        background: Item {
            SoftShadow {
                anchors.fill: parent
                radius: width / 2
                color: Theme.primary
                strength: 0.25
            }
            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: Theme.primary
                border.width: mainButton.visualFocus ? 3 : 0
                border.color: Theme.onSurface
            }
        }
        contentItem: Item {
            AppIcon {
                anchors.centerIn: parent
                name: "add"
                size: 28
                color: Theme.onPrimary
                rotation: 45 * dial.progress
            }
        }
    }
}
