#include "entry/GbkLimitValidator.h"

#include "store/Text.h"

#include <QLineEdit>

namespace tabulon::entry {

std::optional<QString> limitEdit(const QString& before, const QString& after, int maxBytes,
                                 int& pos) {
    if (store::gbkLength(after) <= maxBytes)
        return after;
    // What the two texts share at both ends stays; the middle of `after` is the insertion.
    const qsizetype shortest = std::min(after.size(), before.size());
    qsizetype head = 0;
    while (head < shortest && after[head] == before[head])
        ++head;
    qsizetype tail = 0;
    while (tail < shortest - head &&
           after[after.size() - 1 - tail] == before[before.size() - 1 - tail])
        ++tail;
    const QString left = after.left(head);
    const QString right = after.right(tail);
    const QString inserted = after.mid(head, after.size() - head - tail);
    const int room = maxBytes - store::gbkLength(left) - store::gbkLength(right);
    const QString kept = room > 0 ? store::gbkLeft(inserted, room) : QString();
    if (kept.isEmpty())
        return std::nullopt;
    pos = int(left.size() + kept.size());
    return left + kept + right;
}

GbkLimitValidator::GbkLimitValidator(int maxBytes, QLineEdit* box)
    : QValidator(box), maxBytes_(maxBytes), accepted_(box->text()) {
    connect(box, &QLineEdit::textChanged, this, [this](const QString& text) { accepted_ = text; });
}

QValidator::State GbkLimitValidator::validate(QString& input, int& pos) const {
    const std::optional<QString> kept = limitEdit(accepted_, input, maxBytes_, pos);
    if (!kept)
        return Invalid;
    input = *kept;
    return Acceptable;
}

} // namespace tabulon::entry
