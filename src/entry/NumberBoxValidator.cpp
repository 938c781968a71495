/*
 * Judges each proposed text whole through fitsNumberBox(), never answering Intermediate.
 */
#include "entry/NumberBoxValidator.h"

#include "entry/EntryLogic.h"

namespace tabulon::entry {

QValidator::State NumberBoxValidator::validate(QString& input, int&) const {
    return fitsNumberBox(input) ? Acceptable : Invalid;
}

} // namespace tabulon::entry
