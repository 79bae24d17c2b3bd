#pragma once

#include "core/one_shot_timer.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <memory>

// The rows a page shows: its records filtered and sorted by the subclass, and shown ten at a
// time. "Charger plus" (or scrolling within 200 units of the end) waits 300 ms, then shows
// ten more. Views see the smallest change: rows that leave are removed, rows that come are
// inserted, rows that stay are updated in place; only a change of order resets the model.
class PagedListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Each page owns its list model.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(int filteredCount READ filteredCount NOTIFY pagingChanged)
    Q_PROPERTY(int shownCount READ shownCount NOTIFY pagingChanged)
    Q_PROPERTY(bool more READ more NOTIFY pagingChanged)
    Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY pagingChanged)
    Q_PROPERTY(bool footerVisible READ footerVisible NOTIFY pagingChanged)

public:
    static constexpr int kPageSize = 10;
    static constexpr std::chrono::milliseconds kLoadMoreDelay{300};
    static constexpr qreal kScrollThreshold = 200;

    explicit PagedListModel(QObject* parent = nullptr);

    // The timer of the load-more step (a real one unless a test hands in its own).
    void setLoadMoreTimer(std::unique_ptr<OneShotTimer> timer);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    int count() const { return static_cast<int>(m_visible.size()); }
    int filteredCount() const { return static_cast<int>(m_order.size()); }
    int shownCount() const { return m_shownCount; }
    bool more() const { return m_more; }
    bool loadingMore() const { return m_loadingMore; }
    // The footer (spinner, "Charger plus" or "all shown") is there while rows are hidden or
    // a step is under way.
    bool footerVisible() const { return m_shownCount < filteredCount() || m_loadingMore; }

    // Whether new records keep the pages shown (a reload in place, where the list stays
    // where it was scrolled to) or show the first page again (a reload after a change).
    void setNewRecordsKeepPages(bool keep) { m_newRecordsKeepPages = keep; }

    Q_INVOKABLE void loadMore();
    // Follows the list's scroll position: near the end, shows more.
    Q_INVOKABLE void onScroll(qreal position, qreal maximumExtent);

signals:
    void countChanged();
    void pagingChanged();

protected:
    virtual int sourceCount() const = 0;
    // Identifies a record across reloads, so that rows that stay are updated, not rebuilt.
    virtual qint64 sourceKey(int source) const = 0;
    virtual QVariant sourceData(int source, int role) const = 0;
    virtual bool accepts(int source) const;
    // Sort order; records that compare equal keep their source order.
    virtual bool lessThan(int left, int right) const;
    virtual bool sorted() const { return false; }

    // The records were replaced (a load): back to the first ten.
    void sourceReset();
    // The filter or the order changed: back to the first ten of the new list.
    void criteriaChanged();

private:
    void rebuild(bool dataChanged);
    void applyVisible(const QList<int>& next, bool dataChanged);
    void finishLoadMore();
    void setPaging(int shownCount, bool more, bool loadingMore, bool filteredChanged = false);

    std::unique_ptr<OneShotTimer> m_loadMoreTimer;
    QList<int> m_order;    // source indices that pass the filter, in display order
    // A row on screen whose record is gone, until its removal is announced.
    static constexpr int kLeaving = -1;

    QList<int> m_visible;  // the first shown-count of them
    QList<qint64> m_visibleKeys; // their keys, as they were when shown
    int m_shownCount = kPageSize;
    bool m_newRecordsKeepPages = false;
    bool m_more = true;
    bool m_loadingMore = false;
};
