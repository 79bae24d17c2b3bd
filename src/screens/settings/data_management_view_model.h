#pragma once

#include "services/data_backup.h"

#include <QColor>
#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

class Clipboard;
class TranslationLookup;

// The backup page ("Mes données"): the store's row counts, the export and the import with
// their outcome, the path of the last exported file and the construction notice. The work
// itself runs on the database thread; meanwhile the page is busy and starts nothing else.
class DataManagementViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // The page shows its counts from the start (0 until read): the scaffold never shows its
    // placeholder. `countsRead` says when the first counts are in.
    Q_PROPERTY(bool loading READ loading CONSTANT)
    Q_PROPERTY(bool countsRead READ countsRead NOTIFY statisticsChanged)
    Q_PROPERTY(QString error READ error CONSTANT)
    Q_PROPERTY(bool empty READ empty CONSTANT)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(qint64 projectCount READ projectCount NOTIFY statisticsChanged)
    Q_PROPERTY(qint64 sectionCount READ sectionCount NOTIFY statisticsChanged)
    Q_PROPERTY(qint64 taskCount READ taskCount NOTIFY statisticsChanged)
    Q_PROPERTY(qint64 subtaskCount READ subtaskCount NOTIFY statisticsChanged)
    // The outcome of the last export or import; "" for none.
    Q_PROPERTY(QString message READ message NOTIFY outcomeChanged)
    Q_PROPERTY(bool messageIsError READ messageIsError NOTIFY outcomeChanged)
    // The file the last export wrote; "" for none.
    Q_PROPERTY(QString savedPath READ savedPath NOTIFY outcomeChanged)
    // The construction notice covers the page until the user chooses to go on.
    Q_PROPERTY(bool noticeShown READ noticeShown NOTIFY noticeShownChanged)
    // The question asked before an import (the shape ConfirmDialog reads).
    Q_PROPERTY(bool confirming READ confirming NOTIFY confirmationChanged)
    Q_PROPERTY(QString confirmTitle READ confirmTitle NOTIFY confirmationChanged)
    Q_PROPERTY(QString confirmMessage READ confirmMessage NOTIFY confirmationChanged)
    Q_PROPERTY(QString confirmText READ confirmText NOTIFY confirmationChanged)
    Q_PROPERTY(QString cancelText READ cancelText NOTIFY confirmationChanged)
    Q_PROPERTY(QColor confirmColor READ confirmColor CONSTANT)

public:
    struct Services {
        DataBackup* backup = nullptr;
        // The texts of the outcomes and of the question; French without it.
        TranslationLookup* translations = nullptr;
        Clipboard* clipboard = nullptr;
    };

    explicit DataManagementViewModel(QObject* parent = nullptr);
    explicit DataManagementViewModel(Services services, QObject* parent = nullptr);

    void setServices(Services services);

    bool loading() const { return false; }
    bool countsRead() const { return m_statisticsRead; }
    QString error() const { return {}; }
    bool empty() const { return false; }
    bool busy() const { return m_busy; }
    qint64 projectCount() const { return m_statistics.value(QStringLiteral("projects")); }
    qint64 sectionCount() const { return m_statistics.value(QStringLiteral("sections")); }
    qint64 taskCount() const { return m_statistics.value(QStringLiteral("tasks")); }
    qint64 subtaskCount() const { return m_statistics.value(QStringLiteral("subtasks")); }
    QString message() const { return m_message; }
    bool messageIsError() const { return m_message.contains(QStringLiteral("Erreur")); }
    // The path of the last export, under a message that is not an error: a failed import's
    // card says nothing of a file.
    QString savedPath() const { return messageIsError() ? QString() : m_savedPath; }
    bool noticeShown() const { return m_noticeShown; }
    bool confirming() const { return m_confirming; }
    QString confirmTitle() const;
    QString confirmMessage() const;
    QString confirmText() const;
    QString cancelText() const;
    static QColor confirmColor();

    // Lifts the construction notice for the rest of the visit.
    Q_INVOKABLE void continueVisit();
    Q_INVOKABLE void exportData();
    // Asks first; the import starts only on a "yes".
    Q_INVOKABLE void importData();
    // The answer of the question; closing it any other way is a "no".
    Q_INVOKABLE void answerConfirmation(bool confirmed);
    // Puts the saved path on the clipboard and asks the page to say so.
    Q_INVOKABLE void copySavedPath();

    void classBegin() override;
    // Reads the counts once QML has built the page.
    void componentComplete() override;
    // For a page built without QML (tests): starts as QML would at completion.
    void start() { componentComplete(); }

signals:
    void statisticsChanged();
    void busyChanged();
    void outcomeChanged();
    void noticeShownChanged();
    void confirmationChanged();
    void messageRequested(const QString& text);

private:
    QString t(const char* key, const QString& fallback) const;
    void loadStatistics();
    void setBusy(bool busy);
    void setOutcome(const QString& message, const QString& savedPath);
    void runImport();

    Services m_services;
    DataBackup::Statistics m_statistics;
    bool m_statisticsRead = false;
    bool m_busy = false;
    QString m_message;
    QString m_savedPath;
    bool m_noticeShown = true;
    bool m_confirming = false;
};
