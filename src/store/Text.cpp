#include "store/Text.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <charconv>
#include <cmath>

namespace tabulon::store {

namespace {

// The GBK form of one character (a code point given as its UTF-16 units); '?' when GBK cannot
// hold it.
QByteArray encodeOne(QStringView ch) {
    QStringEncoder encoder("GBK", QStringConverter::Flag::Stateless);
    QByteArray out = encoder.encode(ch);
    if (encoder.hasError() || out.isEmpty() ||
        (out.size() == 1 && out[0] == '\x1a' && ch != u"\x1a"))
        return QByteArrayLiteral("?");
    return out;
}

// Calls f(character, its GBK byte length) for every character of the text, in order.
template <typename F> void forEachCharacter(const QString& text, F f) {
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        const qsizetype width =
            (text[i].isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) ? 2 : 1;
        const QStringView ch(text.constData() + i, width);
        const int bytes = text[i].unicode() < 0x80 ? 1 : int(encodeOne(ch).size());
        if (!f(ch, bytes))
            return;
        i += width;
    }
}

} // namespace

QByteArray gbkBytes(const QString& text) {
    QStringEncoder encoder("GBK", QStringConverter::Flag::Stateless);
    QByteArray out = encoder.encode(text);
    if (!encoder.hasError() && !out.contains('\x1a'))
        return out;
    // Some character has no GBK form: encode one by one, '?' for those.
    out.clear();
    forEachCharacter(text, [&](QStringView ch, int) {
        out += ch.front().unicode() < 0x80 ? ch.toLatin1() : encodeOne(ch);
        return true;
    });
    return out;
}

QString fromGbk(const QByteArray& bytes) {
    QStringDecoder decoder("GBK", QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

int gbkLength(const QString& text) {
    int length = 0;
    bool ascii = true;
    for (QChar c : text)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii)
        return int(text.size());
    forEachCharacter(text, [&](QStringView, int bytes) {
        length += bytes;
        return true;
    });
    return length;
}

QString gbkLeft(const QString& text, int maxBytes) {
    if (maxBytes <= 0)
        return {};
    int used = 0;
    qsizetype end = 0;
    forEachCharacter(text, [&](QStringView ch, int bytes) {
        if (used + bytes > maxBytes)
            return false;
        used += bytes;
        end += ch.size();
        return true;
    });
    return text.left(end);
}

bool gbkAvailable() {
    return QStringEncoder("GBK").isValid();
}

QString trimLeadingSpaces(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    return text.mid(i);
}

QString trimSpaces(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

double textToNumber(const QString& text) {
    // The longest prefix of the form [sign] digits [. digits] [e [sign] digits], at least one
    // digit in the mantissa.
    const QByteArray s = trimLeadingSpaces(text).toLatin1();
    qsizetype i = 0;
    const qsizetype n = s.size();
    const auto digit = [&](qsizetype k) { return k < n && s[k] >= '0' && s[k] <= '9'; };
    if (i < n && (s[i] == '+' || s[i] == '-'))
        ++i;
    qsizetype digits = 0;
    while (digit(i)) {
        ++i;
        ++digits;
    }
    if (i < n && s[i] == '.') {
        ++i;
        while (digit(i)) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return 0.0;
    qsizetype end = i;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        qsizetype k = i + 1;
        if (k < n && (s[k] == '+' || s[k] == '-'))
            ++k;
        if (digit(k)) {
            while (digit(k))
                ++k;
            end = k;
        }
    }
    const char* first = s.constData();
    if (*first == '+')
        ++first;
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(first, s.constData() + end, value);
    if (ec == std::errc::result_out_of_range)
        return s[0] == '-' ? -HUGE_VAL : HUGE_VAL;
    return ec == std::errc() ? value : 0.0;
}

QString numberToText(long long value) {
    return QString::number(value);
}

QString numberToText(double value) {
    if (value == 0.0)
        return QStringLiteral("0");
    // Fifteen significant digits: what a double holds reliably, without binary noise.
    return QString::number(value, 'g', 15);
}

double roundDecimals(double value, int places) {
    if (!std::isfinite(value) || places < 0 || places > 15)
        return value;
    const double scale = std::pow(10.0, places);
    double scaled = value * scale;
    if (std::fabs(scaled) >= 1e15)
        return value;
    // Read the scaled value back through fifteen significant digits, so 2.675 * 100, stored as
    // 267.49999999999997, is rounded as the 267.5 the user wrote.
    char buffer[40];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, scaled, std::chars_format::general, 15);
    std::from_chars(buffer, written.ptr, scaled);
    const double rounded = std::round(scaled); // half away from zero
    return rounded / scale;
}

QString shareText(double count, int questionnaires) {
    if (questionnaires <= 0)
        return QStringLiteral("0");
    const double share = roundDecimals(count / double(questionnaires) * 100.0, 2);
    if (!std::isfinite(share))
        return QStringLiteral("0");
    return numberToText(share); // 0 and -0 both read "0"
}

} // namespace tabulon::store
