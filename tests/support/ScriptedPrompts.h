#pragma once
// A Prompts seam for tests: answers message boxes from a script and records what was shown.

#include "shell/Prompts.h"

#include <QString>

#include <deque>
#include <vector>

namespace tabulon::test {

struct ShownBox {
    QString text;
    int style;
    QString title;
};

class ScriptedPrompts : public shell::Prompts {
public:
    ScriptedPrompts() { shell::setPrompts(this); }
    ~ScriptedPrompts() override { shell::setPrompts(nullptr); }

    // The next boxes answer with these button indexes; an unscripted box answers 0 (OK).
    void answerNext(int button) { answers_.push_back(button); }

    int messageBox(const QString& text, int style, const QString& title) override {
        shown.push_back({text, style, title});
        if (answers_.empty())
            return 0;
        int a = answers_.front();
        answers_.pop_front();
        return a;
    }
    void beep() override { ++beeps; }

    void reset() {
        shown.clear();
        beeps = 0;
        answers_.clear();
    }

    std::vector<ShownBox> shown;
    int beeps = 0;

private:
    std::deque<int> answers_;
};

} // namespace tabulon::test
