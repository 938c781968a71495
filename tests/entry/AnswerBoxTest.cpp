// The answer boxes on a shown, active entry window: key sequences on given settings rows, and the
// wiring of key, focus and change events to the handlers.

#include "AnswerBoxFixture.h"
#include "DataFile.h"
#include "ScriptedPrompts.h"
#include "TestRun.h"
#include "WindowTestMain.h"

#include "entry/DataEntryWindow.h"
#include "shell/DrawingBoard.h"
#include "shell/Ui.h"
#include "store/RecordStore.h"

#include <QFocusEvent>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTimer>

using namespace tabulon;
using test::pressAll;

namespace {

// Counts the focus events a widget receives.
class FocusCounter : public QObject {
public:
    explicit FocusCounter(QObject* watched) { watched->installEventFilter(this); }
    int in = 0, out = 0;

protected:
    // Adds 1 for each matching event. Returning false passes the event on to the widget, so
    // counting does not alter what the box does.
    bool eventFilter(QObject*, QEvent* e) override {
        in += e->type() == QEvent::FocusIn;
        out += e->type() == QEvent::FocusOut;
        return false;
    }
};

} // namespace

// One window and one test run serve all the tests, so text, colours, labels and the beep count
// would carry over. Each test therefore writes its settings, resets the window and clears the
// prompts before it presses a key.
class AnswerBoxTest : public QObject {
    Q_OBJECT

private slots:
    // The run comes first because the window is built on its state. Later tests change that same
    // state object to switch the sound on under the open window.
    void initTestCase() {
        run_ = std::make_unique<test::TestRun<>>();
        window_ = std::make_unique<entry::DataEntryWindow>(run_->state);
        window_->warningTimer()->stop(); // the tests read the warnings right after the keys
        window_->show();
        // Key and focus tests need an active window, since an inactive one gets no real focus
        // events.
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    }
    void cleanupTestCase() {
        // The window goes before the run whose state it uses.
        window_.reset();
        run_.reset();
    }

    // In settings, "*" gives every question a value and a number overrides one, so "*=E;5=E##"
    // gives question 5 three choices and the others one. In keys, "@F5" moves the focus, "S1" is
    // Shift with 1 and "KP1" the keypad digit. Texts and colours name only boxes that are filled
    // or not white.
    void keySequences_data() {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<bool>("sound");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("texts");
        QTest::addColumn<QString>("colours");
        QTest::addColumn<QString>("labels");
        QTest::addColumn<int>("beeps");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("board");
        // The values must be streamed in the order and types of the columns above, because QtTest
        // matches them by position. The texts go through fromUtf8 because some hold Chinese
        // characters.
        auto row = [](const char* name, const char* settings, bool sound, const char* keys,
                      const char* texts, const char* colours, const char* labels, int beeps,
                      const char* focus, const char* board) {
            QTest::newRow(name) << QString::fromUtf8(settings) << sound << QString::fromUtf8(keys)
                                << QString::fromUtf8(texts) << QString::fromUtf8(colours)
                                << QString::fromUtf8(labels) << beeps << QString::fromUtf8(focus)
                                << QString::fromUtf8(board);
        };
        const bool on = true, off = false;

        // Entering a box.
        row("focus: three or more choices turn yellow", "*=E;5=E##", on, "@F5", "", "F5=yellow", "",
            0, "F5", "");
        // Two choices lie between the cases: no settings give pink, three or more give yellow.
        row("focus: one or two choices keep the colour", "*=E;5=E#", on, "@F5 @F4", "", "", "", 0,
            "F4", "");
        row("focus: no settings turn pink with a beep", "*=E;3=", on, "@F3", "", "F3=pink", "", 1,
            "F3", "");
        row("focus: no settings, sound off", "*=E;3=", off, "@F3", "", "F3=pink", "", 0, "F3", "");
        // The two visits to F3 beep once each, and F4 with one choice adds none.
        row("focus: pink and a beep at every entry", "*=E;3=", on, "@F3 @F4 @F3", "", "F3=pink", "",
            2, "F3", "");
        row("focus: a file without records only hides the hint", "none", on, "@F5", "", "", "", 0,
            "F5", "");
        row("focus: without any entry the hint stays", "*=E", on, "", "", "", "hint", 0, "编号",
            "");
        // Three spaces count 0 in F2, so it turns pink and beeps. In F3 they count 3, so it turns
        // yellow silently.
        row("focus: F2 does not count spaces, F3 does", "*=E;2=   ;3=   ", on, "@F2 @F3", "",
            "F2=pink F3=yellow", "", 1, "F3", "");
        row("focus: F60 without settings like every box", "*=E;60=", on, "@F60", "", "F60=pink", "",
            1, "F60", "");
        row("focus: the colour stays after leaving", "*=E;5=E##", on, "@F5 @F6 @F5 @F6", "",
            "F5=yellow", "", 0, "F6", "");

        // Keys and navigation.
        row("keys: one beep per visit", "*=E;5=E##", on, "@F5 1 2 @F6 @F5 3", "F5=123", "F5=yellow",
            "", 2, "F6", "ABC");
        // One beep belongs to the visit and one to the warning. The warning does not swallow the
        // key.
        row("keys: a wrong first key beeps twice and is typed", "*=E;5=E##", on, "@F5 J", "F5=J",
            "F5=yellow", "wrong", 2, "F5", "J");
        row("keys: Down as the first key beeps once and moves", "*=E;5=E##", on, "@F5 Down", "",
            "F5=yellow", "", 1, "F6", "");
        row("keys: one or two choices give no visit beep", "*=E;5=E#", on, "@F5 1", "F5=1", "", "",
            0, "F5", "A");
        row("keys: sound off warns without beeps", "*=E;5=E##", off, "@F5 J", "F5=J", "F5=yellow",
            "wrong", 0, "F5", "J");
        // The warned digit still fills the one-choice box, so the focus moves on.
        row("keys: a keypad digit warns and is typed", "*=E", on, "@F5 KP1", "F5=1", "", "wrong", 1,
            "F6", "A");
        row("keys: a main-keyboard digit passes", "*=E", on, "@F5 1", "F5=1", "", "", 0, "F6", "A");
        row("keys: lower case and Shift with a digit pass", "*=E", on, "@F5 a @F7 S1", "F5=1 F7=!",
            "", "", 0, "F8", "!");
        row("keys: Up in F1 goes to the number box", "*=E", on, "@F1 Up", "", "", "", 0, "编号",
            "");
        row("keys: Down in F20 goes to F21", "*=E", on, "@F20 Down", "", "", "", 0, "F21", "");
        // The move and the typing both happen: the digit lands in the box that is being left.
        row("keys: 0 in F40 goes to F41 and is typed in F40", "*=E", on, "@F40 0", "F40=0", "", "",
            0, "F41", "0");
        row("keys: Up in F21 and F41 go back a column's end", "*=E", on, "@F21 Up Up", "", "", "",
            0, "F19", "");
        // The path is 5, 25, 45 and back to 25.
        row("keys: Right and Left across the columns", "*=E", on, "@F5 Right Right Left", "", "",
            "", 0, "F25", "");
        row("keys: Right in F41 and Left in F20 do nothing", "*=E", on, "@F41 Right @F20 Left", "",
            "", "", 0, "F20", "");
        row("keys: accepted keys without a character", "*=E", on, "@F5 Enter Shift Caps Bksp Del /",
            "F5=/", "", "", 0, "F6", "/");
        // The setting allows two characters, so the one space does not fill the box and all three
        // warnings arise in F5.
        row("keys: other keys warn", "*=E#", on, "@F5 Space Esc Home", "F5=\x20", "", "wrong", 3,
            "F5", "\x20");
        row("keys: F60 holding 1 keeps Down and 0, then marks the 0", "*=E;60=E##", on,
            "@F60 1 Down 0 2", "F60=102", "F60=pink", "", 2, "标签13", "A0B");
        // Each of the two visits gives a beep and the marking key a third. Up then still moves to
        // question 59.
        row("keys: back in a complete F60 the first key marks it", "*=E;60=E##", on,
            "@F60 1 3 5 @F60 Up", "F60=135", "F60=pink", "", 3, "f59", "ACE");
        // The first beep comes from entering a box without settings, the second from the marking
        // key.
        row("keys: F60 without settings marks every key while empty", "*=E;60=", on, "@F60 Shift",
            "", "F60=pink", "", 2, "F60", "");
        // Entering is silent here. Shift and 1 each find the box empty and beep, and the 1 also
        // exceeds a highest answer that is still empty, which makes three.
        row("keys: F60 in a file without records", "none", on, "@F60 Shift 1", "F60=1", "F60=pink",
            "large", 3, "F60", "A");
        row("keys: F60 sees its text before the key", "*=E", on, "@F60 J", "F60=J", "", "wrong", 1,
            "标签13", "J");

        // The content check.
        row("check: an answer in range hands on", "*=E;7=C", on, "@F7 2", "F7=2", "", "", 0, "F8",
            "B");
        // The warning does not hold the focus back: C allows 3 answers, 4 is too large, yet the
        // box is full and hands on.
        row("check: too large warns, beeps and hands on", "*=E;7=C", on, "@F7 4", "F7=4", "",
            "large", 1, "F8", "D");
        // A single beep, because "d" itself counts as 0. Only the check started by writing back
        // "4" finds it above 3.
        row("check: a letter too large is reported through the rewrite", "*=E;7=C", on, "@F7 d",
            "F7=4", "", "large", 1, "F8", "D");
        row("check: 1 c 5 fills three choices", "*=E;5=E##", on, "@F5 1 c 5", "F5=135", "F5=yellow",
            "", 1, "F6", "ACE");
        // The visit beeps once and the repeat twice: writing "11" over "1a" runs a nested check
        // that finds the repeat, and the outer check then finds it too.
        row("check: a repeated answer", "*=E;5=E##", on, "@F5 1 a", "F5=11", "F5=yellow", "dup", 3,
            "F5", "AA");
        // Two beeps, because u counts as 10 both before and after it is rewritten as U, and both
        // checks find it above 5.
        row("check: u with fewer than ten answers", "*=E", on, "@F5 u", "F5=U", "", "large", 2,
            "F6", "U");
        row("check: u with fifteen answers", "*=E;5=O", on, "@F5 u", "F5=U", "", "", 0, "F6", "U");
        // After 1 and 2 the box is full and hands on. Back in it, lengths 3 to 14 are over the
        // allowed two and do nothing, until the fifteenth character moves the focus.
        row("check: more than allowed waits for fifteen", "*=E;5=I#", on,
            "@F5 1 2 @F5 3 4 5 6 7 8 9 / ? S1 S2 S3 S4", "F5=123456789/?!@#$", "", "", 0, "F6",
            "ABCDEFGHI/?!@#$");
        row("check: F20 hands on to F21", "*=E", on, "@F20 1", "F20=1", "", "", 0, "F21", "A");
        row("check: F40 hands on to F41", "*=E", on, "@F40 1", "F40=1", "", "", 0, "F41", "A");
        row("check: F58 to f59 to F60 to the caption", "*=E", on, "@F58 3 4 5", "F58=3 f59=4 F60=5",
            "", "", 0, "标签13", "E");
        // The label raised in F7 stays visible while F5 raises its own, so both are listed.
        row("check: sound off warns without beeps", "*=E;7=C;5=E##", off, "@F7 4 @F5 1 1",
            "F5=11 F7=4", "F5=yellow", "dup large", 0, "F5", "AA");
        // With 4 the text is longer than the three allowed and the focus stays. Backspace brings
        // it back to exactly three, which counts as full again. The two beeps belong to the two
        // visits.
        row("check: deleting the fourth answer hands on", "*=E;5=E##", on, "@F5 1 2 3 @F5 4 Bksp",
            "F5=123", "F5=yellow", "", 2, "F6", "ABC");
        // The board keeps showing the last text although the box is empty.
        row("check: an emptied box leaves the board", "*=E;5=E#", on, "@F5 1 Bksp", "", "", "", 0,
            "F5", "A");
        // F6 has no letter of its own, so the limit of 5 from F5 still applies and 3 passes. The
        // beep comes from entering F6.
        row("check: the highest answer carries over", "*=E;6=", on, "@F5 1 3", "F5=1 F6=3",
            "F6=pink", "", 1, "F6", "C");
        // No earlier box has set a limit, so the 1 exceeds an empty one. One beep is for entering,
        // one for the warning.
        row("check: no highest answer yet", "*=E;6=", on, "@F6 1", "F6=1", "F6=pink", "large", 2,
            "F6", "A");
        // One character of two bytes fills a setting of length 2, though its key is warned about.
        row("check: a Chinese character counts two bytes", "*=E;5=B#", on, "@F5 设", "F5=设", "",
            "wrong", 1, "F6", "设");
        // Fourteen bytes are in the box and the character needs two, which would make sixteen. It
        // is dropped whole, so the box stays one byte short of full and keeps the focus.
        row("check: the box takes no sixteenth byte", "*=E;5=O##############", on,
            "@F5 1 2 3 4 5 6 7 8 9 U V W X Y 设", "F5=123456789UVWXY", "F5=yellow", "wrong", 2,
            "F5", "ABCDEFGHIUVWXY");
        // Here thirteen bytes plus two make exactly fifteen.
        row("check: fifteen bytes hand on", "*=E;5=O##############", on,
            "@F5 1 2 3 4 5 6 7 8 9 U V W X 设", "F5=123456789UVWX设", "F5=yellow", "wrong", 2, "F6",
            "ABCDEFGHIUVWX设");
    }

    void keySequences() {
        QFETCH(QString, settings);
        QFETCH(bool, sound);
        QFETCH(QString, keys);
        // The settings are written before the window is reset, and the prompts are cleared last so
        // that nothing raised during the reset is counted.
        test::writeSettings(test::describedSettings(settings));
        test::resetWindow(*window_, run_->state, sound ? shell::soundOn : 0);
        run_->prompts.reset();

        pressAll(*window_, keys);

        QTEST(test::boxTexts(*window_), "texts");
        QTEST(test::boxColours(*window_), "colours");
        QTEST(test::visibleLabels(*window_), "labels");
        QTEST(run_->prompts.beeps, "beeps");
        QTEST(test::focusName(), "focus");
        QTEST(window_->echoBoard()->text(), "board");
        // Warnings appear as labels and beeps, so a message box in any row is a failure.
        QVERIFY(run_->prompts.shown.empty());
    }

    // The write-back of the stored form raises the check once more; an equal write raises none.
    void rewriteRaisesOneNestedCheck() {
        prepare("*=E;5=E##");
        QSignalSpy changes(window_->answerBox(5), &QLineEdit::textChanged);
        pressAll(*window_, "@F5 a");
        // The nested change reaches later listeners before the outer one.
        QCOMPARE(changes.size(), 2);
        QCOMPARE(changes[0][0].toString(), QStringLiteral("1"));
        QCOMPARE(changes[1][0].toString(), QStringLiteral("a"));
        // Both runs echo the stored text, so the outer one goes on with what the nested one left
        // in the box.
        QCOMPARE(window_->echoBoard()->history(), QStringList({"A", "A"}));

        changes.clear();
        window_->echoBoard()->clearHistory();
        // QLineEdit sends no textChanged when the text stays the same, which is what ends the
        // chain of rewrites.
        window_->answerBox(5)->setText(QStringLiteral("1"));
        QCOMPARE(changes.size(), 0);
        QVERIFY(window_->echoBoard()->history().isEmpty());

        // A program write that changes the text runs the check as typing does.
        window_->answerBox(5)->setText(QStringLiteral("1c"));
        QCOMPARE(window_->answerBox(5)->text(), QStringLiteral("13"));
        QCOMPARE(changes.size(), 2);
        QCOMPARE(window_->echoBoard()->history(), QStringList({"AC", "AC"}));
        // After the write-back the cursor stands at the end, so further typing appends.
        QCOMPARE(window_->answerBox(5)->cursorPosition(), 2);
    }

    // Giving the focus to the box that has it raises no focus event and so no second run.
    void selfFocusRaisesNothing() {
        // F3 has no settings, so each run of the entry code beeps. A second run would show in the
        // beep count as well as in the event count.
        prepare("*=E;3=");
        FocusCounter counter(window_->answerBox(3));
        pressAll(*window_, "@F3");
        QCOMPARE(counter.in, 1);
        QCOMPARE(run_->prompts.beeps, 1);
        pressAll(*window_, "J K"); // the wrong-key warning gives the focus to the box again
        QCOMPARE(counter.in, 1);
        QCOMPARE(counter.out, 0);
        QCOMPARE(window_->answerBox(3)->text(), QStringLiteral("JK"));
        pressAll(*window_, "Down");
        QCOMPARE(counter.out, 1);
        QCOMPARE(test::focusName(), QStringLiteral("F4"));
    }

    // A menu taking the focus for its popup, or the menu bar taking it for the keyboard, is no
    // visit.
    void menuFocusIsNoVisit_data() {
        QTest::addColumn<int>("reason");
        QTest::newRow("popup") << int(Qt::PopupFocusReason);
        QTest::newRow("menu bar") << int(Qt::MenuBarFocusReason);
    }
    void menuFocusIsNoVisit() {
        QFETCH(int, reason);
        prepare("*=E;3=");
        // The event is sent straight to the box without moving the focus, so the outcome depends
        // only on the reason it carries.
        QFocusEvent in(QEvent::FocusIn, Qt::FocusReason(reason));
        QApplication::sendEvent(window_->answerBox(3), &in);
        QCOMPARE(run_->prompts.beeps, 0);
        // A real entry into this box without settings would have turned it pink and beeped.
        QCOMPARE(shell::boxColor(window_->answerBox(3)), shell::white);
        // 5555 is the value the flag has once a visit has beeped. Leaving a box sets it to 0, so
        // its survival shows that no leave was handled.
        window_->answerBoxState().beepOnceFlag = 5555;
        QFocusEvent out(QEvent::FocusOut, Qt::FocusReason(reason));
        QApplication::sendEvent(window_->answerBox(5), &out);
        QCOMPARE(window_->answerBoxState().beepOnceFlag, 5555);
    }

    // Alt alone puts the menu bar into keyboard mode and Escape leaves it: the box keeps its
    // visit, as it does when a menu is opened with the mouse.
    void keyboardMenuKeepsTheVisit() {
        prepare("*=E;5=E##");
        pressAll(*window_, "@F5 1");
        QCOMPARE(window_->answerBoxState().beepOnceFlag, 5555);
        // Entering a box hides this label, so showing it by hand makes an unwanted entry visible
        // further down.
        window_->label(QStringLiteral("透明标签6"))->setVisible(true);
        QTest::keyClick(window_->answerBox(5), Qt::Key_Alt, Qt::AltModifier);
        QVERIFY(qobject_cast<QMenuBar*>(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(test::focusName(), QStringLiteral("F5"));
        QCOMPARE(window_->answerBoxState().beepOnceFlag, 5555);
        QVERIFY(window_->label(QStringLiteral("透明标签6"))->isVisible()); // no entry ran
        // The count is taken after the menu round trip, so only beeps of the next key can change
        // it.
        const int beeps = run_->prompts.beeps;
        pressAll(*window_, "2");
        QCOMPARE(run_->prompts.beeps, beeps); // still the same visit: no second visit beep
    }

    void beepOnceFlagFollowsTheVisit() {
        prepare("*=E;5=E##", 0);
        pressAll(*window_, "@F5 1");
        // With the sound off the flag is not set.
        QCOMPARE(window_->answerBoxState().beepOnceFlag, 0);
        // The visit has not beeped yet, so the next key gives its beep and sets the flag, although
        // it is the second key typed.
        run_->state.soundPromptSetting = shell::soundOn;
        pressAll(*window_, "2");
        QCOMPARE(window_->answerBoxState().beepOnceFlag, 5555);
        pressAll(*window_, "@F9");
        QCOMPARE(window_->answerBoxState().beepOnceFlag, 0);
        QCOMPARE(run_->prompts.beeps, 1);
    }

    // Every event reads the settings row from the file: a changed row applies at once.
    void changedSettingsApplyAtTheNextEvent() {
        prepare("*=E;5=E##");
        pressAll(*window_, "@F5 1");
        // The row changes while F5 holds one answer of three. The 2 is then measured against the
        // new length of two.
        setQuestionSetting(5, QStringLiteral("E#"));
        pressAll(*window_, "2");
        QCOMPARE(test::focusName(), QStringLiteral("F6")); // full at two answers now
        setQuestionSetting(7, QString());
        pressAll(*window_, "@F7");
        QCOMPARE(shell::boxColor(window_->answerBox(7)), shell::pink);
        // The box was entered without settings, but the 3 is checked against B, whose limit is 2.
        setQuestionSetting(7, QStringLiteral("B"));
        pressAll(*window_, "3");
        QCOMPARE(test::visibleLabels(*window_), QStringLiteral("large"));
    }

    // A settings field that is not a text stops the handler with the error box.
    void settingsFieldOfAnotherTypeStopsTheHandler() {
        prepare("*=E##");
        // Puts binary data into the field of question 5, while the other fields stay texts.
        QVERIFY(test::RawFile(run_->folder.file("pmrx003.edb")).putBlob(1, "n5"));
        pressAll(*window_, "@F5");
        QCOMPARE(run_->prompts.shown.size(), size_t(1));
        QCOMPARE(run_->prompts.shown[0].title, QStringLiteral("错误"));
        // Three choices would have turned the box yellow, so the handler stopped before colouring.
        // The focus had already moved and stays.
        QCOMPARE(shell::boxColor(window_->answerBox(5)), shell::white);
        QCOMPARE(test::focusName(), QStringLiteral("F5"));
        window_->answerBox(5)->setText(QStringLiteral("2")); // the content check stops too
        QCOMPARE(run_->prompts.shown.size(), size_t(2));
        pressAll(*window_, "1 a"); // the key handler stops: the keys are not taken
        // One box from entering, one from the text written by the program and one for each of the
        // two keys make four.
        QCOMPARE(run_->prompts.shown.size(), size_t(4));
        QCOMPARE(run_->prompts.shown[3].title, QStringLiteral("错误"));
        QCOMPARE(window_->answerBox(5)->text(), QStringLiteral("2"));
        QCOMPARE(run_->prompts.beeps, 0);
        QCOMPARE(test::focusName(), QStringLiteral("F5"));
    }

    // Another program locks the data file after the window read it: the handlers go on as
    // after a failed open (no settings: no colour, no beep of its own, no message), and the keys
    // are taken.
    void lockedDataFileReadsAsNoFile() {
        prepare("*=E##");
        test::RawFile other(run_->folder.file("pmrx003.edb"), false);
        // The lock is held until the rollback below, so the entry and both keys are handled under
        // it.
        QVERIFY(other.exec("BEGIN EXCLUSIVE"));
        pressAll(*window_, "@F5");
        QCOMPARE(shell::boxColor(window_->answerBox(5)), shell::white);
        QCOMPARE(run_->prompts.beeps, 0);
        pressAll(*window_, "1 2");
        // Both digits stay in F5: without a readable setting the length is 0, and neither one nor
        // two characters count as full.
        QCOMPARE(window_->answerBox(5)->text(), QStringLiteral("12"));
        QVERIFY(run_->prompts.shown.empty());
        QVERIFY(other.exec("ROLLBACK"));
        pressAll(*window_, "@F6");
        QCOMPARE(shell::boxColor(window_->answerBox(6)), shell::yellow); // read again
    }

    // The caption 标签13 takes the focus that F60 hands on, and typing there changes nothing.
    void captionTakesTheFocus() {
        prepare("*=E");
        // The 1 fills the one-choice box and moves the focus, so the 2 and 3 are sent to the
        // caption.
        pressAll(*window_, "@F60 1 2 3");
        QCOMPARE(test::focusName(), QStringLiteral("标签13"));
        QCOMPARE(test::boxTexts(*window_), QStringLiteral("F60=1"));
    }

private:
    // Takes the same steps in the same order as keySequences, with the sound on unless a test
    // passes 0.
    void prepare(const char* settings, int sound = shell::soundOn) {
        test::writeSettings(test::describedSettings(QString::fromUtf8(settings)));
        test::resetWindow(*window_, run_->state, sound);
        run_->prompts.reset();
    }
    // Rewrites one question's setting behind the open window. A failing QVERIFY in here returns
    // only from this helper, and the calling test runs on, though it is marked as failed.
    void setQuestionSetting(int q, const QString& setting) {
        // The file must be selected and its first record reached before the field is changed.
        shell::useDatabase(QStringLiteral("pmrx003"));
        store::goToFirstRecord();
        // With 61 entries the index equals the question number, 1 to 60. Only the wanted entry
        // gets a value, and an empty QString is still a value, which is how a setting is emptied.
        std::vector<std::optional<QString>> values(61);
        values[size_t(q)] = setting;
        QVERIFY(store::modifyField(values));
    }

    // Declared before the window so that it is destroyed after it, even if cleanupTestCase does
    // not run.
    std::unique_ptr<test::TestRun<>> run_;
    std::unique_ptr<entry::DataEntryWindow> window_;
};

// A Q_OBJECT class defined in a .cpp file needs the .moc include that follows, which brings in its
// generated meta-object code.
TABULON_WINDOW_TEST_MAIN(AnswerBoxTest)
#include "AnswerBoxTest.moc"
