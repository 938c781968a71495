#pragma once
// EntryDetailWindow: every record of the data file in the editable grid 表格2 (row 1 the
// settings row, column 1 编号) and the nine buttons along the bottom edge. It is sized from the
// screen it opens on and routes every event to detail/DetailActions.h. A cell typed into is
// written to its record at once; a cell still being edited is written before any button acts
// and when the window closes.

#include "detail/DetailActions.h"

#include "shell/Controls.h"

#include <QTableView>

class QPushButton;
class QScreen;

namespace tabulon::store {
class RecordTableModel;
}

namespace tabulon::detail {

// The grid: commitOpenEdit() writes and closes a cell editor that is still open.
class DetailTable : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;
    void commitOpenEdit();
    bool editing() const { return state() == QAbstractItemView::EditingState; }
};

class EntryDetailWindow : public shell::ProgramDialog, public DetailGrid {
    Q_OBJECT
public:
    // The creation: sized from `screen` (the primary screen when null).
    explicit EntryDetailWindow(QScreen* screen, QWidget* parent = nullptr);

    DetailTable* grid() const { return grid_; }                     // 表格2
    store::RecordTableModel* provider() const { return provider_; } // 数据库提供者2
    QPushButton* button(const QString& name) const;
    // The size the creation gave the window: the screen less 2 in width and 27 in height.
    int detailWindowWidth() const { return detailWindowWidth_; }
    int detailWindowHeight() const { return detailWindowHeight_; }
    // Closed by 返回 (rather than by its frame).
    bool returned() const { return returned_; }

    // DetailGrid
    int currentRow() const override;
    void setCurrentCell(int row, int column) override;
    void reload() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void returnToEntryWindow();

    DetailTable* grid_ = nullptr;
    store::RecordTableModel* provider_ = nullptr;
    int detailWindowWidth_ = 0;
    int detailWindowHeight_ = 0;
    bool returned_ = false;
};

// Loads EntryDetailWindow as a modal window on `screen` and returns once it is destroyed:
// true when it was closed by 返回, which hands the focus back to the entry window's 编号.
bool openDetailWindow(QScreen* screen);

} // namespace tabulon::detail
