#pragma once

#include "screens/common/page_view_model.h"
#include "screens/projects/hierarchy_row_model.h"
#include "screens/projects/item_form_view_model.h"

#include <QColor>

#include <functional>
#include <memory>

class Clock;
class HierarchyRepository;
class Navigator;
class OneShotTimer;
class ProjectApiService;
class ToastService;

// The page of one project, action or sub-action and its children (actions, sub-actions or
// tasks): the band with its chips, the rows ten at a time, and the create, edit, complete,
// reopen, delete and open flows of the children. One page serves the three levels; the
// level decides the endpoints, the texts and what a row shows.
class ItemDetailViewModel : public PageViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int level READ level WRITE setLevel NOTIFY inputsChanged)
    Q_PROPERTY(qint64 itemId READ itemId WRITE setItemId NOTIFY inputsChanged)
    Q_PROPERTY(QString itemName READ itemName WRITE setItemName NOTIFY inputsChanged)
    Q_PROPERTY(QColor pageColor READ pageColor WRITE setPageColor NOTIFY inputsChanged)
    Q_PROPERTY(HierarchyRowModel* rows READ rows CONSTANT)
    Q_PROPERTY(bool itemLoaded READ itemLoaded NOTIFY itemChanged)
    Q_PROPERTY(QString countChipText READ countChipText NOTIFY itemChanged)
    Q_PROPERTY(QString progressChipText READ progressChipText NOTIFY itemChanged)
    Q_PROPERTY(QString rowsHeader READ rowsHeader NOTIFY inputsChanged)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY inputsChanged)
    Q_PROPERTY(QString emptyMessage READ emptyMessage NOTIFY inputsChanged)
    Q_PROPERTY(QString allShownText READ allShownText NOTIFY inputsChanged)
    Q_PROPERTY(QString newItemText READ newItemText NOTIFY inputsChanged)
    Q_PROPERTY(bool rowsOpen READ rowsOpen NOTIFY inputsChanged)
    Q_PROPERTY(bool errorInRed READ errorInRed NOTIFY inputsChanged)

public:
    enum Level { ProjectLevel, ActionLevel, SubActionLevel };
    Q_ENUM(Level)

    struct Services {
        ProjectApiService* api = nullptr;
        HierarchyRepository* repository = nullptr;
        ToastService* toasts = nullptr;
        Navigator* navigator = nullptr;
        const Clock* clock = nullptr;
        // The timer of the load-more step; empty for a real one.
        std::function<std::unique_ptr<OneShotTimer>()> newTimer;
    };

    explicit ItemDetailViewModel(QObject* parent = nullptr);
    ItemDetailViewModel(Services services, QObject* parent = nullptr);
    void setServices(Services services);

    // What the page frame and this page are pushed with, for an item of `level`.
    static DetailFrameArguments frameFor(HierarchyLevel level, qint64 id, const QString& name, const QColor& pageColor,
                                const QStringList& breadcrumbs);

    int level() const { return static_cast<int>(m_level); }
    void setLevel(int level);
    qint64 itemId() const { return m_itemId; }
    void setItemId(qint64 id);
    QString itemName() const { return m_itemName; }
    void setItemName(const QString& name);
    QColor pageColor() const { return m_pageColor; }
    void setPageColor(const QColor& color);

    HierarchyRowModel* rows() const { return m_rows; }
    bool itemLoaded() const { return m_itemLoaded; }
    QString countChipText() const;
    QString progressChipText() const;
    QString rowsHeader() const;
    QString emptyTitle() const;
    QString emptyMessage() const;
    QString allShownText() const;
    QString newItemText() const;
    bool rowsOpen() const { return m_level != HierarchyLevel::SubAction; }
    bool errorInRed() const { return m_level != HierarchyLevel::SubAction; }

    // Fills `form` for a new child, or for the listed child `id`.
    Q_INVOKABLE void prepareForm(ItemFormViewModel* form, qint64 id = 0) const;
    // Sends what `form` closed with: a creation, or an update of the child `id`.
    Q_INVOKABLE void saveForm(ItemFormViewModel* form, qint64 id = 0);
    // Completes a pending child (after confirmation) or reopens a completed one (at once).
    Q_INVOKABLE void toggleComplete(qint64 id);
    Q_INVOKABLE void deleteItem(qint64 id);
    // Opens a child's page over this one; this page reloads when it closes.
    Q_INVOKABLE void openItem(qint64 id);

signals:
    void inputsChanged();
    void itemChanged();

protected:
    void load() override;

private:
    struct LevelTexts;
    const LevelTexts& texts() const;
    HierarchyLevel rowLevel() const { return childLevel(m_level); }
    QDateTime now() const;

    Services m_services;
    HierarchyLevel m_level = HierarchyLevel::Project;
    qint64 m_itemId = 0;
    QString m_itemName;
    QColor m_pageColor = QColor::fromRgba(0xFF3B82F6);
    HierarchyRowModel* m_rows;
    bool m_itemLoaded = false;
    int m_itemProgress = 0;
};
