#pragma once
// How every handler reaches a database by name (see store::useDatabase), and the error box for
// a database file that cannot be used.

#include "store/Questionnaire.h"

namespace tabulon::shell {

using store::useDatabase;

// After an open of the database `name` failed: names the file and the reason in an error box
// and says it is left as it is (or, for a missing file, that it cannot be created). Nothing when
// its last open did not fail.
void reportUnusableFile(const QString& name);

} // namespace tabulon::shell
