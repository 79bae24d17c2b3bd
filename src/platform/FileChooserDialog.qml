import QtQuick.Dialogs

// The dialog QmlFileChooser opens for one request; it sets every property itself.
FileDialog {}
