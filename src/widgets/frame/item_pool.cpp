/*
 * Builds instances of a QML component ahead of need and hands them out. Property changes,
 * completion and each take() queue topUp(), which starts at most one asynchronous Builder; when
 * that finishes, built() stores the instance and queues the next round. take() falls back to
 * building synchronously when nothing is ready.
 */
#include "widgets/frame/item_pool.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlIncubator>
#include <QtGlobal>

class ItemPool::Builder : public QQmlIncubator {
public:
    explicit Builder(ItemPool& pool)
        : QQmlIncubator(Asynchronous)
        , m_pool(pool)
    {
    }

protected:
    void statusChanged(Status status) override
    {
        if (status == Ready) {
            m_pool.built(object());
        } else if (status == Error) {
            for (const QQmlError& error : errors())
                qWarning("ItemPool: %s", qPrintable(error.toString()));
            // Stops topUp() from retrying a component that cannot be built, until setComponent()
            // clears the flag.
            m_pool.m_failed = true;
        }
    }

private:
    ItemPool& m_pool;
};

ItemPool::ItemPool(QObject* parent)
    : QObject(parent)
{
}

// Defined here because destroying the unique_ptr needs the complete Builder type.
ItemPool::~ItemPool() = default;

void ItemPool::setComponent(QQmlComponent* component)
{
    if (m_component == component)
        return;
    m_component = component;
    m_failed = false;
    emit componentChanged();
    topUpLater();
}

void ItemPool::setSize(int size)
{
    if (m_size == size)
        return;
    // Lowering the size destroys nothing: surplus instances stay until they are taken.
    m_size = size;
    emit sizeChanged();
    topUpLater();
}

void ItemPool::componentComplete()
{
    m_complete = true;
    topUpLater();
}

QQuickItem* ItemPool::take(QQuickItem* parent)
{
    // An instance half built is finished now rather than started again from nothing.
    if (m_ready.empty() && m_builder && m_builder->isLoading())
        m_builder->forceCompletion();

    QQuickItem* item = nullptr;
    // An entry is null when its instance was destroyed while waiting; such entries are skipped.
    while (!item && !m_ready.empty()) {
        item = m_ready.back();
        m_ready.pop_back();
    }
    if (item) {
        emit readyCountChanged();
        item->setParent(parent);
        item->setParentItem(parent);
    } else if (m_component) {
        QObject* object = m_component->beginCreate(creationContext());
        item = qobject_cast<QQuickItem*>(object);
        if (item) {
            QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
            // Given its parent before its bindings run, so that they run once.
            item->setParent(parent);
            item->setParentItem(parent);
        }
        // Each successful beginCreate() must be matched by completeCreate(), even when the object
        // is not an item and is deleted just below.
        if (object)
            m_component->completeCreate();
        if (!item) {
            delete object;
            qWarning("ItemPool: %s", qPrintable(m_component->errorString()));
        }
    }
    topUpLater();
    return item;
}

void ItemPool::topUpLater()
{
    if (m_topUpQueued)
        return;
    m_topUpQueued = true;
    QMetaObject::invokeMethod(this, &ItemPool::topUp, Qt::QueuedConnection);
}

// Starts building one more instance while fewer than `size` are ready; each one built
// queues the next, so the event loop turns in between.
void ItemPool::topUp()
{
    // Cleared first, so that a request made from here on queues a new round.
    m_topUpQueued = false;
    if (m_builder && m_builder->isLoading())
        return;
    m_builder.reset();
    if (!m_complete || !m_component || !m_component->isReady() || m_failed || readyCount() >= m_size)
        return;
    m_builder = std::make_unique<Builder>(*this);
    m_component->create(*m_builder, creationContext());
}

void ItemPool::built(QObject* object)
{
    auto* item = qobject_cast<QQuickItem*>(object);
    if (!item) {
        qWarning("ItemPool: the component does not make items");
        m_failed = true;
        delete object;
        return;
    }
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    // The pool owns an instance until take() gives it another parent, so those never taken are
    // deleted with the pool.
    item->setParent(this);
    m_ready.push_back(item);
    emit readyCountChanged();
    // It must stay queued: this runs inside the Builder's own callback, and topUp() destroys that
    // Builder.
    topUpLater();
}

QQmlContext* ItemPool::creationContext() const
{
    QQmlContext* context = m_component->creationContext();
    return context ? context : qmlContext(this);
}
