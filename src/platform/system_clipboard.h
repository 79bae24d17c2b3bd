#pragma once

#include "platform/clipboard.h"

// The clipboard of the window system (needs a QGuiApplication).
class SystemClipboard : public Clipboard {
public:
    void setText(const QString& text) override;
    QString text() const override;
};
