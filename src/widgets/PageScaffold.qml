import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Plenora

// The body of a page that shows server data: the loading placeholder, the error view with
// "Réessayer", the empty view, or the page's content (its default children). Pulling the
// empty view or the error view down reloads; the content adds its own PullToRefresh. Content
// read from the copy kept offline shows under the offline banner.
Item {
    id: scaffold

    // The page's view model (a PageViewModel).
    property var page
    property int skeletonKind: SkeletonType.List
    // A page's own placeholder in place of the list or grid one.
    property Component placeholder: null
    property string errorIcon: "error"
    property color errorIconColor: Theme.danger
    property string emptyIcon: "inbox"
    property color emptyIconColor: Theme.primary
    property string emptyTitle
    property string emptyMessage
    property bool errorInRed: true
    property bool errorPullsToRefresh: true
    default property alias content: contentHolder.data

    readonly property string view: !page ? "loading"
                                          : page.loading ? "loading"
                                          : page.error !== "" ? "error"
                                          : page.empty ? "empty" : "content"

    // Pages of local data (the data page) have no offline state: they never show the banner.
    readonly property bool showsOfflineBanner: !!page && page.offline === true && (view === "content" || view === "empty")

    Accessible.role: Accessible.Pane

    OfflineBanner {
        id: offlineBanner
        objectName: "offlineBanner"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        visible: scaffold.showsOfflineBanner
        height: visible ? implicitHeight : 0
        day: scaffold.page && scaffold.page.offlineDay ? scaffold.page.offlineDay : ""
        time: scaffold.page && scaffold.page.offlineTime ? scaffold.page.offlineTime : ""
        onRetry: scaffold.page.reload()
    }

    Loader {
        anchors.fill: parent
        active: scaffold.view === "loading"
        sourceComponent: scaffold.placeholder ? scaffold.placeholder : defaultPlaceholder
    }

    Component {
        id: defaultPlaceholder
        SkeletonLoading { kind: scaffold.skeletonKind }
    }

    Flickable {
        id: messageFlick
        objectName: "scaffoldMessage"
        anchors.fill: parent
        anchors.topMargin: offlineBanner.visible ? offlineBanner.height + 8 : 0
        visible: scaffold.view === "error" || scaffold.view === "empty"
        interactive: scaffold.view === "empty" || scaffold.errorPullsToRefresh
        contentHeight: Math.max(height, messageColumn.implicitHeight + 48)
        boundsBehavior: Flickable.DragOverBounds

        ColumnLayout {
            id: messageColumn
            anchors.centerIn: parent
            width: Math.min(messageFlick.width - 48, 420)
            spacing: 12

            AppIcon {
                Layout.alignment: Qt.AlignHCenter
                name: scaffold.view === "error" ? scaffold.errorIcon : scaffold.emptyIcon
                size: 64
                color: scaffold.view === "error" ? scaffold.errorIconColor
                                                   : Qt.rgba(scaffold.emptyIconColor.r, scaffold.emptyIconColor.g,
                                                             scaffold.emptyIconColor.b, 0.5)
            }
            Label {
                objectName: "scaffoldTitle"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: scaffold.view === "error" ? (scaffold.page ? scaffold.page.error : "") : scaffold.emptyTitle
                font.pixelSize: scaffold.view === "error" ? 15 : 18
                font.bold: scaffold.view === "empty"
                color: scaffold.view === "error" && scaffold.errorInRed ? Theme.danger : Theme.onSurface
                Accessible.role: scaffold.view === "error" ? Accessible.AlertMessage : Accessible.StaticText
                Accessible.name: text
            }
            Label {
                Layout.fillWidth: true
                visible: scaffold.view === "empty" && scaffold.emptyMessage !== ""
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: scaffold.emptyMessage
                font.pixelSize: 14
                color: Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.6)
            }
            AppButton {
                objectName: "retryButton"
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 8
                visible: scaffold.view === "error"
                iconName: "refresh"
                text: "Réessayer"
                onClicked: scaffold.page.reload()
            }
        }
    }
    PullToRefresh {
        flickable: messageFlick
        onRefresh: scaffold.page.reload()
    }

    Item {
        id: contentHolder
        anchors.fill: parent
        anchors.topMargin: offlineBanner.visible ? offlineBanner.height + 8 : 0
        visible: scaffold.view === "content"
    }
}
