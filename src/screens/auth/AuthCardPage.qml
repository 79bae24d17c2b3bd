import QtQuick
import QtQuick.Controls
import Plenora

// The frame of the sign-in and unlock pages: the diagonal gradient, and centred over it the
// logo, a title and a line of text above a rounded card. The page's form goes into the card
// (the default property), under an optional header band; items after the card go in `below`.
// A focus scope: when the page stack hands the page the keyboard, the field the form chose
// keeps it.
FocusScope {
    id: frame

    // Surfaces that carry white text (background, filled tab, header, button).
    readonly property color fill: Theme.strongFill

    property string logoIcon
    property string title
    property string subtitle
    property real subtitleOpacity: 0.9
    // Drawn at the top of the card, following its rounded corners.
    property Component cardHeader: null
    property real formSpacing: 16
    property string cardName
    // Moves the card sideways (the shake of a wrong code).
    property real cardShift: 0
    default property alias formContent: form.data
    property alias below: trailer.data

    DiagonalGradient {
        anchors.fill: parent
        first: frame.fill
        middle: Qt.rgba(frame.fill.r, frame.fill.g, frame.fill.b, 0.8)
        last: Theme.secondary
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, content.implicitHeight + 48)
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: AppScrollBar {}

        Column {
            id: content
            width: Math.min(450, scroller.width - 48)
            anchors.horizontalCenter: parent.horizontalCenter
            y: Math.max(24, (scroller.contentHeight - implicitHeight) / 2)

            LogoBox {
                width: 100
                height: 100
                radius: 25
                anchors.horizontalCenter: parent.horizontalCenter
                fallbackIcon: frame.logoIcon
                fallbackSize: 50
                fallbackColor: Theme.primary
            }
            Item { width: 1; height: 24 }
            ShadowText {
                anchors.horizontalCenter: parent.horizontalCenter
                text: frame.title
                font.pixelSize: 32
                font.bold: true
            }
            Item { width: 1; height: 8 }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: frame.subtitle
                color: "white"
                opacity: frame.subtitleOpacity
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                font.pixelSize: 14
            }
            Item { width: 1; height: 40 }

            Item {
                objectName: frame.cardName
                width: parent.width
                height: card.implicitHeight
                transform: Translate { x: frame.cardShift }

                SoftShadow {
                    anchors.fill: parent
                    radius: 24
                    spread: 16
                    offsetY: 8
                    strength: 0.22
                }
                Rectangle {
                    id: card
                    anchors.fill: parent
                    implicitHeight: header.height + form.implicitHeight + 56
                    radius: 24
                    color: Theme.surface

                    Loader {
                        id: header
                        width: parent.width
                        height: item ? item.implicitHeight : 0
                        sourceComponent: frame.cardHeader
                    }
                    Column {
                        id: form
                        x: 28
                        y: header.height + 28
                        width: parent.width - 56
                        spacing: frame.formSpacing
                    }
                }
            }

            Column {
                id: trailer
                width: parent.width
            }
        }
    }
}
