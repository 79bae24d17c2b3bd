#pragma once

#include <QtQuick/private/qaccessiblequickitem_p.h>

// What assistive technology reads of a Qt Quick text input. Qt Quick 6.4 hands out the
// typed text of a field whatever its echo mode, so a screen reader (or any program on the
// accessibility bus) could read a password in clear; it also gives a password field no name.
// While the input masks its text, this interface offers only what the screen shows (the
// mask characters), takes the field's name from its placeholder text when the name is
// hidden, and keeps everything else (role, states, geometry, children, actions) as Qt Quick
// has it. An input shown in clear behaves exactly as Qt Quick's own.
class MaskedTextAccessible : public QAccessibleQuickItem {
public:
    explicit MaskedTextAccessible(QQuickItem* input);

    // Makes every accessible text input of the process use this interface; idempotent.
    static void installFactory();

    QString text(QAccessible::Text kind) const override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                             int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                            int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;

private:
    bool masks() const;
    QString shownText() const;
    // The shown text from `first` to `last`, or nothing (offsets -1) when out of it.
    QString maskPiece(int first, int last, int* startOffset, int* endOffset) const;
};
