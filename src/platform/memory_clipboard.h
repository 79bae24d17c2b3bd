#pragma once

#include "platform/clipboard.h"

// A clipboard held in memory, for tests.
class MemoryClipboard : public Clipboard {
public:
    void setText(const QString& text) override { m_text = text; }
    QString text() const override { return m_text; }

private:
    QString m_text;
};
