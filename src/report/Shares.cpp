/*
 * Turns a count into a percentage text, rounding last: 1 of 3 becomes 33.333… and then "33.33",
 * and unusable divisions leave early.
 */
#include "report/Shares.h"

#include "store/Text.h"

#include <cmath>

namespace tabulon::report {

QString shareText(double count, int questionnaires) {
    if (questionnaires <= 0)
        return QStringLiteral("0");
    const double share = store::roundDecimals(count / double(questionnaires) * 100.0, 2);
    if (!std::isfinite(share))
        return QStringLiteral("0");
    return store::numberToText(share); // 0 and -0 both read "0"
}

} // namespace tabulon::report
