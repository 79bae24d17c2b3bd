import QtQuick
import QtQuick.Controls
import Plenora

// A filled text field of the login and unlock cards: rounded, an icon in front, a label
// that floats above the text once there is text or focus, and optionally an eye button that
// shows or hides the text. The eye comes after its field in the Tab order; Enter in the
// field is the form's business (`accepted`).
TextField {
    id: field

    property string label
    property string iconName
    property string hint
    // Shows the eye button; `hidden` masks the text with "•".
    property bool revealable: false
    property bool hidden: false
    property color accent: Theme.primary
    property color fill: Theme.inputFillColor
    property color outline: Theme.outlineVariant
    property color ink: Theme.onSurface

    signal toggleHidden()

    readonly property bool labelRaised: activeFocus || length > 0 || preeditText.length > 0

    implicitHeight: 60
    leftPadding: 48
    rightPadding: revealable ? 48 : 16
    topPadding: 24
    bottomPadding: 8
    font.pixelSize: 16
    color: ink
    selectByMouse: true
    echoMode: revealable && hidden ? TextInput.Password : TextInput.Normal
    passwordCharacter: "•"
    // Qt Quick drops the accessible name of a masked field: the placeholder holds the label,
    // which names the field for screen readers while masked (MaskedTextAccessible); the
    // floating label shows it on screen, and the hint is drawn on its own.
    placeholderText: label
    placeholderTextColor: "transparent"
    Accessible.name: label

    background: Rectangle {
        radius: 12
        color: field.fill
        border.width: field.activeFocus ? 2 : 1
        border.color: field.activeFocus ? field.accent : field.outline
    }

    AppIcon {
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        name: field.iconName
        size: 22
        color: field.activeFocus ? field.accent : Qt.rgba(field.ink.r, field.ink.g, field.ink.b, 0.6)
    }

    Text {
        x: field.leftPadding
        y: field.labelRaised ? 5 : (field.height - height) / 2
        scale: field.labelRaised ? 0.75 : 1
        transformOrigin: Item.Left
        text: field.label
        font.pixelSize: 16
        color: field.activeFocus ? field.accent : Qt.rgba(field.ink.r, field.ink.g, field.ink.b, 0.6)
        Behavior on y { NumberAnimation { duration: 120 } }
        Behavior on scale { NumberAnimation { duration: 120 } }
    }

    Text {
        x: field.leftPadding
        y: field.topPadding
        width: field.width - field.leftPadding - field.rightPadding
        height: field.height - field.topPadding - field.bottomPadding
        horizontalAlignment: field.horizontalAlignment
        verticalAlignment: Text.AlignVCenter
        visible: field.activeFocus && field.length === 0 && field.preeditText.length === 0
        text: field.hint
        font: field.font
        color: Qt.rgba(field.ink.r, field.ink.g, field.ink.b, 0.4)
    }

    AbstractButton {
        id: eye
        objectName: field.objectName.length > 0 ? field.objectName + "Eye" : ""
        visible: field.revealable
        width: 40
        height: 40
        x: field.width - width - 6
        anchors.verticalCenter: parent.verticalCenter
        padding: 9
        // Reachable with Tab but not taken by a click, so a click leaves the caret in the field.
        focusPolicy: Qt.TabFocus
        Accessible.onPressAction: clicked()
        text: field.hidden ? I18n.tr.t("show_password", "Afficher le mot de passe")
                           : I18n.tr.t("hide_password", "Masquer le mot de passe")
        display: AbstractButton.IconOnly
        hoverEnabled: true
        ToolTip.text: text
        ToolTip.visible: hovered || visualFocus
        Accessible.name: text
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        onClicked: field.toggleHidden()
        contentItem: AppIcon {
            name: field.hidden ? "visibility" : "visibility_off"
            size: 22
            color: Qt.rgba(field.ink.r, field.ink.g, field.ink.b, 0.6)
        }
        background: Rectangle {
            radius: 20
            color: eye.hovered ? Qt.rgba(field.ink.r, field.ink.g, field.ink.b, 0.08) : "transparent"
            border.width: eye.visualFocus ? 2 : 0
            border.color: field.accent
        }
    }
}
