/*
 * Runs the life cycle of a page's requests: beginLoad() or runWrite() takes a ticket and marks a
 * request as running, and finishLoad() or a failed write settles the flags and calls
 * requestEnded(). A new ticket outdates the one before, so a superseded completion returns early
 * and leaves the shared flags alone. A successful write goes on to load() instead, which ends the
 * request in its place. A change reported meanwhile is noted in m_changedMeanwhile and replayed by
 * requestEnded().
 */
#include "screens/common/page_view_model.h"

#include "core/french_dates.h"
#include "services/hierarchy_repository.h"
#include "services/change_feed.h"
#include "shell/navigator.h"
#include "core/guarded_callback.h"
#include "core/view_model_binders.h"
#include "shell/toast_service.h"

PageViewModel::PageViewModel(QObject* parent) : QObject(parent) {}

void PageViewModel::classBegin()
{
    ViewModelBinders::bindFromEngine(*this);
}

void PageViewModel::componentComplete()
{
    // A reload() before completion has already started the page, so completion must not load a
    // second time.
    if (m_started)
        return;
    m_started = true;
    load();
}

void PageViewModel::reload()
{
    m_started = true;
    load();
}

void PageViewModel::reloadInPlace()
{
    if (!m_started)
        return;
    // Loading now would take a new ticket and drop the running request's result, for a write its
    // toast too, so the change waits for requestEnded().
    if (m_requestRunning) {
        m_changedMeanwhile = true;
        return;
    }
    // load() takes no arguments, so the mode travels in this flag; load() must reach beginLoad(),
    // which copies it, before returning.
    m_nextLoadInPlace = true;
    load();
    m_nextLoadInPlace = false;
}

void PageViewModel::followChanges(ChangeFeed* feed)
{
    disconnect(m_feedChanges);
    disconnect(m_feedConnection);
    if (!feed)
        return;
    m_feedChanges = connect(feed, &ChangeFeed::changedElsewhere, this, &PageViewModel::reloadInPlace);
    m_feedConnection = connect(feed, &ChangeFeed::connectionChanged, this, [this, feed] {
        if (feed->online() && (offline() || !m_error.isEmpty()))
            reloadInPlace();
    });
}

void PageViewModel::requestEnded()
{
    // Cleared first, since reloadInPlace() would otherwise see a request still running and only
    // note the change again.
    m_requestRunning = false;
    if (std::exchange(m_changedMeanwhile, false))
        reloadInPlace();
}

void PageViewModel::setFlags(bool loading, const QString& error, bool busy)
{
    if (loading == m_loading && error == m_error && busy == m_busy)
        return;
    m_loading = loading;
    m_error = error;
    m_busy = busy;
    emit pageStateChanged();
}

void PageViewModel::setEmpty(bool empty)
{
    if (empty == m_empty)
        return;
    m_empty = empty;
    emit pageStateChanged();
}

LatestRequest::Ticket PageViewModel::beginLoad()
{
    const LatestRequest::Ticket ticket = m_latest.next();
    m_requestRunning = true;
    // This load reads every change made until now.
    m_changedMeanwhile = false;
    m_loadInPlace = m_nextLoadInPlace;
    // Busy is passed through: in the load after a write it stays true until finishLoad() clears
    // it.
    if (!m_loadInPlace)
        setFlags(true, QString(), m_busy);
    return ticket;
}

void PageViewModel::finishLoad(const QString& error, const std::optional<QDateTime>& offlineSince)
{
    if (m_loadInPlace && !error.isEmpty()) {
        // In place, a failure leaves the content on screen as it was.
        m_loadInPlace = false;
        requestEnded();
        return;
    }
    m_loadInPlace = false;
    // The error view replaces the content, and its banner with it.
    const std::optional<QDateTime> shown = error.isEmpty() ? offlineSince : std::nullopt;
    // With the same offline time, setFlags() signals only if another flag differs; otherwise all
    // fields are set before one signal.
    if (shown == m_offlineSince) {
        setFlags(false, error, false);
    } else {
        m_offlineSince = shown;
        m_loading = false;
        m_error = error;
        m_busy = false;
        emit pageStateChanged();
    }
    requestEnded();
}

void PageViewModel::keepOldest(std::optional<QDateTime>& oldest, const std::optional<QDateTime>& time)
{
    // A result without a replica time is skipped: 11:02, none, 10:40 gives 10:40.
    if (time && (!oldest || *time < *oldest))
        oldest = time;
}

QString PageViewModel::offlineDay() const
{
    // Converted before the date is taken, as the day may differ: 23:30 UTC on 1 January is 2
    // January in Paris.
    return m_offlineSince ? FrenchDates::format(m_offlineSince->toLocalTime().date(), u"d MMMM yyyy") : QString();
}

QString PageViewModel::offlineTime() const
{
    return m_offlineSince ? m_offlineSince->toLocalTime().time().toString(QStringLiteral("HH:mm")) : QString();
}

void PageViewModel::runWrite(HierarchyRepository* repository, const HierarchyWrite& change, const QString& successToast,
                             WhileChanging whileChanging)
{
    if (!repository)
        return;
    const LatestRequest::Ticket ticket = m_latest.next();
    // Unlike in beginLoad(), a change noted earlier stays noted: success covers it through load(),
    // failure replays it through requestEnded().
    m_requestRunning = true;
    m_loadInPlace = false;
    setFlags(whileChanging == WhileChanging::ShowPlaceholder, m_error, true);
    repository->write(change, this,
                      guardedBy(this, [this, ticket, successToast](const ApiResult<WriteOutcome>& result) {
                          if (!m_latest.isCurrent(ticket))
                              return;
                          if (!result) {
                              setFlags(false, m_error, false);
                              if (m_toasts)
                                  m_toasts->error(result.error());
                              requestEnded();
                              return;
                          }
                          if (m_toasts)
                              m_toasts->success(result.value().savedOffline ? QStringLiteral("Enregistré hors ligne")
                                                                            : successToast);
                          load();
                      }));
}

void PageViewModel::reloadWhenSynchronized(HierarchyRepository* repository)
{
    disconnect(m_synchronized);
    if (!repository)
        return;
    m_synchronized = connect(repository, &HierarchyRepository::synchronized, this, [this] {
        if (m_started)
            load();
    });
}

void PageViewModel::askConfirmation(const QString& title, const QString& message, const QString& confirmText,
                                    const QColor& confirmColor, std::function<void()> onConfirm)
{
    m_confirmTitle = title;
    m_confirmMessage = message;
    m_confirmText = confirmText;
    m_confirmColor = confirmColor;
    m_onConfirm = std::move(onConfirm);
    emit confirmationChanged();
}

void PageViewModel::answerConfirmation(bool confirmed)
{
    // Taken out before it runs, so confirming() is already false, a second answer does nothing,
    // and the callback may ask a new question.
    std::function<void()> onConfirm = std::exchange(m_onConfirm, {});
    if (!onConfirm)
        return;
    emit confirmationChanged();
    if (confirmed)
        onConfirm();
}

void PageViewModel::openDetail(Navigator* navigator, const DetailFrameArguments& frame, std::function<void()> closed)
{
    if (!navigator)
        return;
    navigator->push(Routes::DetailFrame, frame);
    // Read after the push, so it counts the detail page: with depth 3, going from 4 back to 3 is
    // ignored, and reaching 2 runs `closed`.
    const int depth = navigator->depth();
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(navigator, &Navigator::stackChanged, this,
                          [navigator, depth, connection, closed = std::move(closed)] {
                              if (navigator->depth() >= depth)
                                  return;
                              // Disconnected first, so that a stack change made by `closed` does
                              // not run it again.
                              QObject::disconnect(*connection);
                              closed();
                          });
}

void PageViewModel::prepareDetail(Navigator* navigator, Routes::Route detail)
{
    if (navigator)
        navigator->prepare({Routes::DetailFrame, detail});
}
