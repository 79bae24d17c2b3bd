import QtQuick
import QtQuick.Controls
import Plenora

// The window's notification area: shows the toast of ToastService at the bottom of the
// window. A new toast waits until the one on screen has slid out.
Item {
    id: host

    // What is drawn; copied from ToastService when a toast enters.
    property int kind: ToastService.Success
    property string message
    property int shownSerial: -1
    property real presence: 0

    function follow() {
        if (!ToastService.visible || ToastService.serial !== host.shownSerial) {
            enter.stop();
            if (host.presence > 0)
                exit.restart();
            else
                host.adopt();
        }
    }
    function adopt() {
        if (!ToastService.visible)
            return;
        host.kind = ToastService.kind;
        host.message = ToastService.message;
        host.shownSerial = ToastService.serial;
        enter.restart();
    }

    Connections {
        target: ToastService
        function onToastChanged() { host.follow() }
    }

    NumberAnimation {
        id: enter
        target: host
        property: "presence"
        to: 1
        duration: 220
        easing.type: Easing.OutCubic
    }
    NumberAnimation {
        id: exit
        target: host
        property: "presence"
        to: 0
        duration: 160
        easing.type: Easing.InCubic
        onFinished: host.adopt()
    }

    // Built on the first toast only: the card's icon and text are the only things in the
    // window that need the vector-shape module and the fonts before the first page does,
    // so keeping them out of the start-up lets the first frame come sooner.
    Loader {
        anchors.fill: parent
        active: host.shownSerial >= 0
        source: "ToastCard.qml"
        onLoaded: {
            item.kind = Qt.binding(() => host.kind);
            item.message = Qt.binding(() => host.message);
            item.presence = Qt.binding(() => host.presence);
        }
    }
}
