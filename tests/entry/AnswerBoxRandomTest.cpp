// Long random key sequences through random answer boxes against random settings rows: nothing
// crashes, every box holds a text the rules can produce, the colours and warnings stay within
// what the settings allow, 画板1 echoes the box that changed last, and the appended record holds
// exactly what the boxes show. TABULON_RANDOM_SEED replays a run.

#include "AnswerBoxFixture.h"
#include "ScriptedPrompts.h"
#include "TestRun.h"
#include "WindowTestMain.h"

#include "entry/AnswerBoxRules.h"
#include "entry/DataEntryWindow.h"
#include "shell/DrawingBoard.h"
#include "shell/Ui.h"
#include "store/RecordStore.h"
#include "store/Text.h"

#include <QPushButton>
#include <QRandomGenerator>
#include <QTimer>

#include <array>
#include <functional>
#include <set>

using namespace tabulon;

// QVERIFY2 builds its message on every call; these checks build it only on a failure.
#define CHECK(condition, message)                                                                  \
    do {                                                                                           \
        if (!(condition))                                                                          \
            QFAIL(qPrintable(message));                                                            \
    } while (false)

namespace {

constexpr int rounds = 10;
constexpr int stepsPerRound = 400;

// Keys as the fixture names them; answer keys come more often than the others.
const QStringList frequentKeys = {"1", "2", "3", "4", "5", "6", "7", "8", "9",   "a", "b",
                                  "c", "d", "e", "f", "g", "h", "i", "A", "C",   "E", "I",
                                  "u", "v", "w", "x", "y", "z", "U", "Z", "Bksp"};
// "S" alone is the letter, "S0" is Shift with a digit key; typedBy has to tell them apart by
// length.
const QStringList otherKeys = {
    "0",   "Down", "Up",  "Left", "Right", "Del", "Enter", "Shift", "Caps", "/",  "?",
    "KP0", "KP1",  "KP7", "S0",   "S1",    "S5",  "Space", "Esc",   "Home", "j",  "J",
    "k",   "P",    "q",   "r",    "S",     "t",   "T",     "-",     "=",    "设", "题"};
// Characters a program write may put in a box.
const QString writable = QStringLiteral("123456789aAbBcCiIuUzZjJ0/!设");

// Of 100 draws, 10 give an empty setting, 4 only one to three "#", 3 three spaces, 5 a lower-case
// letter and 78 an upper-case one. The letter stands for 1 to 15 answers, and fewer "#" than
// answers follow: 5 answers give anything from "E" to "E####".
QString randomSetting(QRandomGenerator& rng) {
    const int kind = rng.bounded(100);
    if (kind < 10)
        return {};
    if (kind < 14)
        return QString(rng.bounded(1, 4), QLatin1Char('#'));
    if (kind < 17)
        return QStringLiteral("   ");
    const int answers = rng.bounded(1, 16);
    const QChar letter(char16_t((kind < 22 ? u'a' : u'A') + answers - 1));
    return QString(letter) + QString(rng.bounded(answers), QLatin1Char('#'));
}

// The characters a key of the pools types.
QString typedBy(const QString& key) {
    // Indexed by the digit, so "S1" gives "!" and "S0" gives ")". The order has to match the
    // shifted keys in the fixture's press.
    static const QString shiftedDigits = QStringLiteral(")!@#$%^&*(");
    if (key.startsWith(QLatin1String("KP")))
        return key.mid(2);
    if (key.size() == 2 && key[0] == QLatin1Char('S') && key[1].isDigit())
        return shiftedDigits[key[1].digitValue()];
    if (key == QLatin1String("Space"))
        return QStringLiteral(" ");
    // Names longer than one character that get this far, such as "Down" or "Bksp", type nothing.
    return key.size() == 1 ? key : QString();
}

// The colours a box may show in the current round. Flags are only ever set during a round, never
// cleared, because a box can keep a colour it got under an earlier setting.
struct Allowed {
    bool yellow = false;
    bool pink = false;
};

} // namespace

class AnswerBoxRandomTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        run_ = std::make_unique<test::TestRun<>>();
        window_ = std::make_unique<entry::DataEntryWindow>(run_->state);
        // A timeout would arrive at a moment the seed does not decide, and a replay could then
        // differ from the run it repeats.
        window_->warningTimer()->stop();
        window_->show();
        // press sends keys to the application's focus widget, so the window has to be active
        // before the first key.
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        // The text is read from the box and not taken from the signal, because the window may
        // already have rewritten it. Emptying a box is not recorded: the board is expected to keep
        // the last text that was not empty.
        for (int q = 1; q <= 60; ++q)
            connect(window_->answerBox(q), &QLineEdit::textChanged, this, [this, q] {
                // Runs after the window's own check of the same change.
                if (const QString t = window_->answerBox(q)->text(); !t.isEmpty())
                    lastShown_ = t;
            });
        // Each character goes through storedForm by itself, since the boxes hold characters after
        // rewriting, not as they were typed or written.
        for (const QChar c : writable)
            producible_.insert(entry::storedForm(QString(c)));
        for (const QStringList* pool : {&frequentKeys, &otherKeys})
            for (const QString& key : *pool)
                for (const QChar c : typedBy(key))
                    producible_.insert(entry::storedForm(QString(c)));
    }
    // The window was built on the run's state, so it goes first.
    void cleanupTestCase() {
        window_.reset();
        run_.reset();
    }

    void randomSequences() {
        // A value that is not a number reads as 0 and runs with seed 0.
        const quint32 seed = qEnvironmentVariableIsSet("TABULON_RANDOM_SEED")
                                 ? quint32(qEnvironmentVariableIntValue("TABULON_RANDOM_SEED"))
                                 : 20240607u;
        // One generator serves all rounds, so a failure in round 7 is reached again only by
        // running rounds 0 to 6 with the same seed.
        QRandomGenerator rng(seed);
        for (int round = 0; round < rounds; ++round) {
            const QString where = QStringLiteral("seed %1 round %2").arg(seed).arg(round);
            runRound(rng, where);
            // A failed check returns only from the function it stands in; without this test the
            // next round would run on.
            if (QTest::currentTestFailed())
                return;
        }
    }

private:
    void runRound(QRandomGenerator& rng, const QString& where) {
        std::optional<QStringList> row;
        // About one round in ten has no settings row at all. Otherwise field 0 is the heading and
        // field q belongs to question q, hence 61 fields.
        if (rng.bounded(10) != 0) {
            row = QStringList(61);
            (*row)[0] = QStringLiteral("设##");
            for (int q = 1; q <= 60; ++q)
                (*row)[q] = randomSetting(rng);
        }
        test::writeSettings(row);
        test::resetWindow(*window_, run_->state, rng.bounded(4) ? shell::soundOn : 0);
        run_->prompts.reset();
        // The reset has blanked the board, so no echo is expected until a box holds text again.
        lastShown_.clear();
        std::array<Allowed, 61> allowed{};
        // Adds to what is already allowed. A question that starts with "E##" and later gets an
        // empty setting may be yellow or pink. Without a settings row nothing is added, so boxes
        // other than F60 must stay white.
        auto allow = [&](int q, const QString& setting) {
            const int length = entry::focusQuestionSettingLength(q, setting);
            allowed[size_t(q)].yellow |= length > 2;
            allowed[size_t(q)].pink |= length == 0;
        };
        allowed[60].pink = true; // the end-of-form cue
        if (row)
            for (int q = 1; q <= 60; ++q)
                allow(q, (*row)[q]);

        test::press(*window_,
                    QStringLiteral("@") + window_->answerBox(rng.bounded(1, 61))->objectName());
        for (int step = 0; step < stepsPerRound; ++step) {
            // Out of 1000, 60 move the focus, 15 write into a box and 7 change a setting; the rest
            // press a key. Without a settings row the share of the setting changes goes to keys
            // too.
            const int action = rng.bounded(1000);
            QString did;
            if (action < 60) {
                const int q = rng.bounded(1, 61);
                did = QStringLiteral("@") + window_->answerBox(q)->objectName();
                test::press(*window_, did);
            } else if (action < 75) {
                const int q = rng.bounded(1, 61);
                QString text;
                for (int n = rng.bounded(0, 9); n > 0; --n)
                    text += writable[rng.bounded(int(writable.size()))];
                // The cut is in GBK bytes, the measure checkInvariants uses: eight characters may
                // be up to sixteen bytes.
                text = store::gbkLeft(text, entry::answerBoxLimit);
                did =
                    QStringLiteral("write %1 '%2'").arg(window_->answerBox(q)->objectName(), text);
                window_->answerBox(q)->setText(text);
            } else if (action < 82 && row) {
                const int q = rng.bounded(1, 61);
                const QString setting = randomSetting(rng);
                did = QStringLiteral("setting n%1 '%2'").arg(q).arg(setting);
                shell::useDatabase(QStringLiteral("pmrx003"));
                // writeSettings leaves the settings row as the only record, so the first record is
                // the one to change.
                store::goToFirstRecord();
                std::vector<std::optional<QString>> values(61);
                values[size_t(q)] = setting;
                QVERIFY(store::modifyField(values));
                // Entered at once, before the next check, as the new setting may colour the box
                // from now on.
                allow(q, setting);
            } else {
                const QStringList& pool = rng.bounded(4) ? frequentKeys : otherKeys;
                did = pool[rng.bounded(int(pool.size()))];
                test::press(*window_, did);
            }
            // Typing into the caption or the number box does nothing here: go back to a box.
            if (!window_->questionOf(QApplication::focusWidget()) && rng.bounded(3) == 0)
                test::press(*window_, QStringLiteral("@") +
                                          window_->answerBox(rng.bounded(1, 61))->objectName());
            // The description is passed as a function, so its strings are put together only when a
            // check fails.
            checkInvariants(allowed, [&] {
                return QStringLiteral("%1 step %2 (%3)").arg(where).arg(step).arg(did);
            });
            if (QTest::currentTestFailed())
                return;
        }
        window_->numberBox()->setText(QString::number(rng.bounded(100, 1000)));
        checkAppend(where, row.has_value());
    }

    void checkInvariants(const std::array<Allowed, 61>& allowed,
                         const std::function<QString()>& context) {
        for (int q = 1; q <= 60; ++q) {
            QLineEdit* box = window_->answerBox(q);
            const QString text = box->text();
            const QString name = box->objectName();
            // Rewriting the text once more must change nothing; a character the window failed to
            // rewrite shows up here.
            CHECK(entry::storedForm(text) == text,
                  (context() + ": " + name + " not in stored form: " + text));
            CHECK(store::gbkLength(text) <= entry::answerBoxLimit,
                  (context() + ": " + name + " too long: " + text));
            for (const QChar c : text)
                CHECK(producible_.count(QString(c)),
                      (context() + ": " + name + " holds " + QString(c)));
            const std::uint32_t colour = shell::boxColor(box);
            const Allowed& a = allowed[size_t(q)];
            CHECK(colour == shell::white || (colour == shell::yellow && a.yellow) ||
                      (colour == shell::pink && a.pink),
                  (context() + ": " + name + " coloured " + test::colourName(colour)));
        }
        // visibleLabels reports a half-shown warning as "partial-…" and a wrong number of crosses
        // as "crosses=…". Which warnings are up is left open, as is the hint.
        const QString labels = test::visibleLabels(*window_);
        CHECK(!labels.contains(QLatin1String("partial")) &&
                  !labels.contains(QLatin1String("crosses")),
              (context() + ": labels " + labels));
        // After "135" the board has to read "ACE", also when that box has since been emptied.
        if (!lastShown_.isEmpty())
            CHECK(window_->echoBoard()->text() == entry::letterForm(lastShown_),
                  (context() + ": board " + window_->echoBoard()->text() + " after " + lastShown_));
        QWidget* focus = QApplication::focusWidget();
        CHECK(focus && (window_->questionOf(focus) || focus == window_->numberBox() ||
                        focus->objectName() == QStringLiteral("标签13")),
              (context() + ": focus on " + test::focusName()));
        // The prompts were reset at the start of the round, so a message box from any step so far
        // counts.
        CHECK(run_->prompts.shown.empty(), (context() + ": a message box was shown"));
    }

    // 加入 appends a record that holds the boxes' texts as they are shown, then empties and
    // whitens the boxes; without a settings row it refuses and appends nothing.
    void checkAppend(const QString& where, bool hasSettings) {
        // Taken before the click, which empties the boxes. The number comes first and the
        // questions follow, in the order of the record's fields.
        QStringList shown{window_->numberBox()->text()};
        for (int q = 1; q <= 60; ++q)
            shown << window_->answerBox(q)->text();
        shell::useDatabase(QStringLiteral("pmrx003"));
        const int before = store::recordCount();
        window_->button(QStringLiteral("加入"))->click();
        // Selected again so that the count does not depend on which database the click left in
        // use.
        shell::useDatabase(QStringLiteral("pmrx003"));
        if (!hasSettings) {
            QCOMPARE(store::recordCount(), before);
            QCOMPARE(run_->prompts.shown.size(), size_t(1));
            return;
        }
        QVERIFY2(run_->prompts.shown.empty(), qPrintable(where));
        QCOMPARE(store::recordCount(), before + 1);
        // The settings row is in the same database, ahead of the answers, so the new record is the
        // last one.
        store::goToLastRecord();
        const store::Record stored = store::readRecord();
        QVERIFY2(QStringList(stored.begin(), stored.end()) == shown, qPrintable(where));
        QCOMPARE(test::boxTexts(*window_), QString());
        QCOMPARE(test::boxColours(*window_), QString());
    }

    // Declared before the window, so it also outlives it when the members are destroyed in reverse
    // order.
    std::unique_ptr<test::TestRun<>> run_;
    std::unique_ptr<entry::DataEntryWindow> window_;
    QString lastShown_;
    std::set<QString> producible_;
};

TABULON_WINDOW_TEST_MAIN(AnswerBoxRandomTest)
#include "AnswerBoxRandomTest.moc"
