#pragma once
// A file-dialog seam for tests: answers the dialogs from a script and counts those shown.

#include "shell/FileDialogs.h"

#include <QString>

#include <deque>
#include <optional>

namespace tabulon::test {

class ScriptedFileDialogs : public shell::FileDialogs {
public:
    ScriptedFileDialogs() { shell::setFileDialogs(this); }
    ~ScriptedFileDialogs() override { shell::setFileDialogs(nullptr); }

    // The next dialogs pick these files (std::nullopt: none); once the script is used up, none.
    void pick(std::optional<QString> file) { picks_.push_back(std::move(file)); }

    std::optional<QString> openFile(const shell::FileDialog&) override {
        ++openDialogs;
        return next();
    }
    std::optional<QString> saveFile(const shell::FileDialog&) override {
        ++saveDialogs;
        return next();
    }

    int openDialogs = 0;
    int saveDialogs = 0;

private:
    std::optional<QString> next() {
        if (picks_.empty())
            return std::nullopt;
        std::optional<QString> file = picks_.front();
        picks_.pop_front();
        return file;
    }
    std::deque<std::optional<QString>> picks_;
};

} // namespace tabulon::test
