#pragma once

#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <chrono>

class QJSEngine;
class QQmlEngine;

// The one way pages report an outcome: a short coloured message at the bottom of the
// window. One toast at a time; a new one takes the place of the one on screen. The toast
// host of the root window draws `current*` and animates the change when `serial` moves.
class ToastService : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool visible READ visible NOTIFY toastChanged)
    Q_PROPERTY(Kind kind READ kind NOTIFY toastChanged)
    Q_PROPERTY(QString message READ message NOTIFY toastChanged)
    Q_PROPERTY(int serial READ serial NOTIFY toastChanged)

public:
    enum class Kind { Success, Error };
    Q_ENUM(Kind)

    static constexpr std::chrono::milliseconds kDefaultDisplayTime{4000};

    // Deliberately not default-constructible: Qt 6.4 would then build its own QML singleton
    // with that constructor instead of calling create().
    explicit ToastService(std::chrono::milliseconds displayTime, QObject* parent = nullptr);

    static ToastService* create(QQmlEngine* qml, QJSEngine*);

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

    QTimer m_displayTimer;
    bool m_visible = false;
    Kind m_kind = Kind::Success;
    QString m_message;
    int m_serial = 0;
};
