#pragma once
// Every event handler runs through runHandler: a field value that is not a text stops the
// handler with an error box naming the database and field; the program goes on.

#include <functional>

namespace tabulon::shell {

void runHandler(const std::function<void()>& handler);

} // namespace tabulon::shell
