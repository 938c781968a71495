/*
 * Serves table cells from pages of rows that are read on demand and kept in a list with the last
 * used in front. setDatabaseName comes first, since it fixes the fields and row count that bound
 * every later read; until then the table is empty. A read goes from data through cellText to
 * rowAt, which finds the page or loads it. setData writes to the file first and then patches the
 * loaded page.
 */
#include "store/RecordTableModel.h"

#include "store/DataFiles.h"
#include "store/RecordStore.h"

namespace tabulon::store {

namespace {
constexpr int kPageRows = 256;
// Together with the page size this bounds the cache at 16 × 256 = 4096 rows.
constexpr size_t kMaxPages = 16;

// Rows first … first + count - 1 of a database. A value that is not a text fails the page's
// read; the page is then read row by row and a row holding such a value shows empty cells.
std::vector<Record> readPage(const QString& name, int first, int count, int fields) {
    try {
        return readRowsOf(name, first, count);
    } catch (const FieldTypeError&) {
    }
    std::vector<Record> rows;
    rows.reserve(size_t(count));
    for (int r = first; r < first + count; ++r) {
        try {
            std::vector<Record> one = readRowsOf(name, r, 1);
            // The file can hold fewer records than when the rows were counted; the page then stays
            // short, and rowAt checks for that.
            if (one.empty())
                break;
            rows.push_back(std::move(one.front()));
        } catch (const FieldTypeError&) {
            // The blank row holds the place, so the rows after it keep their index in the page.
            rows.emplace_back(size_t(fields));
        }
    }
    return rows;
}

} // namespace

struct RecordTableModel::Page {
    int first = 0; // 0-based row of the page's first row
    std::vector<Record> rows;
};

RecordTableModel::RecordTableModel(QObject* parent) : QAbstractTableModel(parent) {}

RecordTableModel::~RecordTableModel() = default;

void RecordTableModel::setDatabaseName(const QString& name) {
    beginResetModel();
    name_ = name;
    pages_.clear();
    fields_ = name.isEmpty() ? QStringList() : fieldNamesOf(name);
    // A database without readable fields shows no rows either, and its records are not counted.
    rows_ = fields_.isEmpty() ? 0 : rowCountOf(name);
    endResetModel();
}

int RecordTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int RecordTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(fields_.size());
}

const std::vector<QString>* RecordTableModel::rowAt(int row) const {
    if (row < 0 || row >= rows_)
        return nullptr;
    // Pages start at multiples of 256: row 600 lies in the page starting at 600 - 88 = 512.
    const int first = row - row % kPageRows;
    for (auto it = pages_.begin(); it != pages_.end(); ++it) {
        if ((*it)->first == first) {
            // Splicing moves the list node without copying rows, so the page found is the front
            // one below.
            if (it != pages_.begin())
                pages_.splice(pages_.begin(), pages_, it);
            const auto& rows = pages_.front()->rows;
            const size_t i = size_t(row - first);
            return i < rows.size() ? &rows[i] : nullptr;
        }
    }
    auto page = std::make_shared<Page>();
    page->first = first;
    // Record numbers start at 1, hence first + 1. The last page is cut to the rows left: with 600
    // rows, the page at 512 asks for 88.
    page->rows =
        readPage(name_, first + 1, std::min(kPageRows, rows_ - first), int(fields_.size()));
    pages_.push_front(std::move(page));
    // Drops the page unused for longest. A pointer returned earlier may point into it, so callers
    // copy the text before asking for another row.
    if (pages_.size() > kMaxPages)
        pages_.pop_back();
    const auto& rows = pages_.front()->rows;
    const size_t i = size_t(row - first);
    return i < rows.size() ? &rows[i] : nullptr;
}

QString RecordTableModel::cellText(int row, int column) const {
    const std::vector<QString>* r = rowAt(row - 1);
    if (!r || column < 1 || column > int(r->size()))
        return {};
    return (*r)[size_t(column - 1)];
}

QVariant RecordTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return cellText(index.row() + 1, index.column() + 1);
}

Qt::ItemFlags RecordTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (editable_ && index.isValid())
        f |= Qt::ItemIsEditable;
    return f;
}

bool RecordTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!editable_ || role != Qt::EditRole || !index.isValid() || index.row() >= rows_ ||
        index.column() >= int(fields_.size()))
        return false;
    const int row = index.row() + 1;
    const int column = index.column() + 1;
    const QString text = value.toString();
    // Unchanged text counts as success without a write or a signal. The comparison also loads the
    // row's page, which is patched below.
    if (text == cellText(row, column))
        return true;
    if (!writeFieldOf(name_, row, column, text)) {
        emit cellWriteFailed(row, column);
        return false;
    }
    const int first = index.row() - index.row() % kPageRows;
    for (const auto& page : pages_) {
        const size_t i = size_t(index.row() - first);
        if (page->first == first && i < page->rows.size() &&
            size_t(index.column()) < page->rows[i].size())
            page->rows[i][size_t(index.column())] = text;
    }
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

QVariant RecordTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    // Columns are headed by field names, rows by their record number.
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < fields_.size() ? QVariant(fields_[section]) : QVariant();
    return section >= 0 && section < rows_ ? QVariant(section + 1) : QVariant();
}

} // namespace tabulon::store
