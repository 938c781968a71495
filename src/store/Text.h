#pragma once
// Text helpers: lengths and positions in GBK bytes, number conversions.

#include <QByteArray>
#include <QString>

namespace tabulon::store {

// The text in its GBK form; characters GBK cannot hold become '?'.
QByteArray gbkBytes(const QString& text);
QString fromGbk(const QByteArray& bytes);
// Length of the text in GBK bytes ("设" counts two).
int gbkLength(const QString& text);
// The longest prefix of whole characters that fits in maxBytes GBK bytes.
QString gbkLeft(const QString& text, int maxBytes);
// True when Qt's GBK encoder is available.
bool gbkAvailable();

// Leading spaces removed.
QString trimLeadingSpaces(const QString& text);
// Leading and trailing spaces removed (other white space stays).
QString trimSpaces(const QString& text);
// Text to number: leading spaces skipped, the longest numeric prefix read, 0 when none.
double textToNumber(const QString& text);
// Integer or double as decimal text; doubles without trailing zeros ("12.5", "3", "0.33").
QString numberToText(long long value);
QString numberToText(double value);
// Rounded half away from zero to n decimal places.
double roundDecimals(double value, int places);
// The share of a count among all questionnaires in per cent, as 占比, the print table and the
// cross analysis show it: count ÷ questionnaires × 100 in double precision, rounded to 2 places,
// as text ("75", "33.33"). "0" when there are no questionnaires to divide by (0 or fewer) and
// for a result that is not a finite number; never "-0".
QString shareText(double count, int questionnaires);
// a and b compared by their difference against 1e-7.
inline bool exceedsBy(double value, double limit) {
    return value - limit > 1e-7;
}

} // namespace tabulon::store
