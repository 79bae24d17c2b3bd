#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariantMap>

// The root page stack of the window. Pages are named by their QML type (file name without
// ".qml"); QML's StackView follows the signals. Open dialogs, pop-ups and menus register
// here so that resetting the stack also closes them.
class Navigator : public QObject {
    Q_OBJECT
    Q_PROPERTY(int depth READ depth NOTIFY stackChanged)
    Q_PROPERTY(QString currentPage READ currentPage NOTIFY stackChanged)
    Q_PROPERTY(QStringList pages READ pages NOTIFY stackChanged)

public:
    struct Page {
        QString name;
        QVariantMap properties;
    };

    explicit Navigator(const QString& initialPage, QObject* parent = nullptr);

    // The page of a named route ("/login", "/unlock", "/dashboard", "/translations"), or an
    // empty text for any other name.
    static QString pageOfRoute(const QString& route);

    int depth() const { return static_cast<int>(m_stack.size()); }
    QString currentPage() const { return m_stack.isEmpty() ? QString() : m_stack.last().name; }
    QStringList pages() const;
    const QList<Page>& stack() const { return m_stack; }
    int openPopupCount() const;

    Q_INVOKABLE void push(const QString& page, const QVariantMap& properties = {});
    // Replaces the top page.
    Q_INVOKABLE void replace(const QString& page, const QVariantMap& properties = {});
    // Removes the top page; the first page stays.
    Q_INVOKABLE void pop();
    // Closes every open dialog, pop-up and menu and makes the route's page the only page.
    Q_INVOKABLE void resetTo(const QString& route);
    // Pages that may be pushed soon: the page stack loads them ahead (reads their types, builds
    // nothing), so that the first push of one does not read them in the frame that shows it.
    Q_INVOKABLE void prepare(const QStringList& pages);

    Q_INVOKABLE void registerPopup(QObject* popup);
    Q_INVOKABLE void unregisterPopup(QObject* popup);
    Q_INVOKABLE void closePopups();

signals:
    void pushed(const QString& page, const QVariantMap& properties);
    void replaced(const QString& page, const QVariantMap& properties);
    void popped();
    // Every page was removed and `page` is the only one.
    void reset(const QString& page, const QVariantMap& properties);
    void stackChanged();
    void prepareRequested(const QStringList& pages);

private:
    QList<Page> m_stack;
    QList<QPointer<QObject>> m_popups;
};
