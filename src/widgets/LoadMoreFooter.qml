import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Plenora

// The end of a paged list: a spinner while ten more rows are coming, "Charger plus" while
// more may be shown, otherwise the text that everything is shown.
Item {
    id: footer

    // The list's PagedListModel.
    property var list
    property string allShownText

    visible: list !== null && list !== undefined && list.footerVisible
    implicitHeight: visible ? 72 : 0

    Spinner {
        anchors.centerIn: parent
        visible: footer.list && footer.list.loadingMore
        running: visible
        implicitWidth: 28
        implicitHeight: 28
        color: Theme.primary
    }
    AppButton {
        objectName: "loadMore"
        anchors.centerIn: parent
        visible: footer.list && !footer.list.loadingMore && footer.list.more
        look: AppButton.Outlined
        iconName: "expand_more"
        text: "Charger plus"
        onClicked: footer.list.loadMore()
    }
    Label {
        objectName: "allShown"
        anchors.centerIn: parent
        visible: footer.list && !footer.list.loadingMore && !footer.list.more
        text: footer.allShownText
        font.pixelSize: 13
        color: Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.5)
    }
}
