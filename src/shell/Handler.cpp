/*
 * Runs a handler and turns a FieldTypeError into an error box and false; other exceptions pass on
 * to the caller, and steps the handler had finished are not undone here.
 */
#include "shell/Handler.h"

#include "shell/Prompts.h"
#include "store/RecordStore.h"

namespace tabulon::shell {

bool runHandler(const std::function<void()>& handler) {
    try {
        handler();
        return true;
    } catch (const store::FieldTypeError& e) {
        messageBox(
            QStringLiteral("    运行错误：数据库“%1”的字段“%2”中的值不是文本，本次操作已停止。")
                .arg(e.database, e.field),
            style::error, QStringLiteral("错误"));
        return false;
    }
}

} // namespace tabulon::shell
