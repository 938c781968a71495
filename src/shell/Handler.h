#pragma once
// Every event handler runs through runHandler: a field value that is not a text stops the
// handler with an error box naming the database and field; the program goes on. False when the
// handler was stopped so.

#include <functional>

namespace tabulon::shell {

bool runHandler(const std::function<void()>& handler);

} // namespace tabulon::shell
