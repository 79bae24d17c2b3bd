import QtQuick
import Plenora

// A line of breadcrumbs that scrolls sideways when too long. The last crumb is
// highlighted; the earlier ones are faint; separators are fainter still. Not pressable.
Flickable {
    id: crumbs

    property var model: []
    property color textColor: Theme.onSurface
    property color accent: Theme.primary
    property int pixelSize: 11
    // The top bar draws the last crumb on a tinted pill; the page frame only colours it.
    property bool pill: true
    property real separatorOpacity: 0.2
    property real separatorSpacing: 4

    implicitHeight: row.implicitHeight
    contentWidth: row.implicitWidth
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds
    interactive: contentWidth > width
    clip: true
    Accessible.role: Accessible.StaticText
    Accessible.name: model.join(" / ")

    Row {
        id: row
        spacing: crumbs.separatorSpacing
        Repeater {
            model: crumbs.model
            delegate: Row {
                id: crumb
                required property string modelData
                required property int index
                readonly property bool last: index === crumbs.model.length - 1
                spacing: crumbs.separatorSpacing

                Text {
                    visible: crumb.index > 0
                    anchors.verticalCenter: parent.verticalCenter
                    text: "/"
                    font.pixelSize: crumbs.pixelSize
                    color: crumbs.textColor
                    opacity: crumbs.separatorOpacity
                }
                Rectangle {
                    readonly property bool onPill: crumb.last && crumbs.pill
                    anchors.verticalCenter: parent.verticalCenter
                    implicitWidth: crumbText.implicitWidth + (onPill ? 12 : 0)
                    implicitHeight: crumbText.implicitHeight + (onPill ? 4 : 0)
                    radius: 4
                    color: onPill ? Qt.rgba(crumbs.accent.r, crumbs.accent.g, crumbs.accent.b, 0.1) : "transparent"
                    Text {
                        id: crumbText
                        anchors.centerIn: parent
                        text: crumb.modelData
                        maximumLineCount: 1
                        font.pixelSize: crumbs.pixelSize
                        font.weight: crumb.last ? (crumbs.pill ? Font.Medium : Font.DemiBold) : Font.Normal
                        color: crumb.last ? crumbs.accent : crumbs.textColor
                        opacity: crumb.last ? 1 : 0.5
                    }
                }
            }
        }
    }
}
