#pragma once
// A grid's database provider: shows the records of one database, row r = record r + 1 and
// column c = field c + 1, reading rows lazily in pages by record number with a bounded cache.
// The row count is taken when the database name is set; setting the name again (even to the
// same name) re-reads the file as it now stands. Read-only unless made editable; never moves
// the engine's current database or record.

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>

#include <list>
#include <memory>
#include <vector>

namespace tabulon::store {

class RecordTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RecordTableModel(QObject* parent = nullptr);
    ~RecordTableModel() override;

    void setDatabaseName(const QString& name);
    QString databaseName() const { return name_; }

    // Editable: a cell set through setData is written at once to its record and field
    // (writeFieldOf); a failed write keeps the cell as it was and emits cellWriteFailed.
    void setEditable(bool editable) { editable_ = editable; }
    bool isEditable() const { return editable_; }
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // Text of a cell, 1-based like the grids' rows and columns; empty outside.
    QString cellText(int row, int column) const;

signals:
    void cellWriteFailed(int row, int column);

private:
    struct Page;
    const std::vector<QString>* rowAt(int row) const;

    QString name_;
    QStringList fields_;
    int rows_ = 0;
    bool editable_ = false;
    mutable std::list<std::shared_ptr<Page>> pages_; // most recently used first
};

} // namespace tabulon::store
