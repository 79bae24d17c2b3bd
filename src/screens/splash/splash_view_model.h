#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

class AccessCodeNotifier;
class Navigator;

// The splash screen's decision: a fixed time after the page is first shown, ask the session
// whether a server token is stored and replace the splash screen with the page that fits.
class SplashViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(int decisionDelay READ decisionDelay WRITE setDecisionDelay NOTIFY decisionDelayChanged)

public:
    static constexpr int kDefaultDecisionDelayMs = 2500;

    explicit SplashViewModel(QObject* parent = nullptr);
    SplashViewModel(AccessCodeNotifier* session, Navigator* navigator, QObject* parent = nullptr);

    int decisionDelay() const { return m_decisionDelayMs; }
    void setDecisionDelay(int milliseconds);

    // Called once the page is shown; later calls do nothing.
    Q_INVOKABLE void start();

    void classBegin() override;
    void componentComplete() override {}

signals:
    void decisionDelayChanged();

private:
    void decide();

    QPointer<AccessCodeNotifier> m_session;
    QPointer<Navigator> m_navigator;
    int m_decisionDelayMs = kDefaultDecisionDelayMs;
    bool m_started = false;
};
