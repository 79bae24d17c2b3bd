#pragma once

#include "widgets/pending_changes_model.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

class HierarchyRepository;
class TranslationLookup;

// The top bar's chip while the server is out of reach or changes wait for it ("Hors ligne",
// "N modification(s) en attente"), and the list it opens: the pending changes in the order
// they go out, then those the server refused, with its message, until the user dismisses
// them.
class PendingChangesViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool offline READ offline NOTIFY stateChanged)
    Q_PROPERTY(int pendingCount READ pendingCount NOTIFY stateChanged)
    Q_PROPERTY(bool shown READ shown NOTIFY stateChanged)
    Q_PROPERTY(QString offlineText READ offlineText NOTIFY stateChanged)
    Q_PROPERTY(QString pendingText READ pendingText NOTIFY stateChanged)
    // What assistive technology reads for the chip.
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY stateChanged)
    Q_PROPERTY(int refusedCount READ refusedCount NOTIFY stateChanged)
    Q_PROPERTY(PendingChangesModel* changes READ changes CONSTANT)

public:
    struct Services {
        HierarchyRepository* repository = nullptr;
        // French without it.
        TranslationLookup* translations = nullptr;
    };

    explicit PendingChangesViewModel(QObject* parent = nullptr);
    explicit PendingChangesViewModel(Services services, QObject* parent = nullptr);

    void setServices(Services services);

    bool offline() const;
    int pendingCount() const;
    int refusedCount() const { return m_refusedCount; }
    bool shown() const { return offline() || pendingCount() > 0 || m_refusedCount > 0; }
    QString offlineText() const;
    QString pendingText() const;
    QString accessibleName() const;
    PendingChangesModel* changes() { return &m_changes; }

    // Reads the lists again (the list opens).
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void dismiss(qint64 seq);
    // Asks the server now whether it is back.
    Q_INVOKABLE void retry();

    void classBegin() override;
    void componentComplete() override {}

signals:
    void stateChanged();

private:
    QString t(const char* key, const QString& french) const;
    QString describe(int kind, const QString& label) const;

    Services m_services;
    PendingChangesModel m_changes;
    int m_refusedCount = 0;
};
