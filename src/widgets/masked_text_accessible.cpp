#include "widgets/masked_text_accessible.h"

#include <QtQuick/private/qquickitem_p.h>
#include <QtQuick/private/qquicktextinput_p.h>

namespace {

QAccessibleInterface* maskedTextFactory(const QString& className, QObject* object)
{
    // Asked once per class from the most derived up: answering at QQuickTextInput comes
    // before Qt Quick's own factory, which answers at QQuickItem.
    if (className != QLatin1String("QQuickTextInput"))
        return nullptr;
    auto* input = qobject_cast<QQuickTextInput*>(object);
    if (!input || !QQuickItemPrivate::get(input)->isAccessible)
        return nullptr;
    return new MaskedTextAccessible(input);
}

} // namespace

MaskedTextAccessible::MaskedTextAccessible(QQuickItem* input)
    : QAccessibleQuickItem(input)
{
}

void MaskedTextAccessible::installFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(maskedTextFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

bool MaskedTextAccessible::masks() const
{
    const auto* input = static_cast<const QQuickTextInput*>(item());
    return input->echoMode() != QQuickTextInput::Normal;
}

QString MaskedTextAccessible::shownText() const
{
    return static_cast<const QQuickTextInput*>(item())->displayText();
}

QString MaskedTextAccessible::text(QAccessible::Text kind) const
{
    if (!masks())
        return QAccessibleQuickItem::text(kind);
    switch (kind) {
    case QAccessible::Value:
        return shownText();
    case QAccessible::Name: {
        // Qt Quick drops the name of a password field; its placeholder states what it holds.
        const QString name = QAccessibleQuickItem::text(kind);
        return name.isEmpty() ? item()->property("placeholderText").toString() : name;
    }
    case QAccessible::Description: {
        // Qt Quick describes a field by its placeholder: not again when it is the name.
        const QString description = QAccessibleQuickItem::text(kind);
        return description == text(QAccessible::Name) ? QString() : description;
    }
    default:
        return QAccessibleQuickItem::text(kind);
    }
}

QString MaskedTextAccessible::text(int startOffset, int endOffset) const
{
    if (!masks())
        return QAccessibleQuickItem::text(startOffset, endOffset);
    return shownText().mid(startOffset, endOffset - startOffset);
}

// The mask has no words, sentences or lines (Qt's generic word search does not even end on
// a text without word characters): a masked text is one piece, split only into characters.
QString MaskedTextAccessible::maskPiece(int first, int last, int* startOffset, int* endOffset) const
{
    const QString shown = shownText();
    if (first < 0 || last > shown.size() || first >= last) {
        *startOffset = -1;
        *endOffset = -1;
        return QString();
    }
    *startOffset = first;
    *endOffset = last;
    return shown.mid(first, last - first);
}

QString MaskedTextAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary,
                                               int* startOffset, int* endOffset) const
{
    if (!masks())
        return QAccessibleQuickItem::textBeforeOffset(offset, boundary, startOffset, endOffset);
    if (boundary == QAccessible::CharBoundary)
        return maskPiece(offset - 1, offset, startOffset, endOffset);
    return maskPiece(0, 0, startOffset, endOffset);
}

QString MaskedTextAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundary,
                                              int* startOffset, int* endOffset) const
{
    if (!masks())
        return QAccessibleQuickItem::textAfterOffset(offset, boundary, startOffset, endOffset);
    if (boundary == QAccessible::CharBoundary)
        return maskPiece(offset + 1, offset + 2, startOffset, endOffset);
    return maskPiece(0, 0, startOffset, endOffset);
}

QString MaskedTextAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundary,
                                           int* startOffset, int* endOffset) const
{
    if (!masks())
        return QAccessibleQuickItem::textAtOffset(offset, boundary, startOffset, endOffset);
    if (boundary == QAccessible::CharBoundary)
        return maskPiece(offset, offset + 1, startOffset, endOffset);
    return maskPiece(0, characterCount(), startOffset, endOffset);
}

int MaskedTextAccessible::characterCount() const
{
    if (!masks())
        return QAccessibleQuickItem::characterCount();
    return int(shownText().size());
}
