/*
 * Keeps gadget values as variants and serves them to views by turning a role number into a
 * property index of the row type. New rows either replace the old ones position by position or
 * arrive through a model reset, and countChanged follows once the row signals are done.
 */
#include "core/gadget_list_model.h"

#include <QMetaProperty>

GadgetListModel::GadgetListModel(const QMetaObject& rowType, QObject* parent)
    : QAbstractListModel(parent), m_rowType(rowType)
{
}

int GadgetListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant GadgetListModel::data(const QModelIndex& index, int role) const
{
    // Reverses the numbering of roleNames: Qt::UserRole + 2 reads property 2. Built-in roles such
    // as Qt::DisplayRole come out negative and give an empty variant.
    const int property = role - Qt::UserRole;
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) || property < 0
        || property >= m_rowType.propertyCount())
        return {};
    return m_rowType.property(property).readOnGadget(m_rows.at(index.row()).constData());
}

QHash<int, QByteArray> GadgetListModel::roleNames() const
{
    QHash<int, QByteArray> roles;
    for (int property = m_rowType.propertyOffset(); property < m_rowType.propertyCount(); ++property)
        roles.insert(Qt::UserRole + property, m_rowType.property(property).name());
    return roles;
}

void GadgetListModel::setRowValues(QList<QVariant> rows)
{
    const qsizetype kept = std::min(rows.size(), m_rows.size());
    for (qsizetype row = 0; row < kept; ++row) {
        if (m_rows.at(row) == rows.at(row))
            continue;
        m_rows[row] = rows.at(row);
        emit dataChanged(index(int(row)), index(int(row)));
    }
    if (rows.size() > m_rows.size()) {
        // Growing from 3 rows to 5 announces rows 3 to 4, then appends those two; the range must
        // be announced before the list changes.
        beginInsertRows({}, int(m_rows.size()), int(rows.size() - 1));
        m_rows.append(rows.mid(m_rows.size()));
        endInsertRows();
        emit countChanged();
    } else if (rows.size() < m_rows.size()) {
        beginRemoveRows({}, int(rows.size()), int(m_rows.size() - 1));
        m_rows.resize(rows.size());
        endRemoveRows();
        emit countChanged();
    }
}

void GadgetListModel::resetRowValues(QList<QVariant> rows)
{
    // Compared before the move below replaces the old rows.
    const bool countChanges = rows.size() != m_rows.size();
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    if (countChanges)
        emit countChanged();
}
