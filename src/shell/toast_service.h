#pragma once

#include "core/one_shot_timer.h"

#include <QObject>

#include <chrono>
#include <memory>

// The one way pages report an outcome: a short coloured message at the bottom of the
// window. One toast at a time; a new one takes the place of the one on screen. The toast
// host of the root window draws `current*` and animates the change when `serial` moves.
class ToastService : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool visible READ visible NOTIFY toastChanged)
    Q_PROPERTY(Kind kind READ kind NOTIFY toastChanged)
    Q_PROPERTY(QString message READ message NOTIFY toastChanged)
    Q_PROPERTY(int serial READ serial NOTIFY toastChanged)

public:
    enum class Kind { Success, Error };
    Q_ENUM(Kind)

    // How long a toast stays on screen unless it is closed or replaced.
    static constexpr std::chrono::milliseconds kDisplayTime{4000};

    // `displayTimer` defaults to a real timer.
    explicit ToastService(std::unique_ptr<OneShotTimer> displayTimer = {}, QObject* parent = nullptr);

    bool visible() const { return m_visible; }
    Kind kind() const { return m_kind; }
    QString message() const { return m_message; }
    // Raised by every new toast, so that the host can tell two equal toasts apart.
    int serial() const { return m_serial; }

    Q_INVOKABLE void success(const QString& message) { show(Kind::Success, message); }
    Q_INVOKABLE void error(const QString& message) { show(Kind::Error, message); }
    // Removes the toast on screen (the "✕" action).
    Q_INVOKABLE void dismiss();

signals:
    void toastChanged();

private:
    void show(Kind kind, const QString& message);

    std::unique_ptr<OneShotTimer> m_displayTimer;
    bool m_visible = false;
    Kind m_kind = Kind::Success;
    QString m_message;
    int m_serial = 0;
};
