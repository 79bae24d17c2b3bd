import QtQuick
import QtQuick.Controls

// The main shell of an unlocked user.
Page {
    objectName: "dashboardScreen"
    title: "Tableau de bord"

    Label {
        anchors.centerIn: parent
        text: "Tableau de bord"
        font.pixelSize: 24
        font.weight: Font.DemiBold
    }
}
