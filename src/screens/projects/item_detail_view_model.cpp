/*
 * Fetches one item with its children, shows the children as rows and turns row actions into
 * writes. The level, item id, name and colour are the page's inputs, and the level selects one
 * table of French texts and, through rowLevel(), the kind of child that the writes address. load()
 * asks the repository for the item and hands its children to the row model, where the form,
 * complete, delete and open methods later look rows up by id. Writes go through runWrite with the
 * toast text for success, and completing or deleting first passes through a confirmation. Services
 * have to be set before a load or a write, since both go to the repository.
 */
#include "screens/projects/item_detail_view_model.h"

#include "core/one_shot_timer.h"
#include "platform/clock.h"
#include "screens/projects/item_form_view_model.h"
#include "services/hierarchy_repository.h"
#include "services/project_api_service.h"
#include "shell/item_detail_arguments.h"

namespace {

const QColor kCompleteColor = QColor::fromRgba(0xFF10B981);
const QColor kDeleteColor = QColor::fromRgba(0xFFEF4444);

} // namespace

// Everything in which the three levels differ, by the level of the page.
struct ItemDetailViewModel::LevelTexts {
    // The tables in texts() fill these members by position, so a member added, removed or moved
    // here needs the same change in all three tables.
    QString countUnit;       // after the number of rows in the band
    QString rowsHeader;
    QString emptyTitle;
    QString emptyMessage;
    QString allShown;
    QString newItem;
    QString created;
    QString edited;
    QString completed;
    QString reopened;
    QString deleted;
    QString completeTitle;
    QString completeMessage; // %1: the row's name
    QString deleteTitle;
    QString deleteMessage;   // %1: the row's name
    QString openFallback;    // the title of a child page whose name is missing
};

const ItemDetailViewModel::LevelTexts& ItemDetailViewModel::texts() const
{
    // The tables are function statics, built on first use and kept until the program ends. A
    // reference from texts() therefore stays valid even if the page changes level while a caller
    // still holds it.
    static const LevelTexts project{
        QStringLiteral(" actions"),
        QStringLiteral("ACTIONS"),
        QStringLiteral("Aucune action"),
        QStringLiteral("Ajoutez votre première action"),
        QStringLiteral("Toutes les actions sont affichées"),
        QStringLiteral("Nouvelle action"),
        QStringLiteral("Action créée avec succès"),
        QStringLiteral("Action modifiée"),
        QStringLiteral("Action terminée !"),
        QStringLiteral("Action réouverte"),
        QStringLiteral("Action supprimée"),
        QStringLiteral("Terminer l'action"),
        QStringLiteral("Voulez-vous marquer \"%1\" comme terminée ?\n\nToutes les sous-actions et tâches seront "
                       "également marquées comme terminées."),
        QStringLiteral("Supprimer l'action"),
        QStringLiteral("Voulez-vous vraiment supprimer \"%1\" ?\n\nToutes les sous-actions et tâches seront "
                       "également supprimées."),
        QStringLiteral("Action"),
    };
    // The null string is the empty message: this level and the next show a title alone when there
    // are no rows, and the slot has to stay so that the later texts keep their places.
    static const LevelTexts action{
        QStringLiteral(" sous-actions"),
        QStringLiteral("SOUS-ACTIONS"),
        QStringLiteral("Aucune sous-action"),
        QString(),
        QStringLiteral("Toutes les sous-actions sont affichées"),
        QStringLiteral("Nouvelle sous-action"),
        QStringLiteral("Sous-action créée"),
        QStringLiteral("Sous-action modifiée"),
        QStringLiteral("Sous-action terminée !"),
        QStringLiteral("Sous-action réouverte"),
        QStringLiteral("Sous-action supprimée"),
        QStringLiteral("Terminer la sous-action"),
        QStringLiteral("Voulez-vous marquer \"%1\" comme terminée ?\n\nToutes les tâches seront également marquées "
                       "comme terminées."),
        QStringLiteral("Supprimer la sous-action"),
        QStringLiteral("Voulez-vous vraiment supprimer \"%1\" ?\n\nToutes les tâches seront également supprimées."),
        QStringLiteral("Sous-action"),
    };
    static const LevelTexts subAction{
        QStringLiteral(" tâches"),
        QStringLiteral("TÂCHES"),
        QStringLiteral("Aucune tâche"),
        QString(),
        QStringLiteral("Toutes les tâches sont affichées"),
        QStringLiteral("Nouvelle tâche"),
        QStringLiteral("Tâche créée"),
        QStringLiteral("Tâche modifiée"),
        QStringLiteral("Tâche terminée !"),
        QStringLiteral("Tâche réouverte"),
        QStringLiteral("Tâche supprimée"),
        QStringLiteral("Terminer la tâche"),
        QStringLiteral("Voulez-vous marquer \"%1\" comme exécutée ?"),
        QStringLiteral("Supprimer la tâche"),
        QStringLiteral("Voulez-vous vraiment supprimer \"%1\" ?"),
        QStringLiteral("Tâche"),
    };
    // The texts describe the children, so the table called project speaks of actions and the one
    // called subAction speaks of tasks. The default branch makes sure that a reference is returned
    // for every value.
    switch (m_level) {
    case HierarchyLevel::Action: return action;
    case HierarchyLevel::SubAction: return subAction;
    default: return project;
    }
}

ItemDetailViewModel::ItemDetailViewModel(QObject* parent)
    : PageViewModel(parent), m_rows(new HierarchyRowModel(this))
{
    // The page's empty state follows the filtered count, so it also changes when the count moves
    // without a load. The model is a child of this object and is destroyed with it.
    connect(m_rows, &PagedListModel::countChanged, this, [this] { setEmpty(m_rows->filteredCount() == 0); });
}

// Delegating first matters: the row model has to exist before setServices() can give it a timer.
ItemDetailViewModel::ItemDetailViewModel(Services services, QObject* parent) : ItemDetailViewModel(parent)
{
    setServices(std::move(services));
}

void ItemDetailViewModel::setServices(Services services)
{
    // The argument is moved from here, so everything below reads m_services.
    m_services = std::move(services);
    setToastService(m_services.toasts);
    reloadWhenSynchronized(m_services.repository);
    if (m_services.repository) {
        // A page of an item created offline goes on with the id the server gave it.
        connect(m_services.repository, &HierarchyRepository::itemRenumbered, this,
                [this](int level, qint64 temporaryId, qint64 serverId) {
                    // Both the level and the id have to match, so a renumbering at another level
                    // leaves this page alone. After the swap, later loads and creations use the
                    // server's id.
                    if (level == static_cast<int>(m_level) && m_itemId == temporaryId)
                        m_itemId = serverId;
                });
    }
    // Without a factory the row model keeps the timer it already has. With one, each call makes a
    // new timer and hands its ownership to the model.
    if (m_services.newTimer)
        m_rows->setLoadMoreTimer(m_services.newTimer());
}

// The name and colour travel with the id, so the opened page has something to show before its own
// load has finished. The method is static so that a caller needs no page object to build the
// arguments.
DetailFrameArguments ItemDetailViewModel::frameFor(HierarchyLevel level, qint64 id, const QString& name,
                                                   const QColor& pageColor, const QStringList& breadcrumbs)
{
    // The name is given twice on purpose: once to the page itself here, and once to the frame
    // around it below.
    const ItemDetailArguments page{
        .level = static_cast<int>(level), .itemId = id, .itemName = name, .pageColor = pageColor};
    // The page's arguments are wrapped in a QVariant, which lets the frame carry them without
    // knowing their type.
    return {
        .name = name,
        .breadcrumbs = breadcrumbs,
        .detailRoute = Routes::ItemDetail,
        .detailArguments = QVariant::fromValue(page),
    };
}

void ItemDetailViewModel::setLevel(int level)
{
    // A level from QML is a plain int, so it is clamped before the cast: -1 becomes 0 and 7
    // becomes 2. A task can therefore never be the item of a page.
    const auto next = static_cast<HierarchyLevel>(std::clamp(level, 0, 2));
    if (next == m_level)
        return;
    m_level = next;
    // The header, the empty texts, rowsOpen and errorInRed all notify through this one signal, so
    // a level change refreshes them together.
    emit inputsChanged();
}

void ItemDetailViewModel::setItemId(qint64 id)
{
    if (id == m_itemId)
        return;
    m_itemId = id;
    emit inputsChanged();
}

void ItemDetailViewModel::setItemName(const QString& name)
{
    if (name == m_itemName)
        return;
    m_itemName = name;
    emit inputsChanged();
}

void ItemDetailViewModel::setPageColor(const QColor& color)
{
    if (color == m_pageColor)
        return;
    m_pageColor = color;
    emit inputsChanged();
}

QDateTime ItemDetailViewModel::now() const
{
    // An injected clock takes precedence, which lets the overdue marks be computed for a chosen
    // moment; the system time is used otherwise.
    return m_services.clock ? m_services.clock->now() : QDateTime::currentDateTime();
}

QString ItemDetailViewModel::countChipText() const
{
    // The unit brings its own leading space: 12 rows on a sub-action's page give "12 tâches".
    // There is no singular form.
    return QString::number(m_rows->filteredCount()) + texts().countUnit;
}

QString ItemDetailViewModel::progressChipText() const
{
    return QString::number(m_itemProgress) + QLatin1Char('%');
}

QString ItemDetailViewModel::rowsHeader() const { return texts().rowsHeader; }
QString ItemDetailViewModel::emptyTitle() const { return texts().emptyTitle; }
QString ItemDetailViewModel::emptyMessage() const { return texts().emptyMessage; }
QString ItemDetailViewModel::allShownText() const { return texts().allShown; }
QString ItemDetailViewModel::newItemText() const { return texts().newItem; }

void ItemDetailViewModel::load()
{
    const HierarchyLevel level = m_level;
    const qint64 id = m_itemId;
    // The level and id are copied into the request, so it asks for the item the page had when the
    // load began, even if an input changes before the request runs.
    runLoad<std::optional<HierarchyItem>>(
        [repository = m_services.repository, level, id](QObject* context, auto done) {
            repository->getItem(level, id, context, std::move(done));
        },
        [this](const std::optional<HierarchyItem>& item) {
            // A load can succeed without an item. The page then counts as not loaded, with
            // progress 0 and no rows.
            m_itemLoaded = item.has_value();
            m_itemProgress = item ? item->progress : 0;
            // This has to come before setRows(), because it tells the model how to treat the pages
            // already shown when the new records arrive.
            m_rows->setNewRecordsKeepPages(loadingInPlace());
            m_rows->setRows(item ? item->children : QList<HierarchyItem>(), m_pageColor, now());
            // The empty state is also set directly, so it is right after a load that leaves the
            // count as it was, such as from 0 to 0, without relying on countChanged.
            setEmpty(m_rows->filteredCount() == 0);
            // The count chip notifies through itemChanged, so the signal comes last, once the rows
            // and the progress are both in place.
            emit itemChanged();
        });
}

void ItemDetailViewModel::prepareForm(ItemFormViewModel* form, qint64 id) const
{
    if (!form)
        return;
    // An id of 0 asks for a new child. An id that is not among the rows also ends in the empty
    // form, whose level is that of the children and not of the page.
    const HierarchyItem* row = id ? m_rows->row(id) : nullptr;
    if (row)
        form->resetFor(*row, m_pageColor);
    else
        form->resetForNew(rowLevel(), m_pageColor);
}

void ItemDetailViewModel::saveForm(ItemFormViewModel* form, qint64 id)
{
    // This check upholds the promise that a result's name is never empty, as result() itself only
    // trims.
    if (!form || !form->canSubmit())
        return;
    const ItemFormResult result = form->result();
    const qint64 parent = m_itemId;
    const LevelTexts& text = texts();
    const HierarchyLevel level = rowLevel();
    if (id == 0) {
        // Only a task carries a due date, so it has its own kind of creation. In both cases the
        // parent is the item of this page.
        const HierarchyWrite change =
            level == HierarchyLevel::Task
                ? HierarchyWrite::createTask(parent, NewTask{result.name, result.description, result.dueDate, result.color})
                : HierarchyWrite::createItem(level, parent, NewItem{result.name, result.description, result.color});
        runWrite(m_services.repository, change, text.created);
        return;
    }
    // Only what the user changed goes out, so that another device's edit of another field
    // stands. An emptied description is sent as "" so that the server clears it.
    const HierarchyItem* shown = m_rows->row(id);
    // The member pointer lets one comparison serve both the name and the colour. An absent value
    // in the change means that the field is left as it is.
    auto changed = [shown](const std::optional<QString>& now, std::optional<QString> HierarchyItem::*member) {
        return shown && now == (*shown).*member ? std::nullopt : now;
    };
    const std::optional<QString> name = changed(result.name, &HierarchyItem::name);
    // A missing description and an empty one count as the same here. A row without one and a blank
    // form send nothing, while clearing "Notes" gives an optional that holds "", which differs
    // from an absent one.
    const QString description = result.description.value_or(QString());
    const std::optional<QString> newDescription =
        shown && description == shown->description.value_or(QString()) ? std::nullopt : std::optional<QString>(description);
    const std::optional<QString> color = changed(result.color, &HierarchyItem::color);
    const QString label = shown ? shown->name.value_or(QString()) : QString();
    if (level == HierarchyLevel::Task) {
        std::optional<QDate> dueDate = result.dueDate;
        if (shown && shown->dueDate && dueDate == QDate::fromString(shown->dueDate->left(10), Qt::ISODate))
            dueDate.reset();
        runWrite(m_services.repository, HierarchyWrite::updateTask(id, TaskChanges{name, newDescription, dueDate, color}, label),
                 text.edited);
        return;
    }
    runWrite(m_services.repository, HierarchyWrite::updateItem(level, id, ItemChanges{name, newDescription, color}, label),
             text.edited);
}

void ItemDetailViewModel::toggleComplete(qint64 id)
{
    const HierarchyItem* row = m_rows->row(id);
    if (!row)
        return;
    const LevelTexts& text = texts();
    const HierarchyLevel level = rowLevel();
    const QString name = row->name.value_or(QString());
    // The row's current state picks the direction, so one method serves both ways of the toggle.
    if (row->isCompleted()) {
        runWrite(m_services.repository, HierarchyWrite::reopen(level, id, name), text.reopened);
        return;
    }
    // The callback holds copies of the level, name and toast, and not the row pointer, because a
    // reload can replace the rows while the question is open.
    askConfirmation(text.completeTitle, text.completeMessage.arg(name), QStringLiteral("Terminer"), kCompleteColor,
                    [this, level, id, name, toast = text.completed] {
                        runWrite(m_services.repository, HierarchyWrite::complete(level, id, name), toast);
                    });
}

void ItemDetailViewModel::deleteItem(qint64 id)
{
    const HierarchyItem* row = m_rows->row(id);
    if (!row)
        return;
    const LevelTexts& text = texts();
    const HierarchyLevel level = rowLevel();
    const QString name = row->name.value_or(QString());
    // As with completion, what will be removed is fixed when the question is asked: the id, level
    // and name are captured by value, and nothing is written unless the user confirms.
    askConfirmation(text.deleteTitle, text.deleteMessage.arg(name), QStringLiteral("Supprimer"), kDeleteColor,
                    [this, level, id, name, toast = text.deleted] {
                        runWrite(m_services.repository, HierarchyWrite::remove(level, id, name), toast);
                    });
}

void ItemDetailViewModel::openItem(qint64 id)
{
    const HierarchyItem* row = m_rows->row(id);
    // On a sub-action's page the rows are tasks, which have no page of their own, so opening one
    // does nothing.
    if (!row || !rowsOpen())
        return;
    const QString name = row->name.value_or(texts().openFallback);
    // The trail has four entries at every level: two fixed ones, this page's item and the child.
    // The child's page takes over this page's colour, not the colour of its row.
    openDetail(m_services.navigator,
               frameFor(rowLevel(), id, name, m_pageColor,
                        {QStringLiteral("Accueil"), QStringLiteral("Projets"), m_itemName, name}),
               [this] { reload(); });
}
