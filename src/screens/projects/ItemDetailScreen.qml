import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Plenora

// The page of a project, an action or a sub-action, inside the page frame: a band in the
// page colour with the name and two chips, then the children ten at a time, and the
// floating button that adds one. Ctrl+N adds, F5 reloads; on a row Enter opens, Space
// completes or reopens.
Item {
    id: screen

    property int level: ItemDetailViewModel.ProjectLevel
    property var itemId: 0
    property string itemName
    property color pageColor: "#3B82F6"
    readonly property alias viewModel: vm

    objectName: "itemDetailScreen"
    Accessible.role: Accessible.Pane
    Accessible.name: itemName

    function reload() { vm.reload() }
    // Opened, or shown again once the page opened from it closes: the keyboard goes to the
    // rows (the one opened last), or to the add button when the page has none; rows still
    // loading take it once they come.
    property bool rowsTakeFocus: false
    function focusContent() {
        if (rowList.count > 0) {
            rowList.forceActiveFocus(Qt.OtherFocusReason);
        } else {
            floatingButton.forceActiveFocus(Qt.OtherFocusReason);
            rowsTakeFocus = vm.loading;
        }
    }
    function createItem() { openForm(0) }
    function editItem(id) { openForm(id) }
    function openForm(id) {
        formLoader.active = true;
        const dialog = formLoader.item;
        vm.prepareForm(dialog.form, id);
        dialog.editingId = id;
        dialog.open();
    }

    ItemDetailViewModel {
        id: vm
        objectName: "itemDetailModel"
        level: screen.level
        itemId: screen.itemId
        itemName: screen.itemName
        pageColor: screen.pageColor
    }

    Shortcut { enabled: screen.visible; sequence: "Ctrl+N"; onActivated: screen.createItem() }
    Shortcut { enabled: screen.visible; sequence: "F5"; onActivated: vm.reload() }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // The band.
        Rectangle {
            objectName: "itemBand"
            Layout.fillWidth: true
            implicitHeight: 100
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: screen.pageColor }
                GradientStop { position: 1; color: Qt.lighter(screen.pageColor, 1.3) }
            }

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 24
                anchors.rightMargin: 16
                spacing: 12
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    Label {
                        Layout.fillWidth: true
                        text: screen.itemName
                        font.pixelSize: 22
                        font.bold: true
                        color: "white"
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    RowLayout {
                        visible: vm.itemLoaded
                        spacing: 8
                        Repeater {
                            model: [
                                { icon: vm.level === ItemDetailViewModel.ProjectLevel ? "layers"
                                        : vm.level === ItemDetailViewModel.ActionLevel ? "account_tree" : "task",
                                  text: vm.countChipText },
                                { icon: "trending_up", text: vm.progressChipText }
                            ]
                            delegate: Rectangle {
                                required property var modelData
                                implicitWidth: chipRow.implicitWidth + 20
                                implicitHeight: 28
                                radius: 14
                                color: Qt.rgba(1, 1, 1, 0.2)
                                Accessible.role: Accessible.StaticText
                                Accessible.name: modelData.text
                                RowLayout {
                                    id: chipRow
                                    anchors.centerIn: parent
                                    spacing: 6
                                    AppIcon { name: modelData.icon; size: 16; color: "white" }
                                    Label {
                                        text: modelData.text
                                        font.pixelSize: 13
                                        font.weight: Font.DemiBold
                                        color: "white"
                                    }
                                }
                            }
                        }
                    }
                }
                IconButton {
                    objectName: "bandRefresh"
                    text: "Actualiser"
                    iconName: "refresh"
                    iconColor: "white"
                    onClicked: vm.reload()
                }
            }
        }

        PageScaffold {
            Layout.fillWidth: true
            Layout.fillHeight: true
            page: vm
            emptyIcon: vm.level === ItemDetailViewModel.SubActionLevel ? "task" : "inbox"
            emptyIconColor: screen.pageColor
            emptyTitle: vm.emptyTitle
            emptyMessage: vm.emptyMessage
            errorInRed: vm.errorInRed
            errorPullsToRefresh: false

            ListView {
                id: rowList
                objectName: "itemRows"
                anchors.fill: parent
                anchors.margins: 16
                anchors.bottomMargin: 0
                model: vm.rows
                spacing: 10
                clip: true
                keyNavigationEnabled: true
                activeFocusOnTab: true
                Accessible.role: Accessible.List
                Accessible.name: vm.rowsHeader
                boundsBehavior: Flickable.DragOverBounds
                // Room at the end for the floating button, which would otherwise cover the last row.
                bottomMargin: floatingButton.height + floatingButton.anchors.margins + 16
                ScrollBar.vertical: AppScrollBar {}
                onContentYChanged: vm.rows.onScroll(contentY - originY, contentHeight - height)
                onCountChanged: {
                    if (count > 0 && screen.rowsTakeFocus) {
                        screen.rowsTakeFocus = false;
                        forceActiveFocus(Qt.OtherFocusReason);
                    }
                }
                header: Label {
                    width: rowList.width
                    bottomPadding: 10
                    text: vm.rowsHeader
                    font.pixelSize: 12
                    font.bold: true
                    font.letterSpacing: 1
                    color: Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.5)
                }
                delegate: StatusListTile {
                    id: row
                    // The tile's own properties take the roles of the same name.
                    required title
                    required subtitle
                    required status
                    required progress
                    required property int index
                    required property var itemId
                    required property color accentColor
                    width: rowList.width
                    focus: ListView.isCurrentItem
                    accent: accentColor
                    canOpen: vm.rowsOpen
                    canEdit: true
                    canDelete: true
                    onClicked: {
                        if (!vm.rowsOpen)
                            return;
                        rowList.currentIndex = index;
                        vm.openItem(itemId);
                    }
                    onToggleRequested: vm.toggleComplete(itemId)
                    onEditRequested: screen.editItem(itemId)
                    onDeleteRequested: vm.deleteItem(itemId)
                }
                footer: LoadMoreFooter {
                    width: rowList.width
                    list: vm.rows
                    allShownText: vm.allShownText
                }
                PullToRefresh { flickable: rowList; onRefresh: vm.reload() }
            }
        }
    }

    AppButton {
        id: floatingButton
        objectName: "newItem"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 24
        iconName: "add"
        text: vm.newItemText
        tint: screen.pageColor
        onClicked: screen.createItem()
    }

    // Built the first time it opens: its fields and swatches would otherwise be built with
    // every page, in the frame that shows the page.
    Loader {
        id: formLoader
        active: false
        sourceComponent: ItemFormDialog {
            property double editingId: 0
            pageColor: screen.pageColor
            onSaveRequested: vm.saveForm(form, editingId)
        }
    }

    ConfirmDialog { page: vm }
}
