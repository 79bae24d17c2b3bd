import QtQuick
import QtQuick.Controls
import Plenora

// A text of several lines in the form dialogs, in the theme's colours, `lines` high. Tab
// moves on to the next field instead of typing a tab.
TextArea {
    id: area

    property string label
    property int lines: 2
    property color accent: Theme.primary

    implicitHeight: Math.max(lines * 21 + topPadding + bottomPadding, contentHeight + topPadding + bottomPadding)
    leftPadding: 14
    rightPadding: 14
    topPadding: 12
    bottomPadding: 12
    font.pixelSize: 15
    color: Theme.onSurface
    wrapMode: TextEdit.Wrap
    selectByMouse: true
    placeholderTextColor: Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.4)
    Accessible.name: label
    KeyNavigation.priority: KeyNavigation.BeforeItem
    Keys.onTabPressed: (event) => { nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason); event.accepted = true; }
    Keys.onBacktabPressed: (event) => { nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason); event.accepted = true; }

    background: Rectangle {
        radius: 12
        color: Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, Theme.isDark ? 0.06 : 0.03)
        border.width: area.activeFocus ? 2 : 1
        border.color: area.activeFocus ? area.accent : Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.15)
    }
}
