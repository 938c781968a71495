// Qt's own file dialogs for 读入, 并入 and 另存, in the program's language.

#include "detail/DetailActions.h"
#include "detail/DetailRules.h"
#include "store/RecordStore.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace tabulon::detail {

namespace {

// An accepted dialog with no file selected is treated like a cancelled one, so front() is never
// called on an empty list.
std::optional<QString> run(QFileDialog& dialog) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front();
}

class QtFilePicker : public FilePicker {
public:
    std::optional<QString> pickDataFile() override {
        // The active modal widget becomes the parent, which keeps the dialog above the modal
        // window it was opened from.
        QFileDialog dialog(QApplication::activeModalWidget(), QStringLiteral("请选择数据文件名"));
        dialog.setObjectName(QStringLiteral("通用对话框1"));
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        return run(dialog);
    }

    std::optional<QString> pickSaveTarget() override {
        const QString folder = store::workingFolder();
        // Wrapped in QFileInfo to split the path, because the dialog takes the folder and the file
        // name separately.
        const QFileInfo proposed(
            proposedSavePath(folder, QFileInfo(QDir(folder).filePath(backupFolderName)).isDir()));
        QFileDialog dialog(QApplication::activeModalWidget(),
                           QStringLiteral("问卷录入数据另存到..."));
        dialog.setObjectName(QStringLiteral("通用对话框2"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // Unlike the dialog for opening, this one accepts a name that does not exist yet.
        dialog.setFileMode(QFileDialog::AnyFile);
        // Added to a name typed without a suffix, so "copy" becomes "copy.edb".
        dialog.setDefaultSuffix(saveSuffix);
        dialog.setDirectory(proposed.absolutePath());
        dialog.selectFile(proposed.fileName());
        return run(dialog);
    }
};

QtFilePicker g_qtPicker;
// Null means the Qt picker is used.
FilePicker* g_picker = nullptr;

} // namespace

FilePicker& filePicker() {
    return g_picker ? *g_picker : g_qtPicker;
}

// The pointer is stored without taking ownership, so the object must live until another picker or
// null is set.
void setFilePicker(FilePicker* picker) {
    g_picker = picker;
}

} // namespace tabulon::detail
