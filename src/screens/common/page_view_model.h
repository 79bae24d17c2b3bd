#pragma once

#include "core/guarded_callback.h"
#include "core/latest_request.h"
#include "services/api_result.h"
#include "services/hierarchy_write.h"
#include "shell/detail_frame_arguments.h"

#include <QColor>
#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>

class HierarchyRepository;
class ChangeFeed;
class Navigator;
class ToastService;

// The base of every page that shows server data. It keeps the flags the page scaffold draws
// (loading placeholder, error view with "Réessayer", empty view, content), starts loading
// once QML has set the page's inputs, and runs every request through run(): a result that
// arrives after the page is gone, or after a newer request of the page started, is dropped.
// A failed load shows the error view; a failed change shows an error toast and brings the
// previous content back. Content read from the local replica because the server could not
// be reached shows under the offline banner, dated with when it was received. When the
// account's data changes on another device, the page loads again in place: no placeholder,
// the content stays until the new one replaces it, a failure keeps it. It also holds the one
// confirmation the page may be asking for.
class PageViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A page's own view model derives from it.")
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool loading READ loading NOTIFY pageStateChanged)
    Q_PROPERTY(QString error READ error NOTIFY pageStateChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY pageStateChanged)
    Q_PROPERTY(bool empty READ empty NOTIFY pageStateChanged)
    // The content comes from the replica: the day and time it was received, in French
    // ("2 janvier 2027", "11:02"); both empty while the content is the server's.
    Q_PROPERTY(bool offline READ offline NOTIFY pageStateChanged)
    Q_PROPERTY(QString offlineDay READ offlineDay NOTIFY pageStateChanged)
    Q_PROPERTY(QString offlineTime READ offlineTime NOTIFY pageStateChanged)
    Q_PROPERTY(bool confirming READ confirming NOTIFY confirmationChanged)
    Q_PROPERTY(QString confirmTitle READ confirmTitle NOTIFY confirmationChanged)
    Q_PROPERTY(QString confirmMessage READ confirmMessage NOTIFY confirmationChanged)
    Q_PROPERTY(QString confirmText READ confirmText NOTIFY confirmationChanged)
    Q_PROPERTY(QColor confirmColor READ confirmColor NOTIFY confirmationChanged)

public:
    // A request of the server client: it completes once with its typed result, and the
    // completion is dropped when `context` is gone.
    template <typename T>
    using Request = std::function<void(QObject* context, ApiCompletion<T> done)>;

    explicit PageViewModel(QObject* parent = nullptr);

    bool loading() const { return m_loading; }
    QString error() const { return m_error; }
    bool busy() const { return m_busy; }
    bool empty() const { return m_empty; }
    bool offline() const { return m_offlineSince.has_value(); }
    QString offlineDay() const;
    QString offlineTime() const;

    bool confirming() const { return static_cast<bool>(m_onConfirm); }
    QString confirmTitle() const { return m_confirmTitle; }
    QString confirmMessage() const { return m_confirmMessage; }
    QString confirmText() const { return m_confirmText; }
    QColor confirmColor() const { return m_confirmColor; }

    // Loads the page's data again (the "Réessayer" button, the refresh buttons, F5, pulling
    // the list down).
    Q_INVOKABLE void reload();
    // Loads the page's data again without showing the placeholder. A change that arrives while
    // a request of the page runs is loaded once that request ends, unless a load that started
    // after it covers it already.
    void reloadInPlace();
    // Reloads in place whenever `feed` reports a change made elsewhere, and when the server is
    // back while the page shows its error view or data kept from before.
    void followChanges(ChangeFeed* feed);
    // The answer of the confirmation dialog; closing it any other way is a "no".
    Q_INVOKABLE void answerConfirmation(bool confirmed);

    // Asks for the services, then waits for the inputs; loading starts at completion.
    void classBegin() override;
    void componentComplete() override;
    // For a page built without QML (tests): loads as QML would at completion.
    void start() { componentComplete(); }

signals:
    void pageStateChanged();
    void confirmationChanged();

protected:
    // Starts the page's load, through runLoad().
    virtual void load() = 0;
    // The services are in place: a page whose services arrived may start. Pages without
    // a toast service report failures nowhere but their error view.
    void setToastService(ToastService* toasts) { m_toasts = toasts; }
    bool started() const { return m_started; }
    // The load whose result is being applied runs in place: the page keeps what the user chose.
    bool loadingInPlace() const { return m_loadInPlace; }

    // A load: the placeholder shows while it runs; a failure shows the error view with its
    // message; `onSuccess` receives the value.
    template <typename T>
    void runLoad(Request<T> request, std::function<void(const T&)> onSuccess)
    {
        const LatestRequest::Ticket ticket = beginLoad();
        request(this, guardedBy(this, [this, ticket, onSuccess = std::move(onSuccess)](const ApiResult<T>& result) {
            if (!m_latest.isCurrent(ticket))
                return;
            if (result)
                onSuccess(result.value());
            finishLoad(result ? QString() : result.error(), result.replicaTime());
        }));
    }
    // Several requests started together and joined: once every one has completed, `apply`
    // receives their results in request order, in one update, and returns an error text
    // for the error view ("" when the page could read them). A failed result is no error
    // by itself: `apply` decides what it means. A newer load drops the whole set.
    template <typename... Ts>
    void runJoinedLoad(Request<Ts>... requests, std::function<QString(const ApiResult<Ts>&...)> apply)
    {
        static_assert(sizeof...(Ts) > 0);
        struct Join {
            std::tuple<std::optional<ApiResult<Ts>>...> results;
            std::size_t pending = sizeof...(Ts);
        };
        const LatestRequest::Ticket ticket = beginLoad();
        auto join = std::make_shared<Join>();
        auto finish = [this, ticket, join, apply = std::move(apply)] {
            if (!m_latest.isCurrent(ticket))
                return;
            std::optional<QDateTime> oldest;
            std::apply([&oldest](const auto&... results) { (keepOldest(oldest, results->replicaTime()), ...); },
                       join->results);
            finishLoad(std::apply([&apply](const auto&... results) { return apply(*results...); }, join->results),
                       oldest);
        };
        std::tuple<Request<Ts>...> calls(std::move(requests)...);
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (std::get<I>(calls)(this, guardedBy(this, [join, finish](const auto& result) {
                 std::get<I>(join->results).emplace(result);
                 if (--join->pending == 0)
                     finish();
             })),
             ...);
        }(std::index_sequence_for<Ts...>{});
    }
    // What a page shows while a change runs: its loading placeholder, or its content as it was
    // (busy all the same).
    enum class WhileChanging { ShowPlaceholder, KeepContent };
    // A change (create, edit, delete, complete, reopen), through the repository: the
    // placeholder replaces the content while it runs, unless `whileChanging` keeps it; success
    // shows `successToast` ("Enregistré hors ligne" when the server is out of reach and the
    // change waits in the replica's outbox) and reloads; failure shows the server's message in
    // an error toast and the previous content again.
    void runWrite(HierarchyRepository* repository, const HierarchyWrite& change, const QString& successToast,
                  WhileChanging whileChanging = WhileChanging::ShowPlaceholder);
    // The page loads again once the changes kept while the server was out of reach have all
    // gone to it.
    void reloadWhenSynchronized(HierarchyRepository* repository);
    // Asks the user first; `onConfirm` runs only for a "yes".
    void askConfirmation(const QString& title, const QString& message, const QString& confirmText,
                         const QColor& confirmColor, std::function<void()> onConfirm);
    void setEmpty(bool empty);
    // Pushes a detail page inside the page frame; `closed` runs once it has been closed.
    void openDetail(Navigator* navigator, const DetailFrameArguments& frame, std::function<void()> closed);
    // Has the page frame and `detail` loaded ahead, for a page that opens detail pages: the
    // first one opened then does not read their types in the frame that shows it.
    static void prepareDetail(Navigator* navigator, Routes::Route detail);

private:
    void setFlags(bool loading, const QString& error, bool busy);
    // The flags of a load that starts (placeholder) and of one that ends, with the text of
    // its error view ("" for the content).
    LatestRequest::Ticket beginLoad();
    void finishLoad(const QString& error, const std::optional<QDateTime>& offlineSince);
    static void keepOldest(std::optional<QDateTime>& oldest, const std::optional<QDateTime>& time);

    void requestEnded();

    ToastService* m_toasts = nullptr;
    QMetaObject::Connection m_synchronized;
    LatestRequest m_latest;
    QMetaObject::Connection m_feedChanges;
    QMetaObject::Connection m_feedConnection;
    bool m_started = false;
    // A load or a change of the page is running.
    bool m_requestRunning = false;
    bool m_nextLoadInPlace = false;
    bool m_loadInPlace = false;
    // Data changed elsewhere after the running request started.
    bool m_changedMeanwhile = false;
    bool m_loading = true;
    QString m_error;
    bool m_busy = false;
    bool m_empty = false;
    std::optional<QDateTime> m_offlineSince;
    std::function<void()> m_onConfirm;
    QString m_confirmTitle;
    QString m_confirmMessage;
    QString m_confirmText;
    QColor m_confirmColor;
};
