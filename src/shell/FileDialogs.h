#pragma once
// File dialogs behind one seam: a file to open and a file to save to, each as its caller
// describes it. Tests install scripted answers; by default Qt's own dialogs (not the platform's),
// modal over the active modal window.

#include <QString>

#include <optional>

namespace tabulon::shell {

// What a dialog shows; an empty member leaves Qt's default.
struct FileDialog {
    QString name; // the dialog's object name
    QString title;
    QString filter;        // a name filter such as "*.TXT", matched whatever the case
    QString defaultSuffix; // added to a typed name without one
    QString proposedFile;  // full name: the folder shown and the name proposed in it
};

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // An existing file to open: its full name; std::nullopt when none was picked.
    virtual std::optional<QString> openFile(const FileDialog& dialog) = 0;
    // A file to save to, existing or not (replacing one is confirmed in the dialog): its full
    // name; std::nullopt when none was picked.
    virtual std::optional<QString> saveFile(const FileDialog& dialog) = 0;
};

// The seam in use.
FileDialogs& fileDialogs();
// Installs another seam (not owned); nullptr restores the default.
void setFileDialogs(FileDialogs* replacement);

} // namespace tabulon::shell
