import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Plenora

// The placeholder page shown while a page waits for its first data: two header bars, then
// five list cards or four grid cards, each with its own sweeping band.
Flickable {
    id: root

    property int kind: SkeletonType.List
    property bool dark: Theme.isDark
    readonly property int cardCount: kind === SkeletonType.Grid ? 4 : 5

    contentHeight: column.implicitHeight + 32
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: AppScrollBar {}
    Accessible.role: Accessible.Pane
    Accessible.name: "Chargement"

    ColumnLayout {
        id: column
        x: 16
        y: 16
        width: root.width - 32
        spacing: 12

        SkeletonBar { dark: root.dark; implicitHeight: 28; Layout.preferredWidth: 180 }
        SkeletonBar { dark: root.dark; implicitHeight: 16; Layout.preferredWidth: 120; Layout.bottomMargin: 12 }

        Repeater {
            model: root.cardCount
            delegate: root.kind === SkeletonType.Grid ? gridCard : listCard
        }
    }

    Component {
        id: listCard
        SkeletonCard {
            objectName: "skeletonCard"
            dark: root.dark
            Layout.fillWidth: true
            RowLayout {
                width: parent.width
                spacing: 16
                SkeletonCircle { dark: root.dark; diameter: 44 }
                ColumnLayout {
                    spacing: 8
                    SkeletonBar { dark: root.dark; implicitHeight: 16; Layout.preferredWidth: 140 }
                    SkeletonBar { dark: root.dark; implicitHeight: 12; Layout.preferredWidth: 100 }
                }
                Item { Layout.fillWidth: true }
                ColumnLayout {
                    spacing: 8
                    SkeletonBar { dark: root.dark; implicitHeight: 20; Layout.preferredWidth: 50; Layout.alignment: Qt.AlignRight }
                    SkeletonBar { dark: root.dark; implicitHeight: 8; Layout.preferredWidth: 80; Layout.alignment: Qt.AlignRight }
                }
            }
        }
    }

    Component {
        id: gridCard
        SkeletonCard {
            objectName: "skeletonCard"
            dark: root.dark
            Layout.fillWidth: true
            ColumnLayout {
                width: parent.width
                spacing: 12
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12
                    SkeletonCircle { dark: root.dark; diameter: 40 }
                    SkeletonBar { dark: root.dark; implicitHeight: 18; Layout.fillWidth: true }
                }
                SkeletonBar { dark: root.dark; implicitHeight: 14; Layout.fillWidth: true }
                SkeletonBar { dark: root.dark; implicitHeight: 14; Layout.preferredWidth: 160 }
                RowLayout {
                    Layout.fillWidth: true
                    SkeletonBar { dark: root.dark; implicitHeight: 24; Layout.preferredWidth: 60 }
                    Item { Layout.fillWidth: true }
                    SkeletonBar { dark: root.dark; implicitHeight: 8; Layout.preferredWidth: 80 }
                }
            }
        }
    }
}
