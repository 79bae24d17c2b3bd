#pragma once

#include "platform/file_chooser.h"

#include <QList>
#include <QObject>

// A file chooser for tests: answers every request later with the next scripted answer
// (nothing, as if dismissed, once the script is used up) and records the requests.
class ScriptedFileChooser : public FileChooser {
public:
    struct Request {
        bool save = false;
        QString filterName;
        QStringList extensions;
        QString suggestedName;
    };

    void addAnswer(std::optional<QString> path) { m_answers.append(std::move(path)); }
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
        std::optional<QString> path = m_answers.isEmpty() ? std::nullopt : m_answers.takeFirst();
        QMetaObject::invokeMethod(
            &m_completions, [done = std::move(done), path = std::move(path)] { done(path); }, Qt::QueuedConnection);
    }

    QList<std::optional<QString>> m_answers;
    QList<Request> m_requests;
    QObject m_completions;
};
