#include "app/ProgramEntry.h"

#include "app/MenuHandlers.h"
#include "detail/EntryDetailWindow.h"
#include "entry/DataEntryWindow.h"
#include "setup/SettingsRules.h"
#include "shell/Controls.h"
#include "shell/DataFileEvents.h"
#include "shell/Database.h"
#include "shell/Prompts.h"
#include "shell/RunState.h"
#include "shell/Ui.h"
#include "store/Questionnaire.h"
#include "store/RecordStore.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QLockFile>
#include <QPushButton>
#include <QStyleFactory>
#include <QTranslator>

namespace tabulon::app {

namespace {

// The windows that show the data file follow its changes.
void followDataFileChanges(entry::DataEntryWindow& window) {
    QObject::connect(&shell::dataFileEvents(), &shell::DataFileEvents::changed, &window,
                     [&window](shell::DataFileChange change) {
                         if (change == shell::DataFileChange::SettingsStored)
                             window.refreshRecordGrid();
                     });
}

// 明细 opens the detail window on the entry window's screen; its 返回 gives the focus to 编号.
void connectDetailButton(entry::DataEntryWindow& window) {
    shell::routeSignal(window.button(QStringLiteral("明细")), &QPushButton::clicked, &window,
                       [&window] {
                           if (detail::openDetailWindow(window.screen()))
                               window.numberBox()->setFocus();
                       });
}

} // namespace

void loadQtTranslation(QCoreApplication& app) {
    auto* translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

std::unique_ptr<QLockFile> claimWorkingFolder(const QString& folder) {
    auto lock = std::make_unique<QLockFile>(QDir(folder).filePath(store::lockFileName));
    lock->setStaleLockTime(0); // held for the whole run: only a lock of a gone process is stale
    if (lock->tryLock(0) || lock->error() != QLockFile::LockFailedError)
        return lock;
    shell::messageBox(QStringLiteral("    本程序已在此文件夹中运行，请勿重复启动。"),
                      shell::style::information, QStringLiteral("提示"));
    return nullptr;
}

std::unique_ptr<entry::DataEntryWindow> createStartWindow(shell::RunState& run,
                                                          setup::SettingValues& settingValues) {
    auto window = std::make_unique<entry::DataEntryWindow>(run);
    connectMenu(*window, run, settingValues);
    connectDetailButton(*window);
    followDataFileChanges(*window);
    onStartWindowCreated(*window, run);
    return window;
}

void onStartWindowCreated(entry::DataEntryWindow& window, shell::RunState& run) {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const store::LockWaitLimit wait; // a locked file holds up the start once, not per step
    store::useDatabase(store::dataFileName);
    window.refreshRecordGrid();
    window.numberBox()->setFocus();
    run.soundPromptSetting = shell::soundOn;
    store::closeAllDatabases();
    shell::reportUnusableFile(store::dataFileName);
}

void exitProgram(entry::DataEntryWindow& window) {
    window.close();
}

int programEntry(int argc, char** argv) {
    QApplication app(argc, argv);
    loadQtTranslation(app);
    shell::useProgramFonts();
    const std::unique_ptr<QLockFile> instance = claimWorkingFolder(QDir::currentPath());
    if (!instance)
        return 0;
    store::setWorkingFolder(QDir::currentPath());
    // What the run keeps beyond any one window, released when the run ends.
    shell::RunState run;
    setup::SettingValues settingValues;
    std::unique_ptr<entry::DataEntryWindow> window = createStartWindow(run, settingValues);
    window->show();
    window->activateWindow();
    window->numberBox()->setFocus();
    const int code = app.exec();
    window.reset();
    store::closeAllDatabases();
    store::releaseConnections();
    return code;
}

} // namespace tabulon::app
