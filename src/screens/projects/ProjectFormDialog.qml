import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Plenora

// The project form: name, type, description, estimated end date and colour. It sends
// nothing itself: `accepted` tells the page that opened it to save `form`.
FormDialog {
    id: dialog

    readonly property alias form: form
    signal saveRequested()

    objectName: "projectFormDialog"
    contentWidth: 452
    iconName: form.isEditing ? "edit" : "add"
    accent: form.color
    title: form.isEditing ? "Modifier le projet" : "Nouveau projet"
    subtitle: form.isEditing ? "Modifiez les informations du projet" : "Créez un nouveau projet avec des actions"
    showCloseButton: true
    confirmText: form.isEditing ? "Enregistrer" : "Créer"
    confirmIcon: form.isEditing ? "save" : "add"
    onOpened: nameField.forceActiveFocus()
    onSubmitted: {
        if (!form.submit())
            return;
        dialog.saveRequested();
        dialog.close();
    }

    ProjectFormViewModel { id: form }

    FieldLabel { text: "Nom du projet *" }
    FormTextField {
        id: nameField
        objectName: "projectName"
        Layout.fillWidth: true
        label: "Nom du projet"
        iconName: "folder"
        placeholderText: "Ex: Refonte du site web"
        accent: form.color
        errorText: form.nameError
        text: form.name
        onTextEdited: form.name = text
        onAccepted: dialog.submit()
    }

    FieldLabel { text: "Type de projet" }
    AppComboBox {
        id: typeBox
        objectName: "projectType"
        Layout.fillWidth: true
        leftPadding: 44
        model: form.typeOptions
        textRole: "label"
        currentIndex: form.typeIndex
        Accessible.name: "Type de projet : " + displayText
        onActivated: (index) => form.typeIndex = index
        AppIcon {
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            name: "category"
            size: 20
            color: Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.5)
        }
    }

    FieldLabel { text: "Description (optionnel)" }
    FormTextArea {
        objectName: "projectDescription"
        Layout.fillWidth: true
        label: "Description"
        lines: 3
        leftPadding: 44
        placeholderText: "Décrivez brièvement le projet..."
        accent: form.color
        text: form.description
        onTextChanged: form.description = text
        AppIcon {
            x: 12
            y: 12
            name: "description"
            size: 20
            color: Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.5)
        }
    }

    FieldLabel { text: "Date estimée de fin" }
    DateField {
        objectName: "projectEndDate"
        Layout.fillWidth: true
        caption: ""
        Accessible.name: "Date estimée de fin : " + (form.hasEndDate ? form.endDateText : "Sélectionner une date")
        dateText: form.endDateText
        hint: "Sélectionner une date"
        accent: form.color
        onClicked: picker.open()
    }

    FieldLabel { text: "Couleur du projet" }
    ColorSwatches {
        objectName: "projectColors"
        Layout.fillWidth: true
        colors: form.palette
        selected: form.color
        markColor: Theme.onSurface
        onPicked: (picked) => form.color = picked
    }

    // Built the first time it opens: the picker's month grid would slow every page that
    // holds this form.
    Loader {
        id: picker
        function open() {
            active = true;
            item.open();
        }
        visible: false
        active: false
        sourceComponent: DatePicker {
            selectedDate: form.pickerDate
            minimumDate: form.pickerMinimum
            today: form.pickerMinimum
            maximumDate: form.pickerMaximum
            onPicked: (date) => form.pickEndDate(date)
        }
    }
}
