/*
 * Turns the failure code of a database's last open into one error box, telling a file that is
 * missing from one that exists but cannot be used.
 */
#include "shell/Database.h"

#include "shell/Prompts.h"
#include "store/RecordStore.h"

#include <QDir>
#include <QFileInfo>

namespace tabulon::shell {

namespace {

// A code not listed here gets the general text at the end.
QString reasonText(const QString& failure) {
    if (failure == QLatin1String("damaged"))
        return QStringLiteral("文件已损坏");
    if (failure == QLatin1String("foreign"))
        return QStringLiteral("不是本程序的数据文件");
    if (failure == QLatin1String("locked"))
        return QStringLiteral("已被其他程序锁定");
    return QStringLiteral("无法打开");
}

} // namespace

void reportUnusableFile(const QString& name) {
    const QString why = store::openFailure(name);
    if (why.isEmpty())
        return;
    const QFileInfo file(store::filePathOf(name));
    const QString path = QDir::toNativeSeparators(file.filePath());
    // exists() follows links, so a link whose target is gone also lands here; isSymLink() then
    // picks the reason shown.
    if (!file.exists()) {
        const QString reason = file.isSymLink() ? QStringLiteral("它是指向不存在的文件的链接")
                                                : QStringLiteral("文件夹中不能创建文件");
        // Both values go in with one arg() call, so a path that itself contains %2 is not filled
        // in again.
        messageBox(QStringLiteral("    数据文件“%1”不存在，也无法创建（%2）。请检查数据文件"
                                  "和所在文件夹后重新启动本程序。")
                       .arg(path, reason),
                   style::error, QStringLiteral("错误"));
        return;
    }
    messageBox(
        QStringLiteral("    数据文件“%1”无法读取（%2），程序不会改动它。请换用完好的数据文件后"
                       "重新启动本程序。")
            .arg(path, reasonText(why)),
        style::error, QStringLiteral("错误"));
}

} // namespace tabulon::shell
