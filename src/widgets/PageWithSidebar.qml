import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Plenora

// The frame of a detail page pushed over the shell. Wide: the navigation rail (any entry
// closes the frame) and a bar with back button, name, breadcrumbs and refresh. Narrow: a
// plain title bar in the primary colour. The detail page is the frame's child, or the page
// of `detailRoute` built with `detailArguments` (how the Navigator pushes one); the
// refresh button calls its reload() when it has one. The page is kept across layout changes.
// The detail page and the rail are built a piece per frame, so that opening a page never
// holds the window still for the time a whole page takes to build; `built` says when they are
// both there.
Page {
    id: frame

    property string name
    property var breadcrumbs: []
    // A route of Routes, or -1 for a frame that holds its detail page as its child.
    property int detailRoute: -1
    property var detailArguments
    default property alias content: pageHolder.data
    readonly property Item detailPage: pageHolder.children.length > 0 ? pageHolder.children[0] : null
    readonly property bool wide: width >= 768
    // The rail and the named page are there, the latter whole if it builds parts of itself
    // later too (or they failed to build).
    readonly property bool built: railLoader.status !== Loader.Loading && !detailBuilding
                                  && (detailPage === null || detailPage.built !== false)
    property bool detailBuilding: false
    readonly property bool canRefresh: detailPage !== null && typeof detailPage.reload === "function"

    Accessible.name: name
    background: Rectangle { color: Theme.background }

    // Escape and Alt+Left go back, as the back arrow does. A dialog over the page keeps its
    // Escape: the keys of the overlay never reach the page.
    focus: true
    Keys.onEscapePressed: Navigator.pop()
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Left && (event.modifiers & Qt.AltModifier)) {
            Navigator.pop();
            event.accepted = true;
        }
    }

    // Come in or back on top, the detail page puts the keyboard in its content.
    StackView.onActivated: {
        if (detailPage !== null && typeof detailPage.focusContent === "function")
            detailPage.focusContent();
    }

    Loader {
        id: railLoader
        active: frame.wide
        asynchronous: true
        width: active ? 250 : 0
        height: parent.height
        z: 2
        sourceComponent: SideNavigationBar {
            selectedIndex: ShellPages.Projects
            onEntrySelected: Navigator.pop()
        }
    }

    // Wide bar: back, name and breadcrumbs, refresh.
    Rectangle {
        id: wideBar
        visible: frame.wide
        anchors.left: railLoader.right
        anchors.right: parent.right
        height: visible ? wideRow.implicitHeight + 32 : 0
        z: 1
        color: Theme.surface

        Rectangle {
            anchors.top: parent.bottom
            width: parent.width
            height: 6
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.rgba(0, 0, 0, Theme.isDark ? 0.25 : 0.06) }
                GradientStop { position: 1; color: "transparent" }
            }
        }

        RowLayout {
            id: wideRow
            anchors.fill: parent
            anchors.margins: 16
            anchors.leftMargin: 24
            anchors.rightMargin: 24
            spacing: 16

            BackButton {
                objectName: "frameBack"
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                Text {
                    objectName: "frameName"
                    Layout.fillWidth: true
                    text: frame.name
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: 22
                    font.bold: true
                    color: Theme.onSurface
                }
                Breadcrumbs {
                    objectName: "frameBreadcrumbs"
                    visible: frame.breadcrumbs.length > 0
                    Layout.fillWidth: true
                    model: frame.breadcrumbs
                    pixelSize: 13
                    pill: false
                    separatorOpacity: 0.3
                    separatorSpacing: 6
                }
            }

            IconButton {
                objectName: "frameRefresh"
                text: "Actualiser"
                enabled: frame.canRefresh
                iconName: "refresh"
                onClicked: frame.detailPage.reload()
            }
        }
    }

    // Narrow bar: the platform's back button and the name on the primary colour. Built only
    // while the frame is narrow.
    Loader {
        id: narrowBar
        active: !frame.wide
        anchors.left: parent.left
        anchors.right: parent.right
        height: active ? 56 : 0
        z: 1
        sourceComponent: ToolBar {
            background: Rectangle { color: Theme.appBarColor }

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 4
                anchors.rightMargin: 16
                spacing: 8
                IconButton {
                    objectName: "frameNarrowBack"
                    text: "Retour"
                    iconName: "arrow_back"
                    iconColor: Theme.appBarForeground
                    iconSize: 24
                    onClicked: Navigator.pop()
                }
                Text {
                    Layout.fillWidth: true
                    text: frame.name
                    elide: Text.ElideRight
                    font.pixelSize: 20
                    font.weight: Font.Medium
                    color: Theme.appBarForeground
                }
            }
        }
    }

    Item {
        id: pageHolder
        anchors.top: frame.wide ? wideBar.bottom : narrowBar.bottom
        anchors.left: railLoader.right
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
    }

    Component.onCompleted: {
        if (detailRoute < 0)
            return;
        const component = Qt.createComponent(Routes.urlOf(detailRoute));
        const incubator = component.incubateObject(pageHolder, Routes.propertiesOf(detailArguments), Qt.Asynchronous);
        if (incubator.status === Component.Loading) {
            detailBuilding = true;
            // The frame may be closed while its page is still being built.
            incubator.onStatusChanged = status => {
                if (frame)
                    frame.detailBuilding = status === Component.Loading;
            };
        }
    }

    // The detail page fills the area under the bar.
    Binding {
        target: frame.detailPage
        property: "width"
        value: pageHolder.width
        when: frame.detailPage !== null
    }
    Binding {
        target: frame.detailPage
        property: "height"
        value: pageHolder.height
        when: frame.detailPage !== null
    }
}
