import QtQuick
import QtQuick.Controls
import Plenora

// A one-line field of the form dialogs: rounded, in the theme's colours, with an optional
// icon in front and an error line under it, for which the field makes room. Its label is its accessible name; Enter and
// Return emit `accepted` (the dialog submits).
TextField {
    id: field

    property string label
    property string iconName
    property string errorText
    property color accent: Theme.primary

    readonly property real boxHeight: 48
    readonly property real errorRoom: errorText !== "" ? errorLine.implicitHeight + 4 : 0

    implicitHeight: boxHeight + errorRoom
    bottomInset: errorRoom
    bottomPadding: topPadding + errorRoom
    leftPadding: iconName !== "" ? 44 : 14
    rightPadding: 14
    font.pixelSize: 15
    color: Theme.onSurface
    selectByMouse: true
    placeholderTextColor: Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.4)
    Accessible.name: label
    Accessible.description: errorText

    background: Rectangle {
        radius: 12
        color: Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, Theme.isDark ? 0.06 : 0.03)
        border.width: field.activeFocus || field.errorText !== "" ? 2 : 1
        border.color: field.errorText !== "" ? Theme.danger
                     : field.activeFocus ? field.accent
                     : Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.15)
    }

    AppIcon {
        visible: field.iconName !== ""
        x: 12
        y: (field.boxHeight - height) / 2
        name: field.iconName
        size: 20
        color: field.activeFocus ? field.accent : Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.5)
    }

    Label {
        id: errorLine
        objectName: "fieldError"
        visible: field.errorText !== ""
        y: field.boxHeight + 4
        x: 4
        width: field.width - 8
        wrapMode: Text.Wrap
        text: field.errorText
        font.pixelSize: 12
        color: Theme.danger
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
    }
}
