import QtQuick
import QtQuick.Controls
import Plenora

// The compact language chooser of the language dialog; empty and zero-sized while the
// database settings record is not there.
Item {
    id: root

    implicitWidth: selector.available ? box.implicitWidth : 0
    implicitHeight: selector.available ? box.implicitHeight : 0
    visible: selector.available

    LanguageSelectorViewModel {
        id: selector
        objectName: "languageSelectorModel"
    }

    Rectangle {
        id: box
        anchors.fill: parent
        implicitWidth: 260
        implicitHeight: combo.implicitHeight + 8
        radius: 12
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.15)

        AppComboBox {
            id: combo
            objectName: "languageCombo"
            anchors.fill: parent
            anchors.margins: 4
            flat: true
            model: selector.itemTexts
            currentIndex: selector.currentIndex
            displayText: selector.displayText
            Accessible.name: I18n.tr.t("language", "Langue")
            onActivated: (index) => selector.choose(index)
        }
    }
}
