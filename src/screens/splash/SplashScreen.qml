import QtQuick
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

    // Until the settings record is there and the content is built: a bare spinner (on the
    // light gradient while the record is missing).
    Spinner {
        anchors.centerIn: parent
        visible: content.status !== Loader.Ready
        color: "white"
    }

    // Built once the settings record is there, in the background: its logo, texts and
    // fonts then never hold back the first frame, which only needs the gradient.
    Loader {
        id: content
        objectName: "splashContent"
        anchors.centerIn: parent
        active: viewModel.settingsLoaded
        asynchronous: true
        source: "SplashContent.qml"
        onLoaded: {
            item.opacity = Qt.binding(() => page.contentOpacity);
            item.logoScale = Qt.binding(() => page.logoScale);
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
