#include "screens/common/page_view_model.h"

#include "core/french_dates.h"
#include "services/hierarchy_repository.h"
#include "shell/navigator.h"
#include "core/service_binder.h"
#include "shell/toast_service.h"

namespace {
const QString kDetailFrame = QStringLiteral("PageWithSidebar");
}

PageViewModel::PageViewModel(QObject* parent) : QObject(parent) {}

void PageViewModel::classBegin()
{
    ServiceBinder::bindFromEngine(*this);
}

void PageViewModel::componentComplete()
{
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
    setFlags(true, QString(), m_busy);
    return ticket;
}

void PageViewModel::finishLoad(const QString& error, const std::optional<QDateTime>& offlineSince)
{
    // The error view replaces the content, and its banner with it.
    const std::optional<QDateTime> shown = error.isEmpty() ? offlineSince : std::nullopt;
    if (shown == m_offlineSince) {
        setFlags(false, error, false);
        return;
    }
    m_offlineSince = shown;
    m_loading = false;
    m_error = error;
    m_busy = false;
    emit pageStateChanged();
}

void PageViewModel::keepOldest(std::optional<QDateTime>& oldest, const std::optional<QDateTime>& time)
{
    if (time && (!oldest || *time < *oldest))
        oldest = time;
}

QString PageViewModel::offlineDay() const
{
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
    setFlags(whileChanging == WhileChanging::ShowPlaceholder, m_error, true);
    repository->write(change, this,
                      guardedBy(this, [this, ticket, successToast](const ApiResult<WriteOutcome>& result) {
                          if (!m_latest.isCurrent(ticket))
                              return;
                          if (!result) {
                              setFlags(false, m_error, false);
                              if (m_toasts)
                                  m_toasts->error(result.error());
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
    std::function<void()> onConfirm = std::exchange(m_onConfirm, {});
    if (!onConfirm)
        return;
    emit confirmationChanged();
    if (confirmed)
        onConfirm();
}

void PageViewModel::openDetail(Navigator* navigator, const QVariantMap& frame, std::function<void()> closed)
{
    if (!navigator)
        return;
    navigator->push(kDetailFrame, frame);
    const int depth = navigator->depth();
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(navigator, &Navigator::stackChanged, this,
                          [navigator, depth, connection, closed = std::move(closed)] {
                              if (navigator->depth() >= depth)
                                  return;
                              QObject::disconnect(*connection);
                              closed();
                          });
}

void PageViewModel::prepareDetail(Navigator* navigator, const QString& detailScreen)
{
    if (navigator)
        navigator->prepare({kDetailFrame, detailScreen});
}
