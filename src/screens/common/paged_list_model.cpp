#include "screens/common/paged_list_model.h"

#include "core/system_one_shot_timer.h"

#include <QHash>

#include <algorithm>
#include <numeric>

PagedListModel::PagedListModel(QObject* parent) : QAbstractListModel(parent)
{
    setLoadMoreTimer(std::make_unique<SystemOneShotTimer>());
}

void PagedListModel::setLoadMoreTimer(std::unique_ptr<OneShotTimer> timer)
{
    m_loadMoreTimer = std::move(timer);
    connect(m_loadMoreTimer.get(), &OneShotTimer::timeout, this, &PagedListModel::finishLoadMore);
}

int PagedListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant PagedListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int source = m_visible.at(index.row());
    return source == kLeaving ? QVariant() : sourceData(source, role);
}

bool PagedListModel::accepts(int) const
{
    return true;
}

bool PagedListModel::lessThan(int, int) const
{
    return false;
}

void PagedListModel::sourceReset()
{
    rebuild(true);
}

void PagedListModel::criteriaChanged()
{
    rebuild(false);
}

void PagedListModel::rebuild(bool dataChanged)
{
    m_loadMoreTimer->stop();
    const int total = sourceCount();
    QList<int> order;
    order.reserve(total);
    for (int source = 0; source < total; ++source) {
        if (accepts(source))
            order.append(source);
    }
    if (sorted())
        std::stable_sort(order.begin(), order.end(), [this](int left, int right) { return lessThan(left, right); });
    const int filteredBefore = filteredCount();
    m_order = std::move(order);
    const int filtered = filteredCount();
    const int shown = dataChanged && m_newRecordsKeepPages ? std::max(kPageSize, m_shownCount) : kPageSize;
    // The footer depends on the filtered count too: a first load of twelve rows changes
    // nothing else of the paging (ten shown, more to come).
    setPaging(shown, filtered > shown, false, filtered != filteredBefore);
    applyVisible(m_order.mid(0, std::min(shown, filtered)), dataChanged);
}

// Moves the view from the rows on screen to `next` with removals and insertions when the
// rows that stay keep their order, and with a reset otherwise.
void PagedListModel::applyVisible(const QList<int>& next, bool dataChanged)
{
    const int before = count();
    QList<qint64> nextKeys;
    nextKeys.reserve(next.size());
    QHash<qint64, int> nextPositions;
    nextPositions.reserve(next.size());
    for (int i = 0; i < next.size(); ++i) {
        nextKeys.append(sourceKey(next.at(i)));
        nextPositions.insert(nextKeys.last(), i);
    }

    // Rows that stay must keep their relative order, or only a reset can show the change. The
    // rows on screen are known by their keys: after a load their source indices point into
    // records that are gone.
    int lastPosition = -1;
    bool sameOrder = true;
    QList<bool> staying(m_visible.size(), false);
    for (int row = 0; row < m_visible.size(); ++row) {
        const auto found = nextPositions.constFind(m_visibleKeys.at(row));
        if (found == nextPositions.cend())
            continue;
        if (*found < lastPosition) {
            sameOrder = false;
            break;
        }
        lastPosition = *found;
        staying[row] = true;
    }
    if (!sameOrder) {
        beginResetModel();
        m_visible = next;
        m_visibleKeys = nextKeys;
        endResetModel();
        if (count() != before)
            emit countChanged();
        return;
    }

    // Before the views hear of the first removal, the rows that stay point at their new
    // records and the rows that go at none: a view may read any row on screen meanwhile,
    // and after a load the old source indices point past or into other records.
    for (int row = 0; row < m_visible.size(); ++row)
        m_visible[row] = staying[row] ? next.at(nextPositions.value(m_visibleKeys.at(row))) : kLeaving;

    // Removals, last run first so that earlier rows keep their numbers.
    for (int row = static_cast<int>(m_visible.size()) - 1; row >= 0;) {
        if (staying[row]) {
            --row;
            continue;
        }
        int first = row;
        while (first > 0 && !staying[first - 1])
            --first;
        beginRemoveRows(QModelIndex(), first, row);
        m_visible.remove(first, row - first + 1);
        m_visibleKeys.remove(first, row - first + 1);
        endRemoveRows();
        row = first - 1;
    }

    // Insertions, in order: every row of `next` that is not on screen yet.
    QHash<qint64, bool> present;
    present.reserve(m_visibleKeys.size());
    for (qint64 key : std::as_const(m_visibleKeys))
        present.insert(key, true);
    for (int position = 0; position < next.size();) {
        if (present.contains(nextKeys.at(position))) {
            m_visible[position] = next.at(position); // the same record, maybe at a new source index
            ++position;
            continue;
        }
        int last = position;
        while (last + 1 < next.size() && !present.contains(nextKeys.at(last + 1)))
            ++last;
        beginInsertRows(QModelIndex(), position, last);
        m_visible.insert(position, last - position + 1, 0);
        m_visibleKeys.insert(position, last - position + 1, 0);
        for (int i = position; i <= last; ++i) {
            m_visible[i] = next.at(i);
            m_visibleKeys[i] = nextKeys.at(i);
        }
        endInsertRows();
        position = last + 1;
    }

    if (dataChanged && !m_visible.isEmpty()) {
        // Rows that stayed may carry new values after a reload.
        emit this->dataChanged(index(0), index(count() - 1));
    }
    if (count() != before)
        emit countChanged();
}

void PagedListModel::loadMore()
{
    if (m_loadingMore || !m_more)
        return;
    if (m_shownCount < filteredCount()) {
        setPaging(m_shownCount, m_more, true);
        m_loadMoreTimer->start(kLoadMoreDelay);
    } else {
        setPaging(m_shownCount, false, false);
    }
}

void PagedListModel::finishLoadMore()
{
    const int shown = m_shownCount + kPageSize;
    setPaging(shown, shown < filteredCount() ? m_more : false, false);
    applyVisible(m_order.mid(0, std::min(shown, filteredCount())), false);
}

void PagedListModel::onScroll(qreal position, qreal maximumExtent)
{
    if (position >= maximumExtent - kScrollThreshold)
        loadMore();
}

void PagedListModel::setPaging(int shownCount, bool more, bool loadingMore, bool filteredChanged)
{
    if (!filteredChanged && shownCount == m_shownCount && more == m_more && loadingMore == m_loadingMore)
        return;
    m_shownCount = shownCount;
    m_more = more;
    m_loadingMore = loadingMore;
    emit pagingChanged();
}
