#include "entry/EntryWarnings.h"

namespace tabulon::entry {

namespace {

const shell::FontSpec kaiWarning{QStringLiteral("楷体_GB2312"), 16, true, true};
const shell::FontSpec heiCross21{QStringLiteral("黑体"), 21, true, true};
const shell::FontSpec heiCross16{QStringLiteral("黑体"), 16, true, true};

} // namespace

const std::array<WarningLabel, 19>& warningLabels() {
    static const std::array<WarningLabel, 19> labels{{
        {{"透明标签14", "按", 464, 40, 25, 26, kaiWarning}, WarningGroup::WrongKey},
        {{"透明标签13", "错", 491, 40, 24, 24, kaiWarning}, WarningGroup::WrongKey},
        {{"透明标签11", "键", 514, 41, 26, 24, kaiWarning}, WarningGroup::WrongKey},
        {{"透明标签15", "重", 407, 24, 24, 24, kaiWarning}, WarningGroup::Duplicate},
        {{"透明标签16", "复", 419, 41, 16, 24, kaiWarning}, WarningGroup::Duplicate},
        {{"透明标签17", "数", 468, 24, 25, 24, kaiWarning}, WarningGroup::TooLarge},
        {{"透明标签19", "太", 494, 24, 16, 24, kaiWarning}, WarningGroup::TooLarge},
        {{"透明标签18", "大", 517, 24, 16, 24, kaiWarning}, WarningGroup::TooLarge},
        {{"透明标签12", "×", 440, 32, 24, 24, heiCross21}, WarningGroup::Cross},
        {{"透明标签21", "×", 368, 136, 24, 24, heiCross16}, WarningGroup::Cross},
        {{"透明标签22", "×", 780, 264, 24, 24, heiCross16}, WarningGroup::Cross},
        {{"透明标签23", "×", 369, 232, 24, 24, heiCross16}, WarningGroup::Cross},
        {{"透明标签24", "×", 369, 352, 24, 24, heiCross16}, WarningGroup::Cross},
        {{"透明标签25", "×", 520, 482, 24, 24, heiCross16}, WarningGroup::Cross},
        {{"透明标签26", "×", 781, 448, 24, 24, heiCross16}, WarningGroup::Cross},
        {{"透明标签27", "×", 780, 360, 24, 24, heiCross16}, WarningGroup::Cross},
        {{"透明标签28", "×", 780, 120, 24, 24, heiCross16}, WarningGroup::Cross},
        {{"透明标签29", "×", 682, 48, 24, 24, heiCross16}, WarningGroup::Cross},
        {{"透明标签30", "×", 396, 476, 24, 24, heiCross16}, WarningGroup::Cross},
    }};
    return labels;
}

const std::array<const char*, 19>& warningLabelNames() {
    static const std::array<const char*, 19> names = [] {
        std::array<const char*, 19> n{};
        for (size_t i = 0; i < n.size(); ++i)
            n[i] = warningLabels()[i].label.name;
        return n;
    }();
    return names;
}

std::vector<const char*> warningLabelNames(WarningGroup group) {
    std::vector<const char*> names;
    for (const WarningLabel& w : warningLabels())
        if (w.group == group)
            names.push_back(w.label.name);
    return names;
}

} // namespace tabulon::entry
