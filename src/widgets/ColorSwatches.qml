import QtQuick
import QtQuick.Controls
import Plenora

// A palette as square swatches in rows. The swatch of the selected colour has a border, a
// glow and a white check mark; a colour outside the palette marks none. Each swatch is a
// button (Tab, Space, Enter) named by its colour.
Flow {
    id: swatches

    property var colors: []
    property color selected
    property color markColor: "white"
    property real swatchSize: 40
    signal picked(color picked)

    spacing: 10

    Repeater {
        model: swatches.colors
        delegate: AbstractButton {
            id: swatch
            required property var modelData
            required property int index
            readonly property bool current: Qt.colorEqual(modelData, swatches.selected)
            objectName: "swatch" + index
            implicitWidth: swatches.swatchSize
            implicitHeight: swatches.swatchSize
            focusPolicy: Qt.StrongFocus
            checkable: false
            text: "Couleur " + String(modelData).toUpperCase()
            Accessible.name: text
            Accessible.role: Accessible.RadioButton
            Accessible.checked: current
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            onClicked: swatches.picked(modelData)

            background: Item {
                Rectangle {
                    // The glow of the selected swatch.
                    anchors.centerIn: parent
                    width: parent.width + 8
                    height: parent.height + 8
                    radius: 12
                    color: swatch.modelData
                    opacity: swatch.current ? 0.35 : 0
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 10
                    color: swatch.modelData
                    border.width: swatch.current ? 3 : (swatch.visualFocus ? 2 : 0)
                    border.color: swatch.current ? swatches.markColor : Theme.onSurface
                }
            }
            contentItem: Item {
                AppIcon {
                    anchors.centerIn: parent
                    visible: swatch.current
                    name: "check"
                    color: "white"
                    size: 20
                }
            }
        }
    }
}
