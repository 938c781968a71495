#pragma once
// The warning labels of the entry window: nineteen transparent labels, invisible at start, in
// four groups. Each warning shows its own captions and every cross; the timer hides all of them.

#include "shell/Controls.h"

#include <array>
#include <vector>

namespace tabulon::entry {

enum class WarningGroup { WrongKey, TooLarge, Duplicate, Cross };

struct WarningLabel {
    shell::ControlSpec label; // name, caption, place over the warning zone or around the boxes
    WarningGroup group;
};

// The nineteen warning labels, in their stacking order (the later drawn over the earlier).
const std::array<WarningLabel, 19>& warningLabels();
const std::array<const char*, 19>& warningLabelNames();
// The warning labels of one group.
std::vector<const char*> warningLabelNames(WarningGroup group);

} // namespace tabulon::entry
