/*
 * Serves a stored list of rows by role and replaces it as a whole, through a model reset.
 */
#include "widgets/pending_changes_model.h"

int PendingChangesModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is itself a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant PendingChangesModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const Row& row = m_rows[index.row()];
    switch (role) {
    case TextRole: return row.text;
    case MessageRole: return row.message;
    case RefusedRole: return row.refused;
    case SeqRole: return row.seq;
    }
    return {};
}

QHash<int, QByteArray> PendingChangesModel::roleNames() const
{
    return {{TextRole, "text"}, {MessageRole, "message"}, {RefusedRole, "refused"}, {SeqRole, "seq"}};
}

void PendingChangesModel::setRows(QList<Row> rows)
{
    // A reset makes views rebuild their delegates, so an equal list leaves the model alone.
    if (rows == m_rows)
        return;
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}
