import QtQuick
import QtQuick.Controls
import Plenora

// The first page: logo, name and slogan while the session and the settings load, then the
// page that fits the stored session.
Item {
    id: page
    objectName: "splashScreen"

    // The entrance animation's values; the content binds to them once it exists.
    property real contentOpacity: 0
    property real logoScale: 0.8

    SplashViewModel {
        id: viewModel
    }

    Component.onCompleted: viewModel.start()

    DiagonalGradient {
        anchors.fill: parent
        first: viewModel.darkMode ? "#1A237E" : "#2196F3"
        middle: viewModel.darkMode ? "#0D47A1" : "#1976D2"
        last: viewModel.darkMode ? "#01579B" : "#0D47A1"
    }

    // Until the settings record is there: the light gradient and a bare spinner.
    BusyIndicator {
        anchors.centerIn: parent
        visible: !viewModel.settingsLoaded
        running: visible
        palette.dark: "white"
    }

    // Built once the settings record is there, which also keeps the first frame light.
    Loader {
        objectName: "splashContent"
        anchors.centerIn: parent
        active: viewModel.settingsLoaded
        sourceComponent: Column {
            opacity: page.contentOpacity

            LogoBox {
                objectName: "splashLogo"
                width: 180
                height: 180
                radius: 32
                anchors.horizontalCenter: parent.horizontalCenter
                fallbackIcon: "dashboard"
                fallbackSize: 80
                fallbackColor: "#2196F3"
                scale: page.logoScale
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
            BusyIndicator {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 40
                height: 40
                opacity: 0.8
                running: true
                palette.dark: "white"
            }
        }
    }

    // 1500 ms from the first showing: everything fades in over the first 900 ms while the
    // logo grows with a slight overshoot; the rest holds the final picture. The decision
    // does not wait for it.
    SequentialAnimation {
        running: true
        ParallelAnimation {
            NumberAnimation { target: page; property: "contentOpacity"; from: 0; to: 1; duration: 900; easing.type: Easing.InQuad }
            NumberAnimation { target: page; property: "logoScale"; from: 0.8; to: 1; duration: 900; easing.type: Easing.OutBack }
        }
        PauseAnimation { duration: 600 }
    }
}
