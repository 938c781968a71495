/*
 * Pure functions on key codes, question numbers and texts that decide where the focus goes and how
 * a typed answer is judged and converted. A typed character passes through lastCharacter and
 * answerNumberText to exceedsHighest, whose limit comes from firstCharacter of the setting through
 * highestAnswerFor. storedForm, letterForm and duplicatePositionOf then work on the whole text. No
 * state is kept between calls.
 */
#include "entry/AnswerBoxRules.h"

#include "store/Questionnaire.h"
#include "store/Text.h"

#include <QList>

namespace tabulon::entry {

namespace {

constexpr int questions = store::questionCount;
constexpr int perColumn = 20;

// Width in UTF-16 units of the text's last whole character.
qsizetype lastWidth(const QString& text) {
    const qsizetype n = text.size();
    return n >= 2 && text[n - 1].isLowSurrogate() && text[n - 2].isHighSurrogate() ? 2 : 1;
}

} // namespace

// Tests key codes, not characters, so upper and lower case of a letter are the same key here.
bool isAnswerEntryKey(int k) {
    return (k >= 0x30 && k <= 0x39) || (k >= 0x41 && k <= 0x49) || (k >= 0x55 && k <= 0x5A) ||
           (k >= vk::left && k <= vk::down) || k == vk::backspace || k == vk::enter ||
           k == vk::shift || k == vk::capsLock || k == vk::del || k == vk::slash;
}

FocusTarget navigationTarget(int q, int keyCode) {
    auto box = [](int question) { return FocusTarget{FocusTarget::AnswerBox, question}; };
    switch (keyCode) {
    case vk::down:
    case vk::digit0:
        return q < questions ? box(q + 1) : FocusTarget{};
    case vk::up:
        return q > 1 ? box(q - 1) : FocusTarget{FocusTarget::NumberBox};
    case vk::right:
        // The limits keep the target within F1 … F60: Right from F40 gives F60 and from F41
        // nothing; Left from F21 gives F1 and from F20 nothing.
        return q <= questions - perColumn ? box(q + perColumn) : FocusTarget{};
    case vk::left:
        return q > perColumn ? box(q - perColumn) : FocusTarget{};
    default:
        return {};
    }
}

FocusTarget advanceTarget(int q) {
    return q < questions ? FocusTarget{FocusTarget::AnswerBox, q + 1}
                         : FocusTarget{FocusTarget::NumberCaption};
}

int focusQuestionSettingLength(int q, const QString& setting) {
    if (q == 2) {
        QString trimmed = setting;
        trimmed.remove(QLatin1Char(' '));
        return questionSettingLength(trimmed);
    }
    return questionSettingLength(setting);
}

int questionSettingLength(const QString& setting) {
    return store::gbkLength(setting);
}

QString firstCharacter(const QString& text) {
    if (text.isEmpty())
        return {};
    return text.left(text.size() >= 2 && text[0].isHighSurrogate() && text[1].isLowSurrogate() ? 2
                                                                                               : 1);
}

QString lastCharacter(const QString& text) {
    if (text.isEmpty())
        return {};
    return text.right(lastWidth(text));
}

std::optional<QString> highestAnswerFor(const QString& letter) {
    // Turns away the empty text and also a surrogate pair, which is one character but two units.
    if (letter.size() != 1)
        return std::nullopt;
    const char16_t c = letter[0].unicode();
    if (c >= u'A' && c <= u'O')
        return QString::number(c - u'A' + 1);
    if (c >= u'a' && c <= u'o')
        return QString::number(c - u'a' + 1);
    return std::nullopt;
}

// Gives "V" as "11". "A" … "I" stay letters, which exceedsHighest counts as 0 until storedForm has
// made digits of them.
QString answerNumberText(const QString& character) {
    if (character.size() == 1) {
        const char16_t c = character[0].unicode();
        if (c >= u'U' && c <= u'Z')
            return QString::number(c - u'U' + 10);
        if (c >= u'u' && c <= u'z')
            return QString::number(c - u'u' + 10);
    }
    return character;
}

bool exceedsHighest(const QString& answerNumber, const QString& highest) {
    return store::exceedsBy(store::textToNumber(answerNumber), store::textToNumber(highest));
}

bool boxIsFull(int contentLength, int settingLength) {
    // Needs equality, not "at least": with a setting of length 3, a text of 5 bytes is not full
    // until it reaches the limit. The lower bound keeps an empty box under an empty setting from
    // counting as full.
    return (contentLength == settingLength && contentLength >= 1 && contentLength <= 14) ||
           contentLength == answerBoxLimit;
}

// Swaps one character for one, so the length stays the same, and a second pass changes nothing,
// which ends the write-back after one nested check. Example: "aV3u" becomes "1V3U".
QString storedForm(const QString& text) {
    QString out = text;
    for (QChar& ch : out) {
        const char16_t c = ch.unicode();
        if (c >= u'A' && c <= u'I')
            ch = QChar(u'1' + (c - u'A'));
        else if (c >= u'a' && c <= u'i')
            ch = QChar(u'1' + (c - u'a'));
        else if (c >= u'u' && c <= u'z')
            ch = QChar(u'U' + (c - u'u'));
    }
    return out;
}

QString letterForm(const QString& text) {
    QString out = text;
    for (QChar& ch : out) {
        const char16_t c = ch.unicode();
        if (c >= u'1' && c <= u'9')
            ch = QChar(u'A' + (c - u'1'));
    }
    return out;
}

int duplicatePositionOf(const QString& text) {
    // Code points make a surrogate pair one position. For "1U2u" the last "u" folds to the same
    // value as "U", so the result is 2.
    const QList<uint> characters = text.toUcs4();
    const qsizetype n = characters.size();
    if (n < 2)
        return -1;
    const uint last = QChar::toCaseFolded(characters[n - 1]);
    for (qsizetype i = n - 2; i >= 0; --i)
        if (QChar::toCaseFolded(characters[i]) == last)
            return int(i + 1);
    return -1;
}

} // namespace tabulon::entry
