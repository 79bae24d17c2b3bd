#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>

// The rows of the list of pending changes: the changes waiting for the server, in the order
// they will be sent, then those the server refused, with its message.
class PendingChangesModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { TextRole = Qt::UserRole + 1, MessageRole, RefusedRole, SeqRole };

    struct Row {
        QString text;
        QString message; // the server's, for a refused change
        bool refused = false;
        qint64 seq = 0;
        bool operator==(const Row&) const = default;
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setRows(QList<Row> rows);
    const QList<Row>& rows() const { return m_rows; }

private:
    QList<Row> m_rows;
};
