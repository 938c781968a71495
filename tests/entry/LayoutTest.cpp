// Every named control of the start window exists with its place, size and caption.

#include "TestRun.h"
#include "WindowTestMain.h"

#include "entry/DataEntryWindow.h"
#include "entry/EntryWarnings.h"
#include "shell/DrawingBoard.h"
#include "shell/Ui.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

using namespace tabulon;

// The window is built once and shared by all the tests here, which read it and change nothing. A
// test added here that alters a control would affect those run after it.
class LayoutTest : public QObject {
    Q_OBJECT

private slots:
    // The run comes first because the window is constructed from its state.
    void initTestCase() {
        run_ = std::make_unique<test::TestRun<>>();
        window_ = std::make_unique<entry::DataEntryWindow>(run_->state);
    }
    // Reverse order of construction: the window goes while the state it was built from still
    // exists.
    void cleanupTestCase() {
        window_.reset();
        run_.reset();
    }

    void controls_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("visible");
        // Leaving out the text gives a null QString, which tells controls() to skip the caption
        // check for a label. Buttons and line edits are compared in any case, so a button's row
        // has to state its caption.
        auto row = [](const char* name, int x, int y, int w, int h, const char* text = nullptr,
                      bool visible = true) {
            // The control's object name serves twice, as the label of the test row and as the name
            // to search for.
            QTest::newRow(name) << QString::fromUtf8(name) << QRect(x, y, w, h)
                                << (text ? QString::fromUtf8(text) : QString()) << visible;
        };
        row("编号", 445, 64, 87, 18, "");
        row("标签13", 404, 65, 36, 16, " 编号");
        row("透明标签8", 417, 4, 344, 16, "1-A  2-B  3-C  4-D  5-E  6-F  7-G  8-H  9-I");
        row("透明标签9", 555, 30, 211, 16, "10-U  11-V  12-W  13-X  14-Y  15-Z");
        row("透明标签6", 398, 35, 138, 16, "明显输入错误提示区 ←");
        row("画板1", 408, 487, 124, 18);
        row("撤消", 553, 486, 36, 20, "撤销");
        row("清空", 598, 486, 36, 20, "清空");
        row("明细", 642, 486, 36, 20, "明细");
        row("取消", 686, 486, 36, 20, "取消");
        row("加入", 731, 486, 36, 20, "加入");
        row("分组框3", 0, 58, 378, 496);
        row("表格2", 8, 67, 362, 416);
        row("透明标签7", 40, 482, 168, 24, "数据录入情况显示与查询区 ↑ ");
        row("透明标签20", 239, 487, 106, 16, " 问卷数据录入区 →");
        row("透明标签2", 42, 2, 130, 56, "Tabulon");
        row("透明标签3", 177, 19, 32, 24, "2.4");
        row("标签51", 583, 64, 66, 15, "21 -- 40");
        row("标签52", 703, 65, 66, 15, "41 -- 60");
        row("分组框1", 535, 57, 125, 26);
        row("分组框2", 660, 57, 125, 26);
        // From here on the rows expect hidden controls, nineteen in all, the same number
        // windowMenuAndTimer() expects of warningLabelNames(). Some of their places overlap, such
        // as 按 at (464, 40) and 数 at (468, 24), which does no harm while they are hidden.
        row("透明标签14", 464, 40, 25, 26, "按", false);
        row("透明标签13", 491, 40, 24, 24, "错", false);
        row("透明标签11", 514, 41, 26, 24, "键", false);
        row("透明标签15", 407, 24, 24, 24, "重", false);
        row("透明标签16", 419, 41, 16, 24, "复", false);
        row("透明标签17", 468, 24, 25, 24, "数", false);
        row("透明标签19", 494, 24, 16, 24, "太", false);
        row("透明标签18", 517, 24, 16, 24, "大", false);
        row("透明标签12", 440, 32, 24, 24, "×", false);
        row("透明标签21", 368, 136, 24, 24, "×", false);
        row("透明标签22", 780, 264, 24, 24, "×", false);
        row("透明标签23", 369, 232, 24, 24, "×", false);
        row("透明标签24", 369, 352, 24, 24, "×", false);
        row("透明标签25", 520, 482, 24, 24, "×", false);
        row("透明标签26", 781, 448, 24, 24, "×", false);
        row("透明标签27", 780, 360, 24, 24, "×", false);
        row("透明标签28", 780, 120, 24, 24, "×", false);
        row("透明标签29", 682, 48, 24, 24, "×", false);
        row("透明标签30", 396, 476, 24, 24, "×", false);
    }

    void controls() {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        QFETCH(bool, visible);
        // Searches by object name through all levels of children. Requiring exactly one match
        // catches a duplicated name as well as a missing control.
        const auto found = window_->findChildren<QWidget*>(name);
        QCOMPARE(found.size(), 1);
        QWidget* w = found.front();
        // Geometry is relative to the control's own parent, so moving a control into another
        // container changes the numbers expected here.
        QCOMPARE(w->geometry(), geometry);
        // isVisibleTo tells whether the control would show if the window did, so the result does
        // not depend on the window being on screen.
        QCOMPARE(w->isVisibleTo(window_.get()), visible);
        if (auto* label = qobject_cast<QLabel*>(w); label && !text.isNull())
            QCOMPARE(label->text(), text);
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            QCOMPARE(button->text(), text);
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            QCOMPARE(edit->text(), text);
    }

    void answerBoxesInThreeColumns() {
        for (int q = 1; q <= 60; ++q) {
            // Question 59 is the exception: its box is named with a lower-case f. The check after
            // the loop makes sure no box has the upper-case name too.
            const QString name = q == 59 ? QStringLiteral("f59") : QStringLiteral("F%1").arg(q);
            auto* box = window_->findChild<QLineEdit*>(name);
            QVERIFY2(box, qPrintable(name));
            QCOMPARE(box, window_->answerBox(q));
            // Boxes run down each column of 20 before moving right. Question 45 gives column 2,
            // row 4, so its box is at x = 408 + 252 = 660 and y = 84 + 80 = 164.
            const int column = (q - 1) / 20, row = (q - 1) % 20;
            QCOMPARE(box->geometry(), QRect(408 + 126 * column, 84 + 20 * row, 124, 18));
            QCOMPARE(box->maxLength(), 15);
            QCOMPARE(box->text(), QString());
            QCOMPARE(shell::boxColor(box), shell::white);
            QVERIFY(box->font().bold());
            QCOMPARE(box->font().pixelSize(), 14);
        }
        QVERIFY(!window_->findChild<QLineEdit*>(QStringLiteral("F59")));
        // The label names skip 13 and 14: row 12 is 标签12, row 13 is 标签15 and row 20 is 标签22. 标签13
        // is the caption beside the number box.
        for (int r = 1; r <= 20; ++r) {
            auto* label =
                window_->findChild<QLabel*>(QStringLiteral("标签%1").arg(r <= 12 ? r : r + 2));
            QVERIFY(label);
            // Padded to two digits, so row 1 reads "01".
            QCOMPARE(label->text(), QStringLiteral("%1").arg(r, 2, 10, QLatin1Char('0')));
            // Each label sits one pixel lower than the box in its row: the first is at y = 85, the
            // box at 84.
            QCOMPARE(label->y() - 1, 84 + 20 * (r - 1));
        }
    }

    void windowMenuAndTimer() {
        QCOMPARE(window_->windowTitle(), QStringLiteral("Tabulon2.4 -- 数据录入"));
        QCOMPARE(window_->centralWidget()->size(), QSize(808, 568));
        QCOMPARE(shell::boxColor(window_->numberBox()), shell::paleYellow);
        // The mask drops the vertical bits, so only the horizontal alignment is tested.
        QCOMPARE(window_->numberBox()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        QCOMPARE(window_->warningTimer()->interval(), 4000);
        // The timer must already be running once the window is constructed; nothing in this test
        // starts it.
        QVERIFY(window_->warningTimer()->isActive());
        for (const char* caption : {"汇总计算", "交叉分析", "退出", "设各题答案数和最多可选数",
                                    "设统计方式", "开启", "关闭", "操作说明", "关于..."})
            QVERIFY2(window_->menuAction(QString::fromUtf8(caption)), caption);
        QCOMPARE(entry::warningLabelNames().size(), size_t(19));
    }

private:
    // Declared before the window so that, should the members be destroyed with both still set, the
    // window goes first.
    std::unique_ptr<test::TestRun<>> run_;
    std::unique_ptr<entry::DataEntryWindow> window_;
};

TABULON_WINDOW_TEST_MAIN(LayoutTest)
#include "LayoutTest.moc"
