#pragma once

#include "platform/file_chooser.h"

#include <QList>
#include <QObject>

// A file chooser for tests: records the requests and answers each later with nothing, as if
// the user dismissed the dialog.
class ScriptedFileChooser : public FileChooser {
public:
    struct Request {
        bool save = false;
        QString filterName;
        QStringList extensions;
        QString suggestedName;
    };

    const QList<Request>& requests() const { return m_requests; }

    void chooseOpenFile(const QString& filterName, const QStringList& extensions, Callback done) override
    {
        answer({false, filterName, extensions, {}}, std::move(done));
    }

    void chooseSaveFile(const QString& filterName, const QStringList& extensions, const QString& suggestedName,
                        Callback done) override
    {
        answer({true, filterName, extensions, suggestedName}, std::move(done));
    }

private:
    void answer(Request request, Callback done)
    {
        m_requests.append(std::move(request));
        QMetaObject::invokeMethod(
            &m_completions, [done = std::move(done)] { done(std::nullopt); }, Qt::QueuedConnection);
    }

    QList<Request> m_requests;
    QObject m_completions;
};
