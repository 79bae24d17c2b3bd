#pragma once

#include <QString>

// The system clipboard, as far as the application uses it: plain text.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void setText(const QString& text) = 0;
    virtual QString text() const = 0;
};
