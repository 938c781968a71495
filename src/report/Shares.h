#pragma once
// The share of a count among all questionnaires, as 占比 shows it and the print table holds it.

#include <QString>

namespace tabulon::report {

// count ÷ questionnaires × 100 in double precision, rounded to 2 places, as text ("75",
// "33.33"). "0" when there are no questionnaires to divide by (0 or fewer) and for a result
// that is not a finite number; never "-0".
QString shareText(double count, int questionnaires);

} // namespace tabulon::report
