#pragma once
// An edit box limit counted in GBK bytes: an edit that would make the text longer is refused as a
// whole, as the box's own character limit refuses it; program writes are not checked.

#include <QValidator>

namespace tabulon::entry {

class GbkLimitValidator : public QValidator {
    Q_OBJECT
public:
    GbkLimitValidator(int maxBytes, QObject* parent = nullptr);
    State validate(QString& input, int& pos) const override;

private:
    int maxBytes_;
};

} // namespace tabulon::entry
