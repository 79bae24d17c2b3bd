#pragma once

#include "services/server_probe.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class AccessCodeNotifier;
class ServerAddressNotifier;
class ToastService;
class TranslationLookup;

// The dialog that changes the server address: the form of the typed address is checked, then
// the server is probed. A Plenora server is saved at once; an unreachable address gets a
// warning and is saved on a second submit of the same address; an address that answers
// something else is refused. Saving over a signed-in session signs out first, since the
// session's token belongs to the old server.
class ServerAddressViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString address READ address WRITE setAddress NOTIFY addressChanged)
    Q_PROPERTY(QString currentAddress READ currentAddress NOTIFY currentAddressChanged)
    Q_PROPERTY(bool checking READ checking NOTIFY checkingChanged)
    Q_PROPERTY(Problem problem READ problem NOTIFY problemChanged)
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY signedInChanged)

public:
    enum class Problem { None, InvalidAddress, Unreachable, NotPlenora, NotSaved };
    Q_ENUM(Problem)

    struct Services {
        ServerAddressNotifier* server = nullptr;
        ServerProbe* probe = nullptr;
        AccessCodeNotifier* session = nullptr;
        ToastService* toasts = nullptr;
        TranslationLookup* translations = nullptr;
    };

    explicit ServerAddressViewModel(QObject* parent = nullptr);
    explicit ServerAddressViewModel(Services services, QObject* parent = nullptr);

    void setServices(Services services);

    QString address() const { return m_address; }
    void setAddress(const QString& address);
    QString currentAddress() const;
    bool checking() const { return m_checking; }
    Problem problem() const { return m_problem; }
    bool signedIn() const;

    // Starts over from the current address, as the dialog opens.
    Q_INVOKABLE void reset();
    // The dialog's main button (and Enter in its field).
    Q_INVOKABLE void submit();

    void classBegin() override;
    void componentComplete() override {}

signals:
    void addressChanged();
    void currentAddressChanged();
    void checkingChanged();
    void problemChanged();
    void signedInChanged();
    // The address was saved (or was already the current one): the dialog closes.
    void saved();

private:
    void setChecking(bool checking);
    void setProblem(Problem problem);
    void save(const QUrl& address);
    void store(const QUrl& address);

    Services m_services;
    QString m_address;
    bool m_checking = false;
    Problem m_problem = Problem::None;
    // The address the last probe could not reach: submitting it again saves it anyway.
    QUrl m_unreachable;
};
