/*
 * Builds the detail window around a table model and its grid, and implements DetailGrid so that
 * the handlers in DetailActions can move the current cell and reload. A button click first writes
 * any open cell edit and then runs its handler, which calls back into this window. Edits made in
 * the grid go through the model, whose signals are turned into announcements or an error report.
 * DetailGrid counts rows and columns from 1 and Qt from 0; the conversion happens in currentRow,
 * setCurrentCell and reload.
 */
#include "detail/EntryDetailWindow.h"

#include "detail/DetailRules.h"
#include "shell/Controls.h"
#include "shell/DataFileEvents.h"
#include "shell/Database.h"
#include "shell/Handler.h"
#include "shell/Ui.h"
#include "store/Questionnaire.h"
#include "store/RecordStore.h"
#include "store/RecordTableModel.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace tabulon::detail {

void DetailTable::commitOpenEdit() {
    if (state() != QAbstractItemView::EditingState)
        return;
    // For a cell being edited, indexWidget returns its editor. The data is committed first, since
    // closing the editor does not write it, and NoHint keeps the view from opening a neighbouring
    // cell.
    if (QWidget* editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

EntryDetailWindow::EntryDetailWindow(QScreen* screen, QWidget* parent)
    : shell::ProgramDialog(parent) {
    setObjectName(QStringLiteral("EntryDetailWindow"));
    setWindowTitle(QStringLiteral("Tabulon2.4 -- 录入数据明细和修改"));

    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // With no screen at all the layout falls back to 800 x 600.
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 800, 600);
    const DetailLayout layout = detailLayout(area.width(), area.height());
    detailWindowWidth_ = layout.width;
    detailWindowHeight_ = layout.height;
    move(area.topLeft());
    setFixedSize(layout.width, layout.height);

    provider_ = new store::RecordTableModel(this);
    provider_->setObjectName(QStringLiteral("数据库提供者2"));
    provider_->setEditable(true);
    grid_ = new DetailTable(this);
    shell::place(grid_, QStringLiteral("表格2"), -2, -1, layout.gridWidth, layout.gridHeight);
    grid_->setModel(provider_);
    grid_->setAccessibleName(QStringLiteral("录入数据明细"));
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->verticalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid_->verticalHeader()->setDefaultSectionSize(20);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->horizontalHeader()->setDefaultSectionSize(48);
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    // A cell edit passes through no handler in DetailActions, so the other windows are told from
    // here.
    connect(provider_, &store::RecordTableModel::dataChanged, this,
            [] { shell::dataFileEvents().announce(shell::DataFileChange::RecordsEdited); });
    // A failed write is reported once its editor has closed.
    connect(
        provider_, &store::RecordTableModel::cellWriteFailed, this,
        [this] { shell::runHandler([this] { reportCellWriteFailed(*this); }); },
        Qt::QueuedConnection);

    // The frame starts 30 pixels above the window's bottom and is 34 high, so its lower edge falls
    // outside the window.
    auto* strip = new QFrame(this);
    shell::place(strip, QStringLiteral("外形框1"), 0, layout.frameTop, layout.frameWidth, 34);
    strip->setFrameShape(QFrame::Box);
    strip->lower();

    QLabel* legend =
        shell::addTransparentLabel(this, {"透明标签8", "1A2B3C4D5E6F7G8H9I10U11V12W13X14Y15Z", 24,
                                          layout.legendTop, 296, 16, shell::fonts::song14});
    // A face with wider digits than 宋体 gets the room up to the first button.
    const int legendWidth = legend->fontMetrics().horizontalAdvance(legend->text()) + 2;
    // The label starts at 24 and stops 4 pixels short of the first button: on a screen 1024 wide
    // that button is at 622, which limits the label to 594.
    if (legendWidth > legend->width())
        legend->resize(std::min(legendWidth, layout.buttonLefts.front() - 24 - 4), 16);

    // The order must match buttonNames, because the loop below pairs the two by index. Moving an
    // entry in just one of them would give a button another button's action.
    const std::function<void()> handlers[] = {
        [this] { readInDataFile(*this); },
        [this] { mergeDataFile(*this); },
        [] { saveDataFileAs(); },
        [this] { goToFirstQuestionnaire(*this); },
        [this] { goToLastRecord(*this); },
        [this] { deleteCurrentRecord(*this); },
        [this] { insertBlankRecord(*this); },
        [this] { removeAllRecords(*this); },
        [this] { returnToEntryWindow(); },
    };
    for (size_t i = 0; i < buttonNames.size(); ++i) {
        QPushButton* b =
            shell::addButton(this, {buttonNames[i], buttonNames[i], layout.buttonLefts[i],
                                    layout.buttonTop, 36, 22, shell::fonts::song12});
        // A cell still being edited is written before the button acts.
        shell::routeSignal(b, &QPushButton::clicked, this, [this, h = handlers[i]] {
            // The edit has to reach the file first, as the handler may delete, replace or copy the
            // records. The handler h is captured by value because the handlers array ends with the
            // constructor.
            grid_->commitOpenEdit();
            h();
        });
    }

    // The model is loaded before the cell is set, since the row does not exist in the grid until
    // then. The window therefore opens on the last record; with no records no cell becomes
    // current.
    shell::runHandler([this] {
        shell::useDatabase(store::dataFileName);
        provider_->setDatabaseName(store::dataFileName);
        setCurrentCell(store::recordCount(), 1);
        store::closeDatabase(store::dataFileName);
    });
}

// Returns null when no button has that object name.
QPushButton* EntryDetailWindow::button(const QString& name) const {
    return findChild<QPushButton*>(name);
}

int EntryDetailWindow::currentRow() const {
    const QModelIndex cell = grid_->currentIndex();
    return cell.isValid() ? cell.row() + 1 : 0;
}

void EntryDetailWindow::setCurrentCell(int row, int column) {
    // Row or column 0, or one past the end, gives an invalid index, which is how the rule of
    // DetailGrid for missing rows is kept.
    const QModelIndex cell = provider_->index(row - 1, column - 1);
    if (!cell.isValid())
        return;
    grid_->setCurrentIndex(cell);
    grid_->scrollTo(cell);
}

void EntryDetailWindow::reload() {
    // Row and column are read before the model loads again, because a reload can invalidate the
    // index. With row 12 current and 9 rows left, the cell moves to row 9 in the same column;
    // without a current cell none is set.
    const QModelIndex before = grid_->currentIndex();
    const int column = before.isValid() ? before.column() + 1 : 1;
    provider_->setDatabaseName(store::dataFileName);
    const int row = rowAfterReload(before.isValid() ? before.row() + 1 : 0, provider_->rowCount());
    if (row > 0)
        setCurrentCell(row, column);
}

void EntryDetailWindow::returnToEntryWindow() {
    // The click that leads here has already written the open edit. Closing by the frame does not
    // pass through this method, so the flag stays false.
    returned_ = true;
    accept();
}

void EntryDetailWindow::closeEvent(QCloseEvent* event) {
    // Done before the base class handles the event, while the editor is still open and its text
    // can be read.
    shell::runHandler([this] { grid_->commitOpenEdit(); });
    shell::ProgramDialog::closeEvent(event);
}

bool openDetailWindow(QScreen* screen) {
    EntryDetailWindow window(screen);
    shell::runModal(window);
    // The window lives on the stack, so the flag is read before it is destroyed on return.
    return window.returned();
}

} // namespace tabulon::detail
