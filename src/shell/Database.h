#pragma once
// How every handler reaches a database by name: see store::useDatabase.

#include "store/Questionnaire.h"

namespace tabulon::shell {

using store::useDatabase;

} // namespace tabulon::shell
