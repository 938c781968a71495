#pragma once
// A message-box and beep seam for the benchmarks: answers every box with its first button at
// once and counts what was asked of it.

#include "shell/Prompts.h"

namespace tabulon::bench {

class CountingPrompts : public shell::Prompts {
public:
    int messageBox(const QString&, int, const QString&) override {
        ++boxes;
        return 0;
    }
    void beep() override { ++beeps; }
    int boxes = 0;
    int beeps = 0;
};

} // namespace tabulon::bench
