// The statistics mode window: its layout, and the ticks that reach orderModeFlags only through
// 确定设置.

#include "TestRun.h"
#include "WindowTestMain.h"

#include "statmode/StatModeWindow.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

using namespace tabulon;

// Opens the statistics mode window on the state of a test run and follows the ticks between its
// sixty boxes and orderModeFlags. The run is built before each test and destroyed after it, so
// flags and recorded prompts do not carry over. Within a test several windows are opened in turn
// on the same state, which shows that saved ticks live in the flags and not in the window.
class StatModeWindowTest : public QObject {
    Q_OBJECT

private:
    // The question number is the index itself, 1 to 60, with no shift to 0.
    int flag(int q) const { return run_->state.orderModeFlags[q]; }
    // Gives the ticked questions in ascending order, so the result can be compared with a plain
    // list.
    static QList<int> ticked(const statmode::StatModeWindow& w) {
        QList<int> out;
        for (int q = 1; q <= 60; ++q)
            if (w.box(q)->isChecked())
                out << q;
        return out;
    }

private slots:
    void init() { run_ = std::make_unique<test::TestRun<>>(); }
    void cleanup() { run_.reset(); }

    void layout() {
        statmode::StatModeWindow w(run_->state);
        QCOMPARE(w.windowTitle(), QStringLiteral("Tabulon2.4 -- 设定统计方式"));
        QCOMPARE(w.geometry(), QRect(50, 50, 483, 372));
        // Samples from a grid filled column by column, ten questions to a column, with columns 72
        // pixels and rows 24 pixels apart. x60 is in the sixth column and tenth row: 32 + 5 * 72 =
        // 392 and 64 + 9 * 24 = 280.
        const struct {
            const char* name;
            QRect geometry;
            const char* text;
        } controls[] = {
            {"x1", {32, 64, 16, 16}, ""},
            {"x10", {32, 280, 16, 16}, ""},
            {"x11", {104, 64, 16, 16}, ""},
            {"x60", {392, 280, 16, 16}, ""},
            {"S1", {54, 63, 32, 18}, "题01"},
            {"S9", {54, 255, 32, 18}, "题09"},
            {"S10", {54, 279, 32, 18}, "题10"},
            {"S60", {414, 279, 32, 18}, "题60"},
            {"按钮1", {240, 306, 64, 22}, "确定设置"},
            {"按钮2", {320, 306, 40, 22}, "取消"},
            {"按钮3", {376, 306, 40, 22}, "退出"},
            {"标签1", {24, 16, 432, 48}, nullptr},
        };
        for (const auto& c : controls) {
            auto* widget = w.findChild<QWidget*>(QString::fromUtf8(c.name));
            QVERIFY2(widget, c.name);
            QCOMPARE(widget->geometry(), c.geometry);
            // Only a null text skips the comparison; "" is compared, so the tick boxes must carry
            // no caption of their own.
            if (!c.text)
                continue;
            if (auto* b = qobject_cast<QAbstractButton*>(widget))
                QCOMPARE(b->text(), QString::fromUtf8(c.text));
            else if (auto* l = qobject_cast<QLabel*>(widget))
                QCOMPARE(l->text(), QString::fromUtf8(c.text));
        }
        QVERIFY(w.findChild<QLabel*>("标签1")->text().startsWith("    说明：统计方式分为二种："));
        // The box has no caption, so its accessible name has to say which question it belongs to.
        QCOMPARE(w.box(7)->accessibleName(), QStringLiteral("题07"));
    }

    void savedTicksReachTheFlags() {
        {
            statmode::StatModeWindow w(run_->state);
            QVERIFY(ticked(w).isEmpty()); // first opening after start-up
            w.box(5)->setChecked(true);
            w.box(60)->setChecked(true);
            QCOMPARE(flag(5), 0); // ticks alone change nothing
            QTest::mouseClick(w.saveButton(), Qt::LeftButton);
            // Saving the same ticks again must leave the flags as they are and still show its
            // message, hence two boxes below.
            QTest::mouseClick(w.saveButton(), Qt::LeftButton);
        }
        // All sixty flags are checked, so a save that also touched another question would be
        // noticed.
        for (int q = 1; q <= 60; ++q)
            QCOMPARE(flag(q), q == 5 || q == 60 ? 1111 : 0);
        QCOMPARE(run_->prompts.shown.size(), size_t(2));
        for (const test::ShownBox& box : run_->prompts.shown) {
            QCOMPARE(box.text,
                     QStringLiteral("    设置已作保存，在退出本系统之前或没作过重新设置，"
                                    "本保存信息不被消除，如要作改变，重新设置一次即可。"));
            QCOMPARE(box.style, 0x40);
            QCOMPARE(box.title, QStringLiteral("提示"));
        }

        // Cleared and closed without saving: the next opening shows the saved ticks again.
        {
            statmode::StatModeWindow w(run_->state);
            QCOMPARE(ticked(w), (QList<int>{5, 60}));
            QTest::mouseClick(w.clearButton(), Qt::LeftButton);
            QVERIFY(ticked(w).isEmpty());
            // Shown first because a window that was never shown is not visible anyway, and the
            // check after 退出 would prove nothing.
            w.show();
            QTest::mouseClick(w.exitButton(), Qt::LeftButton);
            QVERIFY(!w.isVisible());
        }
        QCOMPARE(flag(5), 1111);
        {
            statmode::StatModeWindow w(run_->state);
            QCOMPARE(ticked(w), (QList<int>{5, 60}));
            // Clearing empties the boxes only; the save after it is what brings the flags back to
            // 0.
            QTest::mouseClick(w.clearButton(), Qt::LeftButton);
            QTest::mouseClick(w.saveButton(), Qt::LeftButton);
        }
        for (int q = 1; q <= 60; ++q)
            QCOMPARE(flag(q), 0);
    }

    void opensAsModalDialog() {
        bool seen = false;
        QTimer::singleShot(0, [&seen] {
            auto* w = qobject_cast<statmode::StatModeWindow*>(QApplication::activeModalWidget());
            seen = w && w->isModal() && !w->parentWidget();
            // The opening call below returns only when the window closes, so the callback has to
            // close it.
            if (w)
                QTest::mouseClick(w->exitButton(), Qt::LeftButton);
        });
        statmode::openStatModeWindow(run_->state);
        QVERIFY(seen);
    }

private:
    // Owns the state the windows work on. The windows are local to the tests and so are gone
    // before cleanup destroys it.
    std::unique_ptr<test::TestRun<>> run_;
};

TABULON_WINDOW_TEST_MAIN(StatModeWindowTest)
#include "StatModeWindowTest.moc"
