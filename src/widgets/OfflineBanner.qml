import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Plenora

// Tells that the page shows the copy kept on this computer because the server cannot be
// reached, and since when; "Réessayer" asks the server again.
Rectangle {
    id: banner

    // "2 janvier 2027" and "11:02": when the copy was received.
    property string day
    property string time
    signal retry()

    readonly property string message: I18n.tr.t("offline_banner", "Hors ligne — données du %1 à %2")
                                          .arg(banner.day).arg(banner.time)

    implicitHeight: row.implicitHeight + 12
    radius: 12
    color: Theme.tertiaryContainer
    Accessible.role: Accessible.AlertMessage
    Accessible.name: message

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 8
        spacing: 12

        AppIcon {
            name: "cloud_off"
            size: 20
            color: Theme.onTertiaryContainer
        }
        Label {
            objectName: "offlineBannerText"
            Layout.fillWidth: true
            text: banner.message
            wrapMode: Text.WordWrap
            color: Theme.onTertiaryContainer
            font.pixelSize: 14
        }
        AppButton {
            objectName: "offlineRetryButton"
            look: AppButton.Plain
            tint: Theme.onTertiaryContainer
            iconName: "refresh"
            text: I18n.tr.t("retry", "Réessayer")
            onClicked: banner.retry()
        }
    }
}
