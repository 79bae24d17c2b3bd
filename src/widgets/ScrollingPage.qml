import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Plenora

// A page of cards under a header: the page background, and over it one scrolling column
// with a back button (when the page is pushed over the shell, which then lacks its bars),
// the title, a line of description and then `body`, the page's own content.
Page {
    id: frame

    property bool showBackButton: false
    property string description
    property int titleSize: 28
    // Between the rows of the column; the body usually keeps the same.
    property real rowSpacing: 12
    property Component body

    // The content is there (the stack brings the page in once it is).
    readonly property bool built: contentLoader.status !== Loader.Loading

    Accessible.name: title
    background: Rectangle { color: Theme.pageBackground }

    // The content is built over several frames, so opening the page never stalls one.
    Loader {
        id: contentLoader
        anchors.fill: parent
        asynchronous: true
        sourceComponent: Component {
            Flickable {
                id: scroller
                contentHeight: column.implicitHeight + 48
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                ScrollBar.vertical: AppScrollBar {}

                ColumnLayout {
                    id: column
                    x: 24
                    y: 24
                    width: scroller.width - 48
                    spacing: frame.rowSpacing

                    RowLayout {
                        spacing: 16
                        BackButton {
                            visible: frame.showBackButton
                        }
                        Label {
                            Layout.fillWidth: true
                            text: frame.title
                            font.pixelSize: frame.titleSize
                            font.bold: true
                            color: Theme.onSurface
                            wrapMode: Text.WordWrap
                        }
                    }
                    Label {
                        Layout.fillWidth: true
                        text: frame.description
                        font.pixelSize: 15
                        color: Theme.onSurface
                        opacity: 0.6
                        wrapMode: Text.WordWrap
                    }
                    Loader {
                        Layout.fillWidth: true
                        sourceComponent: frame.body
                    }
                }
            }
        }
    }
}
