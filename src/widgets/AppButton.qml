import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Plenora

// The application's push button in three looks: filled, outlined and plain text, with an
// optional leading icon. Enter and Return activate it like Space.
Button {
    id: control

    enum Look { Filled, Outlined, Plain }

    property int look: AppButton.Filled
    // Filled buttons carry white content on the appearance's primary colour; the other
    // looks draw in the scheme's primary role, which stays legible on dark surfaces.
    property color tint: look === AppButton.Filled ? Theme.filledButtonColor : Theme.primary
    property string iconName
    property bool busy: false

    // What the button stands on; the text of the other looks keeps 4.5:1 against it.
    property color backdrop: Theme.surface

    // The tint is kept as a hue: a filled button darkens it until its white text reads at
    // 4.5:1 (an amber or orange fill would not), the other looks darken their text.
    readonly property color fill: Theme.withContrast(tint, "white")
    readonly property color foreground: look === AppButton.Filled ? "white" : Theme.withContrast(tint, backdrop)

    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    leftPadding: look === AppButton.Plain ? 12 : 20
    rightPadding: leftPadding
    topPadding: 10
    bottomPadding: 10
    font.weight: Font.DemiBold
    Accessible.name: text
    // A screen reader or switch access presses through here, not with keys.
    Accessible.onPressAction: if (enabled) clicked()
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()

    contentItem: RowLayout {
        spacing: 8
        AppIcon {
            visible: control.iconName !== "" && !control.busy
            name: control.iconName
            size: 18
            color: control.foreground
        }
        Label {
            visible: !control.busy
            text: control.text
            font: control.font
            color: control.foreground
            elide: Text.ElideRight
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
        }
        Spinner {
            visible: control.busy
            implicitWidth: 20
            implicitHeight: 20
            strokeWidth: 2
            color: control.foreground
            Layout.alignment: Qt.AlignHCenter
        }
    }

    background: Rectangle {
        implicitHeight: 40
        radius: 12
        opacity: control.enabled ? 1 : 0.5
        color: {
            if (control.look === AppButton.Filled)
                return control.down ? Qt.darker(control.fill, 1.15) : control.fill;
            if (control.down || control.hovered)
                return Qt.rgba(control.tint.r, control.tint.g, control.tint.b, 0.1);
            return "transparent";
        }
        border.width: control.look === AppButton.Outlined ? 1 : (control.visualFocus ? 2 : 0)
        border.color: control.visualFocus ? Theme.onSurface : control.tint
    }
}
