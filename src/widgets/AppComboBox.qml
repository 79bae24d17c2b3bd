import QtQuick
import QtQuick.Controls
import Plenora

// A drop-down list in the theme's colours.
ComboBox {
    id: control

    property color textColor: Theme.onSurface

    focusPolicy: Qt.StrongFocus
    leftPadding: 12
    rightPadding: 36
    font.pixelSize: 14
    // Enter and Return open the list like Space; with the list open they take the
    // highlighted entry. The release of the key that opened the list must not close it.
    property bool openedByKey: false
    Keys.onPressed: (event) => {
        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && !popup.visible) {
            popup.open();
            openedByKey = true;
            event.accepted = true;
        }
    }
    Keys.onReleased: (event) => {
        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && openedByKey) {
            openedByKey = false;
            event.accepted = true;
        }
    }

    contentItem: Label {
        text: control.displayText
        font: control.font
        color: control.textColor
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    indicator: AppIcon {
        x: control.width - width - 10
        y: (control.height - height) / 2
        name: "expand_more"
        color: control.textColor
        size: 20
        opacity: 0.7
    }
    background: Rectangle {
        implicitWidth: 140
        implicitHeight: 40
        radius: 10
        color: control.flat ? "transparent" : Qt.rgba(control.textColor.r, control.textColor.g, control.textColor.b, 0.05)
        border.width: control.visualFocus ? 2 : (control.flat ? 0 : 1)
        border.color: control.visualFocus ? Theme.primary
                                          : Qt.rgba(control.textColor.r, control.textColor.g, control.textColor.b, 0.15)
    }
    delegate: ItemDelegate {
        id: option
        required property var modelData
        required property int index
        width: control.width
        highlighted: control.highlightedIndex === index
        Accessible.onPressAction: clicked()
        // A list of plain texts shows each text; a list of records shows its `textRole` member.
        text: control.textRole.length > 0 ? modelData[control.textRole] : modelData
        contentItem: Label {
            text: option.text
            font.pixelSize: 14
            font.weight: control.currentIndex === option.index ? Font.DemiBold : Font.Normal
            color: control.currentIndex === option.index ? Theme.primary : control.textColor
            elide: Text.ElideRight
        }
        background: Rectangle {
            color: option.highlighted ? Qt.rgba(control.textColor.r, control.textColor.g, control.textColor.b, 0.08)
                                      : "transparent"
        }
    }
    popup: Popup {
        y: control.height + 4
        width: control.width
        implicitHeight: Math.min(contentItem.implicitHeight + 12, 360)
        padding: 6
        contentItem: ListView {
            clip: true
            implicitHeight: contentHeight
            model: control.popup.visible ? control.delegateModel : null
            currentIndex: control.highlightedIndex
            ScrollIndicator.vertical: ScrollIndicator {}
        }
        background: Rectangle {
            radius: 10
            color: Theme.popupSurface
            border.width: 1
            border.color: Qt.rgba(control.textColor.r, control.textColor.g, control.textColor.b, 0.12)
        }
    }
}
