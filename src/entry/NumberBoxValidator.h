#pragma once
// Keeps the questionnaire-number box within its GBK byte limit: a key, a paste or an input
// method commit that would make the text longer is refused whole. Texts written by the program
// (setText) are not validated.

#include <QValidator>

namespace tabulon::entry {

class NumberBoxValidator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

} // namespace tabulon::entry
