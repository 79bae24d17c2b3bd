/*
 * Turns the repository's outbox into the chip's texts and its list. setServices connects to the
 * services and calls refresh, which signals at once, then loads the pending and the refused
 * changes and fills the model with both. The online state and pending count are read from the
 * repository at each call, while the refused count is the one cached by the last load.
 */
#include "widgets/pending_changes_view_model.h"

#include "core/view_model_binders.h"
#include "providers/translation_lookup.h"
#include "services/hierarchy_repository.h"

PendingChangesViewModel::PendingChangesViewModel(QObject* parent) : QObject(parent) {}

PendingChangesViewModel::PendingChangesViewModel(Services services, QObject* parent) : QObject(parent)
{
    setServices(services);
}

void PendingChangesViewModel::classBegin()
{
    ViewModelBinders::bindFromEngine(*this);
}

void PendingChangesViewModel::setServices(Services services)
{
    // The old connections go first: otherwise a replaced service would still drive this object,
    // and one passed twice would run refresh twice per signal.
    if (m_services.repository)
        m_services.repository->disconnect(this);
    if (m_services.translations)
        m_services.translations->disconnect(this);
    m_services = services;
    if (HierarchyRepository* repository = m_services.repository) {
        // Going on or off line changes only values read live, so a signal is enough; an outbox
        // change also alters the rows, which must be loaded again.
        connect(repository, &HierarchyRepository::onlineChanged, this, &PendingChangesViewModel::stateChanged);
        connect(repository, &HierarchyRepository::outboxChanged, this, &PendingChangesViewModel::refresh);
    }
    if (m_services.translations) {
        // The rows store translated text, so a new language means building them again.
        connect(m_services.translations, &TranslationLookup::languageChanged, this, &PendingChangesViewModel::refresh);
    }
    refresh();
}

bool PendingChangesViewModel::offline() const
{
    return m_services.repository && !m_services.repository->online();
}

int PendingChangesViewModel::pendingCount() const
{
    return m_services.repository ? m_services.repository->pendingCount() : 0;
}

QString PendingChangesViewModel::t(const char* key, const QString& french) const
{
    return m_services.translations ? m_services.translations->t(QString::fromLatin1(key), french) : french;
}

QString PendingChangesViewModel::offlineText() const
{
    return t("offline", QStringLiteral("Hors ligne"));
}

QString PendingChangesViewModel::pendingText() const
{
    const int count = pendingCount();
    // Only exactly 1 takes the singular; 5 gives "5 modifications en attente". The number is
    // filled in after translation, so a translated text must keep its %1.
    return count == 1 ? t("pending_changes_one", QStringLiteral("%1 modification en attente")).arg(count)
                      : t("pending_changes_many", QStringLiteral("%1 modifications en attente")).arg(count);
}

QString PendingChangesViewModel::accessibleName() const
{
    // Only the parts that apply are joined: off line with 2 pending and 1 refused, the French
    // reads "Hors ligne, 2 modifications en attente, 1 non appliquée(s)".
    QStringList parts;
    if (offline())
        parts << offlineText();
    if (pendingCount() > 0)
        parts << pendingText();
    if (m_refusedCount > 0)
        parts << t("refused_changes_count", QStringLiteral("%1 non appliquée(s)")).arg(m_refusedCount);
    return parts.join(QStringLiteral(", "));
}

QString PendingChangesViewModel::describe(int kind, const QString& label) const
{
    switch (ReplicaEdit::Kind(kind)) {
    case ReplicaEdit::Kind::Create: return t("change_create", QStringLiteral("Création : %1")).arg(label);
    case ReplicaEdit::Kind::Update: return t("change_update", QStringLiteral("Modification : %1")).arg(label);
    case ReplicaEdit::Kind::Delete: return t("change_delete", QStringLiteral("Suppression : %1")).arg(label);
    case ReplicaEdit::Kind::Complete: return t("change_complete", QStringLiteral("Terminé : %1")).arg(label);
    case ReplicaEdit::Kind::Reopen: return t("change_reopen", QStringLiteral("Réouverture : %1")).arg(label);
    }
    // Reached when kind matches none of the cases, which a cast from int allows; the label then
    // stands alone.
    return label;
}

void PendingChangesViewModel::refresh()
{
    emit stateChanged();
    HierarchyRepository* repository = m_services.repository;
    if (!repository)
        return;
    repository->loadPendingChanges(this, [this](const QList<OutboxEntry>& pending) {
        // Nested so that both lists are at hand and the model is set once, pending rows first. The
        // pending list is captured by value, to last until this second callback.
        m_services.repository->loadRefusedChanges(this, [this, pending](const QList<RefusedChange>& refused) {
            QList<PendingChangesModel::Row> rows;
            for (const OutboxEntry& entry : pending)
                rows.append({describe(int(entry.kind), entry.label), {}, false, entry.seq});
            for (const RefusedChange& change : refused)
                rows.append({describe(int(change.kind), change.label), change.message, true, change.seq});
            m_changes.setRows(std::move(rows));
            // The count changes after the first signal, so shown and accessibleName need another
            // one, but only if it moved.
            if (m_refusedCount != refused.size()) {
                m_refusedCount = int(refused.size());
                emit stateChanged();
            }
        });
    });
}

void PendingChangesViewModel::dismiss(qint64 seq)
{
    // The row stays in the model until a later refresh loads the lists again.
    if (m_services.repository)
        m_services.repository->dismissRefusedChange(seq);
}

void PendingChangesViewModel::retry()
{
    if (m_services.repository)
        m_services.repository->retryNow();
}
