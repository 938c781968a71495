#pragma once
// An edit box limit counted in GBK bytes. A typed character that would pass the limit is
// refused; a longer insertion (a paste) is cut at the last whole character that fits, and
// refused only when not one of its characters fits. Program writes are not checked.

#include <QValidator>

#include <optional>

class QLineEdit;

namespace tabulon::entry {

// The edit that turned `before` into `after`, held to maxBytes: `after` when it fits, else the
// insertion cut at its last whole character that fits (pos then stands behind it), or nothing
// when not one of its characters fits.
std::optional<QString> limitEdit(const QString& before, const QString& after, int maxBytes,
                                 int& pos);

class GbkLimitValidator : public QValidator {
    Q_OBJECT
public:
    // Installs itself on `box` and follows its text.
    GbkLimitValidator(int maxBytes, QLineEdit* box);
    State validate(QString& input, int& pos) const override;

private:
    int maxBytes_;
    QString accepted_; // the box's text before the edit under validation
};

} // namespace tabulon::entry
