import QtQuick
import QtQuick.Controls
import Plenora

// The main shell: one of eight pages between the navigation rail and the top bar. Only
// the selected page exists; switching discards it. Narrow windows keep the rail in a panel
// that slides in from the left edge or from the top bar's navigation button.
Page {
    id: shell

    readonly property bool wide: width >= 768
    readonly property alias currentPage: pageLoader.item

    // `descendant` is `ancestor` or lies inside it.
    function encloses(ancestor, descendant) {
        for (let at = descendant; at; at = at.parent) {
            if (at === ancestor)
                return true;
        }
        return false;
    }

    objectName: "dashboardScreen"
    Accessible.name: shellModel.title
    background: Rectangle { color: Theme.pageBackground }

    onWideChanged: if (wide) navigationPanel.close()

    DashboardViewModel {
        id: shellModel
        objectName: "shellModel"
    }

    Loader {
        id: railLoader
        active: shell.wide
        width: active ? 250 : 0
        height: parent.height
        z: 2
        sourceComponent: SideNavigationBar {
            objectName: "shellRail"
            selectedIndex: shellModel.currentIndex
            onEntrySelected: (index) => shellModel.select(index)
        }
    }

    ModernNavBar {
        id: topBar
        objectName: "shellTopBar"
        anchors.left: railLoader.right
        anchors.right: parent.right
        anchors.top: parent.top
        z: 1
        title: shellModel.title
        breadcrumbs: shellModel.breadcrumbs
        compact: !shell.wide
        showMenuButton: !shell.wide
        onNavigationRequested: navigationPanel.open()
    }

    Loader {
        id: pageLoader
        objectName: "shellPage"
        anchors.left: railLoader.right
        anchors.right: parent.right
        anchors.top: topBar.bottom
        anchors.bottom: parent.bottom
        source: Routes.urlOf(ShellPages.entries[shellModel.currentIndex].route)
        // Built over several frames so that a switch never stalls one.
        asynchronous: true
        // The page that comes in takes the keyboard, at its first control when it has one
        // already, so that nobody tabs through the rail to reach it; not from a dialog or a
        // menu opened meanwhile.
        onLoaded: {
            const current = shell.Window.activeFocusItem;
            if (current && shell.encloses(shell.Overlay.overlay, current))
                return;
            const first = item.nextItemInFocusChain(true);
            if (first !== item && shell.encloses(item, first))
                first.forceActiveFocus(Qt.TabFocusReason);
            else
                item.forceActiveFocus(Qt.OtherFocusReason);
        }
    }

    Drawer {
        id: navigationPanel
        objectName: "navigationPanel"
        edge: Qt.LeftEdge
        width: 250
        height: shell.height
        interactive: !shell.wide
        padding: 0
        onOpened: Navigator.registerPopup(navigationPanel)
        onClosed: Navigator.unregisterPopup(navigationPanel)

        Loader {
            anchors.fill: parent
            active: !shell.wide
            sourceComponent: SideNavigationBar {
                objectName: "panelRail"
                selectedIndex: shellModel.currentIndex
                onEntrySelected: (index) => {
                    shellModel.select(index);
                    navigationPanel.close();
                }
            }
        }
    }
}
