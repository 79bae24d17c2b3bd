#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QVariant>

// Display rows for QML: one row per gadget of the row type, one role per property of that
// type, named as the property is (a delegate reads `model.name`). Replacing the rows signals
// only what changed: rows that differ, then the rows added or removed at the end. Rows of
// another list altogether (another day's tasks) come with `resetRows`: one reset, after
// which a view can start again from its first row.
class GadgetListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    explicit GadgetListModel(const QMetaObject& rowType, QObject* parent = nullptr);

    template <typename Row>
    void setRows(const QList<Row>& rows)
    {
        setRowValues(valuesOf(rows));
    }
    template <typename Row>
    void resetRows(const QList<Row>& rows)
    {
        resetRowValues(valuesOf(rows));
    }
    template <typename Row>
    Row row(int index) const
    {
        return m_rows.at(index).value<Row>();
    }

    int count() const { return static_cast<int>(m_rows.size()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    template <typename Row>
    static QList<QVariant> valuesOf(const QList<Row>& rows)
    {
        QList<QVariant> values;
        values.reserve(rows.size());
        for (const Row& row : rows)
            values.append(QVariant::fromValue(row));
        return values;
    }
    void setRowValues(QList<QVariant> rows);
    void resetRowValues(QList<QVariant> rows);

    const QMetaObject& m_rowType;
    QList<QVariant> m_rows;
};
