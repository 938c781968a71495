// The structure settings window driven as the operator drives it: typing into the boxes found
// by name, clicking its buttons, with scripted message boxes and a data file of its own per test.

#include "setup/AnswerLimitsWindow.h"
#include "app/ProgramEntry.h"
#include "entry/DataEntryWindow.h"
#include "setup/SettingsActions.h"
#include "store/RecordStore.h"
#include "store/RecordTableModel.h"

#include "support/DataFile.h"
#include "support/ScriptedPrompts.h"
#include "support/TestRun.h"
#include "support/WindowTestMain.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <optional>

using namespace tabulon;
using setup::AnswerLimitsWindow;
using setup::Message;
namespace messages = setup::messages;

namespace {

const QString dataFile = QStringLiteral("pmrx003");

QString hashes(int n) {
    return QString(n, u'#');
}

// The data file holding exactly these records, closed again.
void writeDataFile(const std::vector<QStringList>& records) {
    QVERIFY(store::openDatabase(dataFile));
    store::selectDatabase(dataFile);
    for (const QStringList& r : records)
        QVERIFY(store::appendRecord(r));
    store::closeAllDatabases();
}

std::vector<QStringList> dataFileRecords() {
    std::vector<QStringList> out;
    const int n = store::rowCountOf(dataFile);
    for (const store::Record& r : store::readRowsOf(dataFile, 1, n))
        out.push_back(QStringList(r.begin(), r.end()));
    return out;
}

// A data file whose every insert or update of the given kind is refused by the file itself.
void refuseWrites(const QString& event, const QString& field = {}) {
    store::closeAllDatabases();
    store::releaseConnections();
    test::RawFile file(store::filePathOf(dataFile));
    QVERIFY2(file.refuseWrites(event, field), qPrintable(file.error()));
}

QString shownText(const std::vector<test::ShownBox>& shown) {
    QStringList texts;
    for (const auto& b : shown)
        texts << QStringLiteral("[%1|%2|%3]").arg(b.title).arg(b.style, 0, 16).arg(b.text);
    return texts.join(' ');
}

void expectShown(const test::ScriptedPrompts& prompts, const std::vector<Message>& expected) {
    QVERIFY2(prompts.shown.size() == expected.size(), qPrintable(shownText(prompts.shown)));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        QCOMPARE(prompts.shown[i].text, expected[i].text);
        QCOMPARE(prompts.shown[i].style, expected[i].style);
        QCOMPARE(prompts.shown[i].title, expected[i].title);
    }
}

} // namespace

class AnswerLimitsWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestRun<>> run_;
    std::unique_ptr<AnswerLimitsWindow> window_;

    AnswerLimitsWindow& openWindow() {
        window_ = std::make_unique<AnswerLimitsWindow>(run_->settingValues);
        window_->show();
        [[maybe_unused]] bool exposed = QTest::qWaitForWindowExposed(window_.get());
        return *window_;
    }
    QLineEdit* box(const QString& name) const {
        return window_->findChild<QLineEdit*>(name, Qt::FindDirectChildrenOnly);
    }
    void type(const QString& name, const QString& text) {
        QLineEdit* b = box(name);
        QVERIFY2(b, qPrintable(name));
        b->setText(text);
    }
    void click(const QString& name) {
        auto* button = window_->findChild<QPushButton*>(name, Qt::FindDirectChildrenOnly);
        QVERIFY2(button, qPrintable(name));
        QTest::mouseClick(button, Qt::LeftButton);
    }
    setup::SettingValues& g() { return run_->settingValues; }
    QString letter(int q) { return g().answerLetters[q]; }
    QString mask(int q) { return g().choiceMasks[q]; }
    bool globalsEmpty() {
        if (!g().idPattern.isEmpty())
            return false;
        for (int q = 1; q <= 60; ++q)
            if (!letter(q).isEmpty() || !mask(q).isEmpty())
                return false;
        return true;
    }

private slots:
    void init() { run_ = std::make_unique<test::TestRun<>>(); }
    void cleanup() {
        window_.reset();
        run_.reset();
    }

    void layoutAsDesigned() {
        AnswerLimitsWindow& w = openWindow();
        QCOMPARE(w.windowTitle(), QStringLiteral("Tabulon2.4 -- 设置各题答案数和最多可选数"));
        QCOMPARE(w.geometry(), QRect(50, 50, 589, 375));
        QCOMPARE(w.findChildren<QLineEdit*>().size(), 121);

        auto* note = w.findChild<QLabel*>("标签1");
        QVERIFY(note);
        QCOMPARE(note->geometry(), QRect(32, 19, 520, 24));
        QCOMPARE(note->font().pixelSize(), 12);
        QVERIFY(note->text().startsWith(QStringLiteral("  说明：1、在各题的左框内")));
        auto* digitsLabel = w.findChild<QLabel*>("S61");
        QVERIFY(digitsLabel);
        QCOMPARE(digitsLabel->text(), QStringLiteral("编号位数"));
        QCOMPARE(digitsLabel->geometry(), QRect(35, 56, 53, 16));
        QCOMPARE(box("编号")->geometry(), QRect(88, 55, 20, 19));

        const struct {
            const char* name;
            const char* caption;
            QRect rect;
        } buttons[] = {{"按钮1", "确定设置", {316, 49, 64, 22}},
                       {"按钮2", "修改设置", {387, 49, 64, 22}},
                       {"按钮4", "取消", {458, 49, 40, 22}},
                       {"按钮3", "返回", {504, 49, 40, 22}}};
        for (const auto& b : buttons) {
            auto* button = w.findChild<QPushButton*>(QString::fromUtf8(b.name));
            QVERIFY(button);
            QCOMPARE(button->text(), QString::fromUtf8(b.caption));
            QCOMPARE(button->geometry(), b.rect);
            QVERIFY(!button->autoDefault());
        }

        // Label, left box, right box of a question: the columns, the rows 24 apart, column 1
        // one pixel higher, two boxes of column 4 off the grid.
        const struct {
            int q, label, labelTop, y, k, boxTop;
        } questions[] = {{1, 33, 80, 64, 82, 79},       {10, 33, 296, 64, 82, 295},
                         {11, 121, 81, 152, 171, 80},   {20, 121, 297, 152, 171, 296},
                         {23, 209, 129, 240, 259, 128}, {37, 305, 225, 336, 355, 224},
                         {38, 305, 249, 336, 355, 246}, {39, 305, 273, 336, 355, 271},
                         {40, 305, 297, 336, 355, 296}, {45, 393, 177, 424, 443, 176},
                         {60, 481, 297, 512, 531, 296}};
        for (const auto& e : questions) {
            auto* label = w.findChild<QLabel*>(QStringLiteral("S%1").arg(e.q));
            QVERIFY(label);
            QCOMPARE(label->geometry(), QRect(e.label, e.labelTop, 32, 16));
            QCOMPARE(box(QStringLiteral("y%1").arg(e.q))->geometry(), QRect(e.y, e.boxTop, 20, 19));
            QCOMPARE(box(QStringLiteral("k%1").arg(e.q))->geometry(), QRect(e.k, e.boxTop, 20, 19));
        }
        QCOMPARE(w.findChild<QLabel*>("S9")->text(), QStringLiteral("题09"));
        QCOMPARE(w.findChild<QLabel*>("S60")->text(), QStringLiteral("题60"));

        for (QLineEdit* b : w.findChildren<QLineEdit*>()) {
            QCOMPARE(b->maxLength(), 2);
            QCOMPARE(b->alignment(), Qt::AlignCenter);
            QCOMPARE(b->font().pixelSize(), 14);
            QVERIFY(!b->font().bold());
            QCOMPARE(shell::boxColor(b), 0xBBFFFFu);
            QVERIFY(b->text().isEmpty());
        }
        QCOMPARE(w.focusWidget(), box("编号"));
    }

    void typingKeepsDigitsOnly() {
        openWindow();
        QLineEdit* y7 = box("y7");
        QTest::keyClicks(y7, "a1x5");
        QCOMPARE(y7->text(), QStringLiteral("15"));
        QTest::keyClicks(y7, "3");
        QCOMPARE(y7->text(), QStringLiteral("15"));
        // Enter in a box presses no button.
        QTest::keyClick(y7, Qt::Key_Return);
        QVERIFY(run_->prompts.shown.empty());
        QCOMPARE(store::rowCountOf(dataFile), 0);
    }

    // One box text to what its handler makes of it. Each box first takes "3", so a refused
    // text shows that the earlier value stays.
    void boxTexts_data() {
        QTest::addColumn<QString>("boxName");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("tooFew");

        const QString afterThree[] = {"C", "##", QStringLiteral("设#")};
        auto add = [](const char* name, const char* b, const char* text, const QString& value,
                      bool tooFew = false) {
            QTest::newRow(name) << QString::fromUtf8(b) << QString::fromUtf8(text) << value
                                << tooFew;
        };
        add("y 1", "y7", "1", "A");
        add("y 9", "y7", "9", "I");
        add("y 10", "y7", "10", "J");
        add("y 15", "y7", "15", "O");
        add("y 0", "y7", "0", afterThree[0]);
        add("y 05", "y7", "05", afterThree[0]);
        add("y 16", "y7", "16", afterThree[0]);
        add("y 99", "y7", "99", afterThree[0]);
        add("y empty", "y7", "", afterThree[0]);
        add("k 1", "k7", "1", "");
        add("k 2", "k7", "2", "#");
        add("k 12", "k7", "12", hashes(11));
        add("k 15", "k7", "15", hashes(14));
        add("k 00", "k7", "00", afterThree[1]);
        add("k 16", "k7", "16", afterThree[1]);
        add("k empty", "k7", "", afterThree[1]);
        add("digits 2", "编号", "2", QStringLiteral("设"));
        add("digits 6", "编号", "6", QStringLiteral("设####"));
        add("digits 7", "编号", "7", QStringLiteral("设#####"));
        add("digits 9", "编号", "9", QStringLiteral("设#######"));
        add("digits 1", "编号", "1", afterThree[2], true);
        add("digits 01", "编号", "01", afterThree[2], true);
        add("digits empty", "编号", "", afterThree[2], true);
        add("digits 05", "编号", "05", afterThree[2]);
        add("digits 12", "编号", "12", afterThree[2]);
    }
    void boxTexts() {
        QFETCH(QString, boxName);
        QFETCH(QString, text);
        QFETCH(QString, value);
        QFETCH(bool, tooFew);

        openWindow();
        type(boxName, "3");
        QVERIFY(run_->prompts.shown.empty());
        type(boxName, text);
        if (tooFew)
            expectShown(run_->prompts, {messages::tooFewDigits});
        else
            expectShown(run_->prompts, {});
        QCOMPARE(box(boxName)->text(), text); // no handler changes its box

        QString got;
        if (boxName.startsWith('y'))
            got = letter(7);
        else if (boxName.startsWith('k'))
            got = mask(7);
        else
            got = g().idPattern;
        QCOMPARE(got, value);
        // A box writes only its own element.
        for (int q = 1; q <= 60; ++q) {
            if (q == 7)
                continue;
            QVERIFY(letter(q).isEmpty());
            QVERIFY(mask(q).isEmpty());
        }
        if (boxName != QStringLiteral("编号"))
            QVERIFY(g().idPattern.isEmpty());
    }

    void typingRunsTheHandlerPerKeystroke() {
        openWindow();
        QLineEdit* y7 = box("y7");
        QTest::keyClicks(y7, "1");
        QCOMPARE(letter(7), QStringLiteral("A"));
        QTest::keyClicks(y7, "5");
        QCOMPARE(letter(7), QStringLiteral("O"));
        QTest::keyClick(y7, Qt::Key_Backspace);
        QCOMPARE(letter(7), QStringLiteral("A"));
        QTest::keyClick(y7, Qt::Key_Backspace);
        QCOMPARE(letter(7), QStringLiteral("A"));

        QTest::keyClicks(box("k7"), "12");
        QCOMPARE(mask(7), hashes(11));

        QLineEdit* digits = box("编号");
        QTest::keyClicks(digits, "2");
        QCOMPARE(g().idPattern, QStringLiteral("设"));
        QTest::keyClick(digits, Qt::Key_Backspace);
        expectShown(run_->prompts, {messages::tooFewDigits});
        QTest::keyClicks(digits, "12");
        expectShown(run_->prompts, {messages::tooFewDigits, messages::tooFewDigits});
        QCOMPARE(g().idPattern, QStringLiteral("设"));
        QVERIFY(run_->prompts.beeps == 0);
    }

    void firstTimeSettingsIntoEmptyFile() {
        openWindow();
        type("编号", "4");
        type("y1", "5");
        type("k1", "3");
        type("y2", "1");
        type("k3", "2"); // mask without letter: "#"
        type("y3", "2");
        type("y60", "15");
        type("k60", "15");
        click("按钮1");

        expectShown(run_->prompts, {messages::confirmed});
        const auto records = dataFileRecords();
        QCOMPARE(records.size(), std::size_t(1));
        QCOMPARE(records[0], test::settingsRow(QStringLiteral("设##"),
                                               QStringLiteral("1=E##;2=A;3=B#;60=O") + hashes(14)));
        QVERIFY(globalsEmpty());
        QCOMPARE(box("y1")->text(), QStringLiteral("5")); // the boxes keep their texts
        QCOMPARE(store::currentDatabase(), dataFile);     // the file stays open and current

        // The file now holds a record: a second confirmation is refused.
        run_->prompts.reset();
        click("按钮1");
        expectShown(run_->prompts, {messages::recordsPresent});
        QCOMPARE(dataFileRecords().size(), std::size_t(1));
    }

    void allEmptyStoresEmptyRow() {
        openWindow();
        click("按钮1");
        expectShown(run_->prompts, {messages::confirmed});
        const auto records = dataFileRecords();
        QCOMPARE(records.size(), std::size_t(1));
        QCOMPARE(records[0], test::questionnaireRow(QString()));
    }

    void confirmationRefusedWhileRecordsExist() {
        const QStringList settings = test::settingsRow(QStringLiteral("设#"), "1=C#");
        writeDataFile({settings});
        openWindow();
        type("编号", "7"); // over the limit, but the record count is tested first
        type("y1", "4");
        click("按钮1");
        expectShown(run_->prompts, {messages::recordsPresent});
        QCOMPARE(dataFileRecords(), std::vector<QStringList>{settings});
        QCOMPARE(letter(1), QStringLiteral("D"));
        QCOMPARE(g().idPattern, QStringLiteral("设#####"));
    }

    void failingChecksStoreNothing_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("fills"); // box=text
        QTest::addColumn<int>("message");       // 0 digits, 1 limit, 2 choices over answers

        for (const char* button : {"按钮1", "按钮2"}) {
            const QString b = QString::fromUtf8(button);
            auto add = [&](const char* name, QStringList fills, int message) {
                QTest::addRow("%s %s", button, name) << b << fills << message;
            };
            add("digits 7 first", {"编号=7", "y1=16", "k2=5"}, 0);
            add("y10 16", {"编号=6", "y10=16", "k1=20"}, 1);
            add("k60 99", {"y60=15", "k60=99"}, 1);
            add("k5 3, y5 empty", {"k5=3"}, 2);
            add("k5 4, y5 3", {"y5=3", "k5=4"}, 2);
        }
    }
    void failingChecksStoreNothing() {
        QFETCH(QString, button);
        QFETCH(QStringList, fills);
        QFETCH(int, message);

        const bool modifying = button == QStringLiteral("按钮2");
        const QStringList settings = test::settingsRow(QStringLiteral("设##"), "5=C#");
        const QStringList questionnaire = test::questionnaireRow("0001", {{5, "12"}});
        if (modifying)
            writeDataFile({settings, questionnaire});
        openWindow();
        for (const QString& fill : fills)
            type(fill.section('=', 0, 0), fill.section('=', 1));
        const QString idBefore = g().idPattern;
        const QString letter5 = letter(5), mask5 = mask(5);
        run_->prompts.reset();

        click(button);
        const Message expected[] = {messages::tooManyDigits, messages::countOverLimit,
                                    messages::choicesOverAnswers};
        expectShown(run_->prompts, {expected[message]});
        if (modifying)
            QCOMPARE(dataFileRecords(), (std::vector<QStringList>{settings, questionnaire}));
        else
            QCOMPARE(dataFileRecords().size(), std::size_t(0));
        QCOMPARE(g().idPattern, idBefore);
        QCOMPARE(letter(5), letter5);
        QCOMPARE(mask(5), mask5);
        QVERIFY(!box(fills.first().section('=', 0, 0))->text().isEmpty());
    }

    void modificationKeepsQuestionnaires() {
        const QStringList settings =
            test::settingsRow(QStringLiteral("设##"), "1=D#;3=C;4=F##;60=B");
        const std::vector<QStringList> questionnaires = {
            test::questionnaireRow("0001", {{1, "12"}, {3, "3"}}),
            test::questionnaireRow("0002", {{4, "W3"}, {60, "2"}}), test::questionnaireRow("0003")};
        std::vector<QStringList> file{settings};
        file.insert(file.end(), questionnaires.begin(), questionnaires.end());
        writeDataFile(file);

        openWindow();
        type("y3", "5");
        type("k3", "3");
        type("y4", "5"); // k4 untouched: one allowed choice
        type("k4", "");  // an emptied right box decides nothing
        click("按钮2");

        expectShown(run_->prompts, {messages::modified});
        const auto records = dataFileRecords();
        QCOMPARE(records.size(), std::size_t(4));
        QCOMPARE(records[0], test::settingsRow(QStringLiteral("设##"), "1=D#;3=E##;4=E;60=B"));
        for (std::size_t i = 0; i < questionnaires.size(); ++i)
            QCOMPARE(records[i + 1], questionnaires[i]);
        QVERIFY(globalsEmpty());

        // The digits box alone rewrites 编号 only.
        run_->prompts.reset();
        type("y3", "");
        type("y4", "");
        type("k3", "");
        type("编号", "6");
        click("按钮2");
        expectShown(run_->prompts, {messages::modified});
        QCOMPARE(dataFileRecords()[0],
                 test::settingsRow(QStringLiteral("设####"), "1=D#;3=E##;4=E;60=B"));
        QCOMPARE(dataFileRecords().size(), std::size_t(4));
    }

    // After a store the values are empty while the boxes keep their texts; a further store
    // in the same opening writes what the boxes show, not empty fields.
    void repeatedStoresWriteWhatTheBoxesShow() {
        openWindow();
        type("编号", "3");
        type("y1", "5");
        type("k1", "2");
        click("按钮1");
        expectShown(run_->prompts, {messages::confirmed});
        const QStringList first = test::settingsRow(QStringLiteral("设#"), "1=E#");
        QCOMPARE(dataFileRecords(), std::vector<QStringList>{first});
        QVERIFY(globalsEmpty());

        run_->prompts.reset();
        type("y2", "4");
        click("按钮2");
        expectShown(run_->prompts, {messages::modified});
        const QStringList second = test::settingsRow(QStringLiteral("设#"), "1=E#;2=D");
        QCOMPARE(dataFileRecords(), std::vector<QStringList>{second});

        run_->prompts.reset();
        click("按钮2");
        expectShown(run_->prompts, {messages::modified});
        QCOMPARE(dataFileRecords(), std::vector<QStringList>{second});
        QVERIFY(globalsEmpty());

        // A box text its handler refuses still leaves the value as it stands: "05" in y1 now
        // joins the empty letter with the mask that k1 shows.
        run_->prompts.reset();
        type("y1", "05");
        click("按钮2");
        expectShown(run_->prompts, {messages::modified});
        QCOMPARE(dataFileRecords()[0], test::settingsRow(QStringLiteral("设#"), "1=#;2=D"));
    }

    void modificationWithoutSettingsRow() {
        openWindow();
        type("编号", "4");
        type("y1", "5");
        click("按钮2");
        expectShown(run_->prompts, {messages::noSettingsRow});
        QCOMPARE(store::rowCountOf(dataFile), 0);
        QCOMPARE(g().idPattern, QStringLiteral("设##"));
        QCOMPARE(letter(1), QStringLiteral("E"));
    }

    void failedModificationChangesNothing() {
        const QStringList settings = test::settingsRow(QStringLiteral("设#"), "1=C#;60=B");
        const QStringList questionnaire = test::questionnaireRow("001", {{1, "3"}});
        writeDataFile({settings, questionnaire});
        // The file refuses a change of n60; n1 and 编号 come first in the row and must not be
        // written either.
        refuseWrites("UPDATE", "n60");

        openWindow();
        type("编号", "5");
        type("y1", "9");
        type("y60", "3");
        click("按钮2");
        expectShown(run_->prompts, {messages::storeFailed});
        QCOMPARE(dataFileRecords(), (std::vector<QStringList>{settings, questionnaire}));
        QCOMPARE(g().idPattern, QStringLiteral("设###"));
        QCOMPARE(letter(1), QStringLiteral("I"));
        QCOMPARE(letter(60), QStringLiteral("C"));
    }

    void failedConfirmationChangesNothing() {
        writeDataFile({});
        refuseWrites("INSERT");
        openWindow();
        type("编号", "2");
        type("y1", "3");
        click("按钮1");
        expectShown(run_->prompts, {messages::storeFailed});
        QCOMPARE(store::rowCountOf(dataFile), 0);
        QCOMPARE(g().idPattern, QStringLiteral("设"));
        QCOMPARE(letter(1), QStringLiteral("C"));
    }

    void startWindowGridShowsTheStoredRow() {
        writeDataFile({});
        // The top layer makes the start window follow a stored settings row.
        const std::unique_ptr<entry::DataEntryWindow> startWindow =
            app::createStartWindow(run_->state, run_->settingValues);
        entry::DataEntryWindow& start = *startWindow;
        QTableView* grid = start.recordGrid();
        start.recordProvider()->setDatabaseName(dataFile);
        QCOMPARE(grid->model()->rowCount(), 0);

        openWindow();
        type("编号", "5");
        type("y2", "7");
        click("按钮1");
        expectShown(run_->prompts, {messages::confirmed});
        QCOMPARE(grid->model()->rowCount(), 1);
        QCOMPARE(start.recordProvider()->cellText(1, 1), QStringLiteral("设###"));
        QCOMPARE(start.recordProvider()->cellText(1, 3), QStringLiteral("G"));
        QCOMPARE(grid->currentIndex(), grid->model()->index(0, 0));

        // A modification shows the rewritten row; the last record's first cell is current.
        writeDataFile({test::questionnaireRow("01")});
        openWindow();
        type("y2", "3");
        click("按钮2");
        QCOMPARE(start.recordProvider()->cellText(1, 3), QStringLiteral("C"));
        QCOMPARE(grid->currentIndex(), grid->model()->index(1, 0));
    }

    void cancelEmptiesBoxesNotGlobals() {
        openWindow();
        type("编号", "3");
        type("y1", "4");
        type("k1", "2");
        type("k60", "9");
        click("按钮4");
        QVERIFY(run_->prompts.shown.empty());
        for (QLineEdit* b : window_->findChildren<QLineEdit*>())
            QVERIFY2(b->text().isEmpty(), qPrintable(b->objectName()));
        QCOMPARE(g().idPattern, QStringLiteral("设#"));
        QCOMPARE(letter(1), QStringLiteral("D"));
        QCOMPARE(mask(60), hashes(8));

        // Every box is empty and passes; the row comes from the values as they stand.
        click("按钮1");
        expectShown(run_->prompts, {messages::confirmed});
        QCOMPARE(dataFileRecords(),
                 std::vector<QStringList>{test::settingsRow(
                     QStringLiteral("设#"), QStringLiteral("1=D#;60=") + hashes(8))});
    }

    void menuOpensModalWindowUntilReturn() {
        QPointer<QWidget> seen;
        bool focusInDigits = false;
        bool modal = false;
        QTimer::singleShot(0, [&] {
            QWidget* w = QApplication::activeModalWidget();
            seen = w;
            if (!qobject_cast<AnswerLimitsWindow*>(w))
                return;
            modal = w->isModal() && !w->parentWidget();
            focusInDigits = w->focusWidget() && w->focusWidget()->objectName() == "编号";
            w->findChild<QLineEdit*>("y2")->setText("6");
            w->findChild<QPushButton*>("按钮3")->click();
        });
        setup::openAnswerLimitsWindow(run_->settingValues);
        QVERIFY(focusInDigits);
        QVERIFY(modal);
        QVERIFY(seen.isNull());                   // destroyed when the dialog ended
        QCOMPARE(letter(2), QStringLiteral("F")); // the setting values outlive the window
        QCOMPARE(store::currentDatabase(), dataFile);
        QCOMPARE(store::rowCountOf(dataFile), 0); // 返回 stores nothing

        // A new opening starts with empty boxes.
        bool empty = false;
        QTimer::singleShot(0, [&] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w)
                return;
            empty = w->findChild<QLineEdit*>("y2")->text().isEmpty();
            w->close(); // its frame ends it as well
        });
        setup::openAnswerLimitsWindow(run_->settingValues);
        QVERIFY(empty);
        QVERIFY(!QApplication::activeModalWidget());
    }
};

TABULON_WINDOW_TEST_MAIN(AnswerLimitsWindowTest)
#include "AnswerLimitsWindowTest.moc"
