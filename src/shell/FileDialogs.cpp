/*
 * Sends open and save requests to an installed replacement or, without one, to Qt's dialogs. Both
 * built-in methods set the accept and file mode on a dialog of their own, then share run(), which
 * applies the caller's description, shows the dialog and gives back one name or nullopt.
 */
#include "shell/FileDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

namespace tabulon::shell {

namespace {

std::optional<QString> run(QFileDialog& dialog, const FileDialog& shown) {
    dialog.setObjectName(shown.name);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (!shown.filter.isEmpty()) {
        // Without the CaseSensitive flag, *.TXT also matches a.txt.
        dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
        dialog.setNameFilter(shown.filter);
    }
    if (!shown.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(shown.defaultSuffix);
    if (!shown.proposedFile.isEmpty()) {
        const QFileInfo proposed(shown.proposedFile);
        // A proposal of /data/out.txt shows /data with out.txt filled in; the folder is set first
        // because the bare name is taken relative to it.
        dialog.setDirectory(proposed.absolutePath());
        dialog.selectFile(proposed.fileName());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

class QtFileDialogs : public FileDialogs {
public:
    std::optional<QString> openFile(const FileDialog& shown) override {
        QFileDialog dialog(QApplication::activeModalWidget(), shown.title);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        return run(dialog, shown);
    }
    std::optional<QString> saveFile(const FileDialog& shown) override {
        QFileDialog dialog(QApplication::activeModalWidget(), shown.title);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        return run(dialog, shown);
    }
};

QtFileDialogs& qtFileDialogs() {
    static QtFileDialogs dialogs;
    return dialogs;
}

// Not owned: a replacement must live until another one, or nullptr, is installed.
FileDialogs* installed = nullptr;

} // namespace

FileDialogs& fileDialogs() {
    return installed ? *installed : qtFileDialogs();
}

void setFileDialogs(FileDialogs* replacement) {
    installed = replacement;
}

} // namespace tabulon::shell
