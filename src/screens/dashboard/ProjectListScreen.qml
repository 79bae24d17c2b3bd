import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Plenora

// The project list: search, sort and refresh above the projects shown as cards, a grid when
// the window is wider than 800 and a single column otherwise, ten at a time; the floating
// button creates a project. Ctrl+N creates, Ctrl+F searches, F5 reloads.
Item {
    id: screen

    readonly property bool wide: width > 800
    readonly property alias viewModel: vm

    objectName: "projectListScreen"
    Accessible.role: Accessible.Pane
    Accessible.name: "Projets"

    function reload() { vm.reload() }
    function createProject() {
        vm.prepareForm(formDialog.form, 0);
        formDialog.editingId = 0;
        formDialog.open();
    }
    function editProject(id) {
        vm.prepareForm(formDialog.form, id);
        formDialog.editingId = id;
        formDialog.open();
    }

    ProjectListViewModel { id: vm; objectName: "projectListModel" }

    // One card of the grid or the column. The card itself comes from `cards`.
    component ProjectDelegate: FocusScope {
        id: cell
        required property int index
        required property var itemId
        required property string name
        required property string type
        required property string description
        required property color accentColor
        required property string status
        required property int progress
        required property int actionCount
        property real rightGap: 0
        property real bottomGap: 0
        // The grid or the column that shows the cell.
        required property Item view
        readonly property bool isCurrent: view.currentIndex === index

        function makeCurrent() { view.currentIndex = index }

        Component.onCompleted: cards.take(cell)
    }

    // A card that shows the row of the cell it is put in.
    component CellCard: ProjectCard {
        readonly property Item cell: parent
        objectName: "projectCard"
        focus: true
        anchors.fill: parent
        anchors.rightMargin: cell ? cell.rightGap : 0
        anchors.bottomMargin: cell ? cell.bottomGap : 0
        name: cell ? cell.name : ""
        type: cell ? cell.type : ""
        description: cell ? cell.description : ""
        accent: cell ? cell.accentColor : "transparent"
        status: cell ? cell.status : ""
        progress: cell ? cell.progress : 0
        actionCount: cell ? cell.actionCount : 0
        onClicked: vm.openProject(cell.itemId)
        // The card with the keyboard is the view's current one, so that the arrows go on
        // from it (Tab reaches a card the view has not made current).
        onActiveFocusChanged: if (activeFocus && cell && !cell.isCurrent) cell.makeCurrent()
        onEditRequested: screen.editProject(cell.itemId)
        onDeleteRequested: vm.deleteProject(cell.itemId)
    }

    // Cards built ahead while the page is idle: a search or a sort shows at most ten new
    // cards, which then need not all be built inside the frame that shows them.
    ItemPool {
        id: cards
        size: 10
        component: Component { CellCard {} }
    }

    // A new search or order shows its list from the top. (A view keeps its current card in
    // view: where that card ends up lower down, the first cards would be above the window.)
    Connections {
        target: vm
        function onCriteriaChanged() { (screen.wide ? grid : column).positionViewAtBeginning() }
    }

    Shortcut { enabled: screen.visible; sequence: "Ctrl+N"; onActivated: screen.createProject() }
    Shortcut { enabled: screen.visible; sequence: "Ctrl+F"; onActivated: searchField.forceActiveFocus() }
    Shortcut { enabled: screen.visible; sequence: "F5"; onActivated: vm.reload() }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // Search, sort and refresh.
        Rectangle {
            Layout.fillWidth: true
            Layout.margins: 16
            Layout.bottomMargin: 8
            implicitHeight: 56
            radius: 16
            color: Theme.cardColor
            // The search field draws no frame of its own: the bar shows where the keyboard is.
            border.width: searchField.activeFocus ? 2 : 1
            border.color: searchField.activeFocus ? Theme.primary
                                                  : Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.08)

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 8
                spacing: 6
                AppIcon {
                    name: "search"
                    size: 22
                    color: Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.5)
                }
                TextField {
                    id: searchField
                    objectName: "projectSearch"
                    Layout.fillWidth: true
                    placeholderText: I18n.tr.t("search_project_hint", "Rechercher un projet...")
                    placeholderTextColor: Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.45)
                    color: Theme.onSurface
                    font.pixelSize: 15
                    selectByMouse: true
                    background: Item {}
                    Accessible.name: placeholderText
                    text: vm.searchText
                    onTextEdited: vm.searchText = text
                    Keys.onEscapePressed: (event) => {
                        event.accepted = text !== "";
                        vm.searchText = "";
                    }
                }
                IconButton {
                    objectName: "clearSearch"
                    visible: vm.searchText !== ""
                    text: "Effacer la recherche"
                    iconName: "close"
                    iconSize: 18
                    onClicked: {
                        vm.searchText = "";
                        searchField.forceActiveFocus();
                    }
                }
                Rectangle {
                    implicitWidth: 1
                    implicitHeight: 28
                    color: Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.12)
                }
                IconButton {
                    id: sortButton
                    objectName: "sortButton"
                    text: "Trier"
                    iconName: "sort"
                    onClicked: sortMenu.open()
                    Menu {
                        id: sortMenu
                        y: sortButton.height
                        padding: 6
                        onAboutToShow: Navigator.registerPopup(sortMenu)
                        onClosed: Navigator.unregisterPopup(sortMenu)
                        background: Rectangle {
                            implicitWidth: 200
                            radius: 12
                            color: Theme.popupSurface
                            border.width: 1
                            border.color: Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.1)
                        }
                        Repeater {
                            model: [
                                { key: "date", label: "Date", icon: "calendar" },
                                { key: "name", label: "Nom", icon: "sort_by_alpha" },
                                { key: "progress", label: "Progression", icon: "trending_up" }
                            ]
                            delegate: MenuItem {
                                required property var modelData
                                readonly property bool current: vm.sortKey === modelData.key
                                objectName: "sort_" + modelData.key
                                text: modelData.label
                                checkable: true
                                checked: current
                                Accessible.name: modelData.label
                                Accessible.onPressAction: triggered()
                                onTriggered: vm.sortKey = modelData.key
                                // The icon and the colour mark the current key; no check box.
                                indicator: null
                                background: Rectangle {
                                    implicitHeight: 40
                                    radius: 8
                                    color: parent.highlighted
                                           ? Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.08)
                                           : "transparent"
                                }
                                contentItem: RowLayout {
                                    spacing: 12
                                    AppIcon {
                                        name: modelData.icon
                                        size: 20
                                        color: current ? Theme.primary : Theme.onSurface
                                    }
                                    Label {
                                        Layout.fillWidth: true
                                        text: modelData.label
                                        font.weight: current ? Font.Bold : Font.Normal
                                        color: current ? Theme.primary : Theme.onSurface
                                    }
                                }
                            }
                        }
                    }
                }
                IconButton {
                    objectName: "refreshProjects"
                    text: "Actualiser"
                    iconName: "refresh"
                    onClicked: vm.reload()
                }
            }
        }

        PageScaffold {
            id: scaffold
            Layout.fillWidth: true
            Layout.fillHeight: true
            page: vm
            skeletonKind: SkeletonType.Grid
            emptyIcon: vm.searching ? "search_off" : "folder_open"
            emptyTitle: vm.emptyTitle
            emptyMessage: vm.emptyMessage

            GridView {
                id: grid
                objectName: "projectGrid"
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 0
                visible: screen.wide
                model: screen.wide ? vm.projects : null
                // Cards leaving with a search or sort change are handed to the cards coming in.
                reuseItems: true
                readonly property int columns: Math.max(1, Math.ceil((width - 16) / (400 + 16)))
                cellWidth: Math.floor(width / columns)
                cellHeight: Math.round((cellWidth - 16) / 1.3) + 16
                clip: true
                keyNavigationEnabled: true
                activeFocusOnTab: true
                Accessible.role: Accessible.List
                Accessible.name: I18n.tr.t("projects", "Projets")
                boundsBehavior: Flickable.DragOverBounds
                bottomMargin: floatingButton.height + floatingButton.anchors.margins
                ScrollBar.vertical: AppScrollBar {}
                onContentYChanged: vm.projects.onScroll(contentY - originY, contentHeight - height)
                delegate: ProjectDelegate {
                    view: grid
                    width: grid.cellWidth
                    height: grid.cellHeight
                    rightGap: 16
                    bottomGap: 16
                }
                footer: LoadMoreFooter {
                    width: grid.width - 16
                    list: vm.projects
                    allShownText: "Tous les projets sont affichés"
                }
                PullToRefresh { flickable: grid; onRefresh: vm.reload() }
            }

            ListView {
                id: column
                objectName: "projectColumn"
                anchors.fill: parent
                anchors.margins: 16
                anchors.topMargin: 4
                visible: !screen.wide
                model: screen.wide ? null : vm.projects
                reuseItems: true
                spacing: 16
                clip: true
                keyNavigationEnabled: true
                activeFocusOnTab: true
                Accessible.role: Accessible.List
                Accessible.name: I18n.tr.t("projects", "Projets")
                boundsBehavior: Flickable.DragOverBounds
                bottomMargin: floatingButton.height + floatingButton.anchors.margins
                ScrollBar.vertical: AppScrollBar {}
                onContentYChanged: vm.projects.onScroll(contentY - originY, contentHeight - height)
                delegate: ProjectDelegate {
                    view: column
                    width: column.width
                    height: 232
                }
                footer: LoadMoreFooter {
                    width: column.width
                    list: vm.projects
                    allShownText: "Tous les projets sont affichés"
                }
                PullToRefresh { flickable: column; onRefresh: vm.reload() }
            }
        }
    }

    // The floating button; the lists end with room for it, so that it never hides the last card.
    AppButton {
        id: floatingButton
        objectName: "newProject"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 24
        iconName: "add"
        text: I18n.tr.t("new_project", "Nouveau projet")
        tint: Theme.fabColor
        onClicked: screen.createProject()
    }

    ProjectFormDialog {
        id: formDialog
        property double editingId: 0
        onSaveRequested: vm.saveForm(form, editingId)
    }

    ConfirmDialog { page: vm }
}
