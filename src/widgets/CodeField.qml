import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Plenora

// A labelled field for a secret (an access code, a password): the text is masked with "•",
// an optional hint stands under it. `edited` reports what the user typed, `accepted` the
// Enter key.
ColumnLayout {
    id: field

    property string label
    property alias text: input.text
    property string hint
    // False while the form is busy.
    property bool editable: true
    readonly property color textColor: Theme.onSurface

    signal edited(string text)
    signal accepted()

    function focusInput() { input.forceActiveFocus(); }

    Layout.fillWidth: true
    spacing: 6

    Label {
        text: field.label
        font.pixelSize: 13
        font.weight: Font.Medium
        color: field.textColor
        opacity: 0.8
    }
    TextField {
        id: input
        Layout.fillWidth: true
        echoMode: TextInput.Password
        passwordCharacter: "•"
        enabled: field.editable
        selectByMouse: true
        color: field.textColor
        Accessible.name: field.label
        // Qt Quick drops the accessible name of a masked field: the placeholder holds the
        // label, which names the field for screen readers (MaskedTextAccessible).
        placeholderText: field.label
        placeholderTextColor: "transparent"
        leftPadding: 14
        topPadding: 12
        bottomPadding: 12
        onTextEdited: field.edited(text)
        onAccepted: field.accepted()
        background: Rectangle {
            radius: 12
            color: Theme.isDark ? Qt.rgba(1, 1, 1, 0.05) : "white"
            border.width: input.activeFocus ? 2 : 1
            border.color: input.activeFocus ? Theme.primary
                                            : Qt.rgba(field.textColor.r, field.textColor.g, field.textColor.b, 0.2)
        }
    }
    Label {
        visible: field.hint !== ""
        Layout.leftMargin: 14
        text: field.hint
        font.pixelSize: 12
        color: field.textColor
        opacity: 0.6
    }
}
