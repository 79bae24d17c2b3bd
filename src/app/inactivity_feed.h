#pragma once

#include <QObject>
#include <QPointer>

class AccessCodeNotifier;

// An application-wide event filter that restarts the inactivity timer on every primary
// pointer press, completed tap and key press in any window (dialogs included). It only
// watches: every event goes on to the controls. Pointer moves and the wheel do not count.
class InactivityFeed : public QObject {
    Q_OBJECT

public:
    explicit InactivityFeed(AccessCodeNotifier& session, QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<AccessCodeNotifier> m_session;
};
