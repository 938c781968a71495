#include "entry/GbkLimitValidator.h"

#include "store/Text.h"

namespace tabulon::entry {

GbkLimitValidator::GbkLimitValidator(int maxBytes, QObject* parent)
    : QValidator(parent), maxBytes_(maxBytes) {}

QValidator::State GbkLimitValidator::validate(QString& input, int&) const {
    return store::gbkLength(input) <= maxBytes_ ? Acceptable : Invalid;
}

} // namespace tabulon::entry
