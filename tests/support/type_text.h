#pragma once

#include <QString>
#include <QTest>
#include <QWindow>

// Types `text` into the window's focused item, one key click per character, as a keyboard
// would (Qt Test only offers this for widgets).
inline void typeText(QWindow* window, const QString& text)
{
    for (const QChar character : text) {
        const QChar upper = character.toUpper();
        const Qt::Key key = upper.unicode() < 0x80 ? Qt::Key(upper.unicode()) : Qt::Key_unknown;
        const Qt::KeyboardModifiers modifiers = character.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
        QTest::sendKeyEvent(QTest::Click, window, key, QString(character), modifiers);
    }
}
