#include "entry/DetailWindowOpener.h"

namespace tabulon::entry {

namespace {
std::function<void()>& opener() {
    static std::function<void()> instance;
    return instance;
}
} // namespace

void setDetailWindowOpener(std::function<void()> replacement) {
    opener() = std::move(replacement);
}

const std::function<void()>& detailWindowOpener() {
    return opener();
}

} // namespace tabulon::entry
