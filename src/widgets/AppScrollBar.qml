import QtQuick
import QtQuick.Controls

// The scroll bar of the application's lists and pages, named for a screen reader.
ScrollBar {
    Accessible.name: "Défilement"
}
