/*
 * Sets up the application, fonts, working folder and global state, then the start window, and runs
 * the event loop. createStartWindow wires the menu before the creation handler selects the data
 * file, refreshes the grid and reports a file that cannot be read. After the loop the window goes
 * first, then the databases and connections; the globals and the application follow as
 * programEntry returns.
 */
#include "shell/ProgramEntry.h"

#include "entry/DataEntryWindow.h"
#include "entry/RecordGrid.h"
#include "shell/Database.h"
#include "shell/Globals.h"
#include "shell/MenuHandlers.h"
#include "shell/Prompts.h"
#include "shell/Ui.h"
#include "store/RecordStore.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QStyleFactory>

namespace tabulon::shell {

namespace {

const QString dataFile = QStringLiteral("pmrx003");

// An existing data file that cannot be read is named to the operator and left as it is.
void reportUnreadableDataFile() {
    const QString why = store::openFailure(dataFile);
    if (why.isEmpty() || !QFileInfo::exists(store::filePathOf(dataFile)))
        return;
    messageBox(
        QStringLiteral("    数据文件“%1”无法读取（%2），程序不会改动它。请换用完好的数据文件后"
                       "重新启动本程序。")
            .arg(QDir::toNativeSeparators(store::filePathOf(dataFile)), why),
        0x10, QStringLiteral("错误"));
}

} // namespace

std::unique_ptr<entry::DataEntryWindow> createStartWindow() {
    auto window = std::make_unique<entry::DataEntryWindow>();
    connectMenu(*window);
    onStartWindowCreated(*window);
    return window;
}

void onStartWindowCreated(entry::DataEntryWindow& window) {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    useDatabase(dataFile);
    entry::refreshRecordGrid();
    window.numberBox()->setFocus();
    // initGlobals does not touch the integers, so the setting is 0, off, until this line.
    globals().soundPromptSetting = soundOn;
    store::closeAllDatabases();
    reportUnreadableDataFile();
}

void exitProgram(entry::DataEntryWindow& window) {
    // By Qt's default, app.exec() returns once the last visible window has closed; programEntry
    // then destroys the window.
    window.close();
}

int programEntry(int argc, char** argv) {
    QApplication app(argc, argv);
    useProgramFonts();
    store::setWorkingFolder(QDir::currentPath());
    // Declared before the window and so destroyed after it: the window can use the globals for its
    // whole life.
    GlobalsScope run;
    std::unique_ptr<entry::DataEntryWindow> window = createStartWindow();
    window->show();
    window->activateWindow();
    window->numberBox()->setFocus();
    const int code = app.exec();
    window.reset();
    store::closeAllDatabases();
    store::releaseConnections();
    return code;
}

} // namespace tabulon::shell
