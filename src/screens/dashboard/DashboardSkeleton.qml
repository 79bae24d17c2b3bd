import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Plenora

// The home page's placeholder while it loads: the title bar, two statistic cards, the
// calendar beside a narrower column, and the execution levels.
Flickable {
    id: root

    property bool dark: Theme.isDark

    contentHeight: column.implicitHeight + 32
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    Accessible.role: Accessible.Pane
    Accessible.name: "Chargement"

    // A placeholder card of a fixed height: an avatar and two bars at its top, and for a
    // tall card a full-width bar at its bottom.
    component PlaceholderCard: SkeletonCard {
        id: card
        property real cardHeight: 80
        objectName: "skeletonCard"
        dark: root.dark
        Layout.fillWidth: true
        implicitHeight: cardHeight
        RowLayout {
            width: parent.width
            spacing: 12
            SkeletonCircle { dark: root.dark; diameter: 32 }
            ColumnLayout {
                spacing: 6
                SkeletonBar { dark: root.dark; implicitHeight: 14; Layout.preferredWidth: 120 }
                SkeletonBar { dark: root.dark; implicitHeight: 10; Layout.preferredWidth: 80 }
            }
        }
        SkeletonBar {
            visible: card.cardHeight > 100
            dark: root.dark
            y: card.cardHeight - 2 * card.padding - height
            width: parent.width
            implicitHeight: 8
        }
    }

    component SectionHeader: RowLayout {
        property real barWidth: 120
        spacing: 10
        SkeletonCircle { dark: root.dark; diameter: 24 }
        SkeletonBar { dark: root.dark; implicitHeight: 20; Layout.preferredWidth: parent.barWidth }
    }

    ColumnLayout {
        id: column
        x: 16
        y: 16
        width: root.width - 32
        spacing: 16

        SkeletonBar { dark: root.dark; implicitHeight: 32; Layout.preferredWidth: 200 }
        RowLayout {
            Layout.fillWidth: true
            spacing: 16
            PlaceholderCard { cardHeight: 120; Layout.preferredWidth: 1 }
            PlaceholderCard { cardHeight: 120; Layout.preferredWidth: 1 }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 16
            ColumnLayout {
                Layout.fillWidth: true
                Layout.preferredWidth: 3
                Layout.alignment: Qt.AlignTop
                spacing: 12
                SectionHeader { barWidth: 120 }
                PlaceholderCard { cardHeight: 80 }
                PlaceholderCard { cardHeight: 80 }
                PlaceholderCard { cardHeight: 80 }
            }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.preferredWidth: 2
                Layout.alignment: Qt.AlignTop
                spacing: 12
                SectionHeader { barWidth: 140 }
                PlaceholderCard { cardHeight: 70 }
                PlaceholderCard { cardHeight: 70 }
            }
        }
        SectionHeader { barWidth: 160 }
        PlaceholderCard { cardHeight: 100 }
    }
}
