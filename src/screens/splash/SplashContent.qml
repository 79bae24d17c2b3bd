import QtQuick
import Plenora

// The splash page's centre: logo, name, slogan and spinner.
Column {
    id: content

    // Driven by the splash page's entrance animation.
    property real logoScale: 1

    LogoBox {
        objectName: "splashLogo"
        width: 180
        height: 180
        radius: 32
        anchors.horizontalCenter: parent.horizontalCenter
        fallbackIcon: "dashboard"
        fallbackSize: 80
        fallbackColor: "#2196F3"
        scale: content.logoScale
    }
    Item { width: 1; height: 48 }
    ShadowText {
        anchors.horizontalCenter: parent.horizontalCenter
        text: "Plenora"
        font.pixelSize: 42
        font.bold: true
        font.letterSpacing: 2
        shadowOffset: 3
    }
    Item { width: 1; height: 12 }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        text: I18n.tr.t("app_slogan", "Gérez vos projets avec efficacité")
        color: "white"
        opacity: 0.9
        font.pixelSize: 16
        font.letterSpacing: 0.5
    }
    Item { width: 1; height: 64 }
    Spinner {
        anchors.horizontalCenter: parent.horizontalCenter
        opacity: 0.8
        color: "white"
    }
}
