import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Plenora

// The dialog of an action, a sub-action or a task: name, description, (for a task) the due
// date, and the colour. The confirm button does nothing while the name is blank.
FormDialog {
    id: dialog

    readonly property alias form: form
    property color pageColor: Theme.primary
    signal saveRequested()

    objectName: "itemFormDialog"
    contentWidth: 400
    iconName: form.isEditing ? "edit" : (form.isTask ? "add_task" : "add")
    accent: form.isTask ? dialog.pageColor : form.color
    confirmColor: form.color
    title: form.title
    confirmText: form.confirmText
    onOpened: nameField.forceActiveFocus()
    onSubmitted: {
        if (!form.canSubmit)
            return;
        dialog.saveRequested();
        dialog.close();
    }

    ItemFormViewModel { id: form }

    FieldLabel { text: form.nameLabel }
    FormTextField {
        id: nameField
        objectName: "itemName"
        Layout.fillWidth: true
        label: form.nameLabel.replace(" *", "")
        placeholderText: form.nameHint
        accent: dialog.accent
        text: form.name
        onTextEdited: form.name = text
        onAccepted: dialog.submit()
    }

    FieldLabel { text: "Description (optionnel)" }
    FormTextArea {
        objectName: "itemDescription"
        Layout.fillWidth: true
        label: "Description"
        lines: 2
        accent: dialog.accent
        text: form.description
        onTextChanged: form.description = text
    }

    DateField {
        objectName: "itemDueDate"
        visible: form.isTask
        Layout.fillWidth: true
        caption: "Date d'exécution"
        dateText: form.dueDateText
        accent: dialog.pageColor
        onClicked: picker.open()
    }

    FieldLabel { text: "Couleur" }
    ColorSwatches {
        objectName: "itemColors"
        Layout.fillWidth: true
        colors: form.palette
        selected: form.color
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
            selectedDate: form.dueDate
            minimumDate: form.pickerMinimum
            today: form.pickerMinimum
            maximumDate: form.pickerMaximum
            onPicked: (date) => form.pickDueDate(date)
        }
    }
}
