#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

// Keeps `size` instances of `component` built ahead, a slice at a time while the app is idle
// (through the engine's incubation controller), so that a view which suddenly needs several
// new delegates, such as a search bringing new cards on screen, takes them ready instead of
// building them all inside one frame. `take(parent)` hands over a ready instance, or builds
// one on the spot when none is ready, and then starts building its replacement. A taken
// instance belongs to `parent` from then on.
//
// (A view's own reuse pool only holds delegates it has released before, so it is empty for
// the first change that brings more rows than it removes.)
class ItemPool : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QQmlComponent* component READ component WRITE setComponent NOTIFY componentChanged)
    Q_PROPERTY(int size READ size WRITE setSize NOTIFY sizeChanged)
    Q_PROPERTY(int readyCount READ readyCount NOTIFY readyCountChanged)

public:
    explicit ItemPool(QObject* parent = nullptr);
    ~ItemPool() override;

    QQmlComponent* component() const { return m_component; }
    void setComponent(QQmlComponent* component);
    int size() const { return m_size; }
    void setSize(int size);
    int readyCount() const { return static_cast<int>(m_ready.size()); }

    Q_INVOKABLE QQuickItem* take(QQuickItem* parent);

    void classBegin() override {}
    void componentComplete() override;

signals:
    void componentChanged();
    void sizeChanged();
    void readyCountChanged();

private:
    class Builder;

    void topUpLater();
    void topUp();
    void built(QObject* object);
    QQmlContext* creationContext() const;

    QPointer<QQmlComponent> m_component;
    int m_size = 0;
    bool m_complete = false;
    bool m_topUpQueued = false;
    bool m_failed = false;
    std::vector<QPointer<QQuickItem>> m_ready;
    std::unique_ptr<Builder> m_builder;
};
