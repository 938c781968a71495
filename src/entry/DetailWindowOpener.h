#pragma once
// The detail window lives in a library built on this one, so the button 明细 reaches it through
// an opener registered at start-up. Without one the button does nothing.

#include <functional>

namespace tabulon::entry {

// The opener loads the detail window as a modal dialog and returns when it is destroyed.
// An empty function removes it.
void setDetailWindowOpener(std::function<void()> opener);
const std::function<void()>& detailWindowOpener();

} // namespace tabulon::entry
