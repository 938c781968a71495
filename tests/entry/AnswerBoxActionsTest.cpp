// The answer boxes' handlers as decisions on plain values, without a window or a data file:
// what a keystroke, an entry and a change of a box ask the window to do, in order, and the state
// they leave behind.

#include "entry/AnswerBoxActions.h"
#include "shell/Ui.h"
#include "store/Text.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace tabulon;
using namespace tabulon::entry;

namespace {

// None yields an empty name, and the callers test for None before they ask, so a decision without
// a move prints no bare "to-". A target in F6 reads "F6".
QString nameOf(const FocusTarget& t) {
    switch (t.kind) {
    case FocusTarget::AnswerBox:
        return QStringLiteral("F%1").arg(t.question);
    case FocusTarget::NumberBox:
        return QStringLiteral("编号");
    case FocusTarget::NumberCaption:
        return QStringLiteral("标签13");
    case FocusTarget::None:
        break;
    }
    return {};
}

// A flag passed as times converts to 0 or 1, so a false one adds no word; a count repeats the
// word, so two end-of-form cues read "pink pink".
void add(QStringList& out, const char* what, int times = 1) {
    for (int i = 0; i < times; ++i)
        out << QString::fromUtf8(what);
}

// The effects of a decision, in the order the window carries them out (UTF-8).
std::string describe(const FocusDecision& d) {
    QStringList out;
    add(out, "focus-again", d.focusAgain);
    // An unset background matches neither colour and adds nothing. A set colour that is neither
    // yellow nor pink still leaves a word, which no row expects, so it fails the comparison
    // instead of passing as "no colour".
    if (d.background == shell::yellow)
        add(out, "yellow");
    else if (d.background == shell::pink)
        add(out, "pink");
    else if (d.background)
        add(out, "other-colour");
    add(out, "beep", d.beep);
    return out.join(QLatin1Char(' ')).toStdString();
}

// The word order is fixed here, and the expected strings in the table have to follow it. The word
// "beep" serves two effects: after "wrong-key" it is the warning's, after "pink" the end-of-form
// cue's. With two cues all pinks come before all beeps.
std::string describe(const KeyDecision& d) {
    QStringList out;
    add(out, "visit-beep", d.visitBeep);
    if (d.moveTo.kind != FocusTarget::None)
        out << QStringLiteral("to-") + nameOf(d.moveTo);
    add(out, "wrong-key", d.wrongKey);
    add(out, "beep", d.wrongKeyBeep);
    add(out, "pink", d.endOfFormCues);
    add(out, "beep", d.endOfFormBeeps);
    return out.join(QLatin1Char(' ')).toStdString();
}

// The stored text is printed for every decision, even when empty, so each expected string ends in
// "store:". A row therefore checks the rewriting of the text together with the warning and the
// move.
std::string describe(const TypedAnswerDecision& d) {
    QStringList out;
    add(out, "too-large", d.tooLarge);
    add(out, "beep", d.tooLargeBeep);
    if (d.advanceTo.kind != FocusTarget::None)
        out << QStringLiteral("to-") + nameOf(d.advanceTo);
    out << QStringLiteral("store:") + d.storedText;
    return out.join(QLatin1Char(' ')).toStdString();
}

std::string describe(const StoredAnswerDecision& d) {
    QStringList out{QStringLiteral("board:") + d.boardLine};
    add(out, "duplicate", d.duplicate);
    add(out, "beep", d.duplicateBeep);
    return out.join(QLatin1Char(' ')).toStdString();
}

constexpr bool on = true, off = false;
// Key codes, not characters: the digit 1 of the main row and that of the keypad have different
// codes, which is why the table can accept key1 and reject keypad1.
constexpr int keyJ = 0x4A, key1 = 0x31, key2 = 0x32, keypad1 = 0x61, space = 0x20;

} // namespace

// The length of the setting decides. Three or more, as in "E##", colours the box yellow; one or
// two leave it alone; zero asks for the focus again and for pink, with the beep added only when
// sound is on.
TEST(AnswerBoxEntered, ColourFocusAndBeepByTheSetting) {
    struct Case {
        int q;
        std::optional<const char*> setting; // nothing: the data file has no record
        bool sound;
        const char* decision;
    };
    // The same three spaces count 0 in F2, hence pink, but 3 in F3, hence yellow. " E # " in F2
    // counts 2 and gets no colour.
    const Case cases[] = {
        {5, "E##", on, "yellow"},
        {5, "O##############", on, "yellow"},
        {5, "E", on, ""},
        {5, "E#", on, ""},
        {5, "", on, "focus-again pink beep"},
        {5, "", off, "focus-again pink"},
        {60, "", on, "focus-again pink beep"},
        {5, std::nullopt, on, ""},
        {2, "   ", on, "focus-again pink beep"}, // F2 does not count spaces
        {3, "   ", on, "yellow"},
        {2, " E # ", on, ""},
    };
    for (const Case& c : cases) {
        // The two kinds of "nothing" must stay apart: a missing record leads to no effect at all,
        // while a record with an empty setting turns the box pink. Converting nullopt to an empty
        // string would merge them.
        const std::optional<QString> setting =
            c.setting ? std::optional<QString>(QString::fromUtf8(*c.setting)) : std::nullopt;
        EXPECT_EQ(describe(answerBoxEntered(c.q, setting, c.sound)), c.decision)
            << "F" << c.q << " '" << c.setting.value_or("<no record>") << "'";
    }
}

TEST(AnswerBoxKey, KeystrokesToDecisions) {
    // One row measures "设" as two bytes against the two characters of "E#". That only works with
    // the GBK conversion at hand, so the test stops here without it.
    ASSERT_TRUE(store::gbkAvailable());
    struct Case {
        const char* name;
        int q, key;
        const char* text; // the box before the key
        const char* setting;
        bool sound;
        // 0 means that this visit has not beeped yet, beepGiven that it has. With sound off the
        // flag stays 0, so the beep is not used up.
        int flagBefore;
        const char* decision;
        int flagAfter;
    };
    // In F60 two conditions are judged separately on the text before the key. "10" against "E##"
    // ends in 0 but is only 2 long: one cue. "135" is 3 long: one cue. "120" meets both: two cues.
    // An empty box with an empty setting also counts as full, 0 against 0.
    const Case cases[] = {
        {"three choices: the first key of a visit beeps", 5, key1, "", "E##", on, 0, "visit-beep",
         beepGiven},
        {"later keys of the visit do not", 5, key2, "1", "E##", on, beepGiven, "", beepGiven},
        {"sound off: no beep and the flag stays", 5, key1, "", "E##", off, 0, "", 0},
        {"two choices: no visit beep", 5, key1, "", "E#", on, 0, "", 0},
        {"no settings: no visit beep", 5, key1, "", "", on, 0, "", 0},
        {"a wrong first key beeps twice", 5, keyJ, "", "E##", on, 0, "visit-beep wrong-key beep",
         beepGiven},
        {"a wrong key, sound off", 5, keyJ, "", "E", off, 0, "wrong-key", 0},
        {"a keypad digit is a wrong key", 5, keypad1, "", "E", on, 0, "wrong-key beep", 0},
        {"space is a wrong key", 5, space, "", "E", on, 0, "wrong-key beep", 0},
        {"Down first: the visit beep, then the move", 5, vk::down, "", "E##", on, 0,
         "visit-beep to-F6", beepGiven},
        {"0 moves on like Down", 40, vk::digit0, "", "E", on, 0, "to-F41", 0},
        {"Up from F1 to the number box", 1, vk::up, "", "E", on, 0, "to-编号", 0},
        {"Right in column 3 does nothing", 41, vk::right, "", "E", on, 0, "", 0},
        {"Left in column 1 does nothing", 20, vk::left, "", "E", on, 0, "", 0},
        {"accepted keys without a move", 5, vk::enter, "", "E", on, 0, "", 0},
        {"F60 ending in 0 is marked", 60, key2, "10", "E##", on, beepGiven, "pink beep", beepGiven},
        {"F60 as long as its setting is marked", 60, vk::up, "135", "E##", on, 0,
         "visit-beep to-F59 pink beep", beepGiven},
        {"F60 ending in 0 and full: two cues", 60, key1, "120", "E##", on, beepGiven,
         "pink pink beep beep", beepGiven},
        {"F60 cues without sound", 60, key1, "120", "E##", off, 0, "pink pink", 0},
        {"F60 empty without settings", 60, vk::shift, "", "", on, 0, "pink beep", 0},
        {"F60 with a wrong key: the warning, then the cue", 60, keyJ, "1", "E", on, 0,
         "wrong-key beep pink beep", 0},
        {"F60 shorter than its setting", 60, key1, "1", "E##", on, beepGiven, "", beepGiven},
        {"F60 counts GBK bytes", 60, key1, "设", "E#", on, beepGiven, "pink beep", beepGiven},
        {"the cues belong to F60 alone", 59, key1, "120", "E##", on, beepGiven, "", beepGiven},
    };
    for (const Case& c : cases) {
        // A fresh state for each row keeps the rows independent; a flag left over from one row
        // would silence the visit beep of the next.
        AnswerBoxState state;
        state.beepOnceFlag = c.flagBefore;
        const KeyDecision d = answerBoxKey(c.q, c.key, QString::fromUtf8(c.text),
                                           QString::fromUtf8(c.setting), c.sound, state);
        EXPECT_EQ(describe(d), c.decision) << c.name;
        EXPECT_EQ(state.beepOnceFlag, c.flagAfter) << c.name;
    }
}

// Leaving a box clears the flag, so that the next box entered can give its own visit beep.
TEST(AnswerBoxLeft, EndsTheVisit) {
    AnswerBoxState state;
    state.beepOnceFlag = beepGiven;
    answerBoxLeft(state);
    EXPECT_EQ(state.beepOnceFlag, 0);
}

TEST(ContentCheck, TypedAnswersToDecisions) {
    ASSERT_TRUE(store::gbkAvailable());
    struct Case {
        const char* name;
        int q;
        const char* text;
        const char* setting;
        bool sound;
        // The highest answer as an earlier box left it. It matters when the setting has no usable
        // letter: with "3" carried over, a typed 3 passes, while with nothing carried over even 1
        // is too large.
        const char* highestBefore;
        const char* decision;
        const char* highestAfter;
        const char* numberText;
    };
    // "1c5" under "E##" shows the usual path: c is rewritten to 3, the last answer 5 does not
    // exceed E = 5, and 3 bytes match the setting's length, so "135" is stored and the focus goes
    // to F6. "123" under "I#" is already past length 2 and stays until fifteen bytes are reached.
    const Case cases[] = {
        {"an answer in range hands on", 7, "2", "C", on, "", "to-F8 store:2", "3", "2"},
        {"too large warns, beeps and hands on", 7, "4", "C", on, "", "too-large beep to-F8 store:4",
         "3", "4"},
        {"too large without sound", 7, "4", "C", off, "", "too-large to-F8 store:4", "3", "4"},
        {"a letter counts 0 until it is rewritten", 7, "d", "C", on, "", "to-F8 store:4", "3", "d"},
        {"u is 10", 5, "u", "E", on, "", "too-large beep to-F6 store:U", "5", "10"},
        {"u with fifteen answers", 5, "u", "O", on, "", "to-F6 store:U", "15", "10"},
        {"lower-case letters give the highest answer", 5, "5", "e##", on, "", "store:5", "5", "5"},
        {"not yet full", 5, "1c", "E##", on, "", "store:13", "5", "c"},
        {"full at the setting's length", 5, "1c5", "E##", on, "", "to-F6 store:135", "5", "5"},
        {"longer than the setting waits for fifteen", 5, "123", "I#", on, "", "store:123", "9",
         "3"},
        {"fifteen bytes hand on whatever the setting", 5, "123456789UVWXY5", "I#", on, "",
         "to-F6 store:123456789UVWXY5", "9", "5"},
        {"F60 hands on to the caption", 60, "5", "E", on, "", "to-标签13 store:5", "5", "5"},
        {"F20 hands on to F21", 20, "1", "E", on, "", "to-F21 store:1", "5", "1"},
        {"no settings: the highest answer carries over", 6, "3", "", on, "3", "store:3", "3", "3"},
        {"no settings and no highest answer yet", 6, "1", "", on, "", "too-large beep store:1", "",
         "1"},
        {"a letter outside the table keeps the highest answer", 6, "4", "P", on, "3",
         "too-large beep to-F7 store:4", "3", "4"},
    };
    for (const Case& c : cases) {
        AnswerBoxState state;
        state.highestAnswerText = QString::fromUtf8(c.highestBefore);
        const TypedAnswerDecision d = checkTypedAnswer(
            c.q, QString::fromUtf8(c.text), QString::fromUtf8(c.setting), c.sound, state);
        // The state is checked besides the decision because the handlers leave values there: the
        // number of the last answer ("10" for u, but still "d" for a letter not yet rewritten),
        // and the setting's first letter in the case it was written.
        EXPECT_EQ(describe(d), c.decision) << c.name;
        EXPECT_EQ(state.highestAnswerText, QString::fromUtf8(c.highestAfter)) << c.name;
        EXPECT_EQ(state.lastAnswerNumberText, QString::fromUtf8(c.numberText)) << c.name;
        EXPECT_EQ(state.answerCountLetter, QString::fromUtf8(c.setting).left(1)) << c.name;
        EXPECT_EQ(state.normalisedAnswerText, d.storedText) << c.name;
    }
}

TEST(ContentCheck, StoredAnswersToDecisions) {
    struct Case {
        const char* text; // as the box holds it after the write-back
        bool sound;
        const char* decision;
        const char* lastCode;
        int position;
    };
    // The position counts from 1 and names the latest earlier copy of the last code: in "1211" the
    // final 1 was last seen at place 3, in "UVU" the final U at place 1. Without an earlier copy
    // it is -1. Codes without a letter, such as U, 0 and /, appear unchanged on the board.
    const Case cases[] = {
        {"135", on, "board:ACE", "5", -1},
        {"11", on, "board:AA duplicate beep", "1", 1},
        {"11", off, "board:AA duplicate", "1", 1},
        {"1211", on, "board:ABAA duplicate beep", "1", 3},
        {"UVU", on, "board:UVU duplicate beep", "U", 1},
        {"1", on, "board:A", "1", -1},
        {"0/", on, "board:0/", "/", -1},
    };
    for (const Case& c : cases) {
        AnswerBoxState state;
        const StoredAnswerDecision d = checkStoredAnswer(QString::fromUtf8(c.text), c.sound, state);
        EXPECT_EQ(describe(d), c.decision) << c.text;
        // The board line is handed over twice, in the decision and in the state, and the two must
        // agree.
        EXPECT_EQ(state.letterFormText, d.boardLine) << c.text;
        EXPECT_EQ(state.lastAnswerCode, QString::fromUtf8(c.lastCode)) << c.text;
        EXPECT_EQ(state.duplicatePosition, c.position) << c.text;
    }
}
