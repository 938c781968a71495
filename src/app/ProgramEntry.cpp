#include "app/ProgramEntry.h"

#include "app/MenuHandlers.h"
#include "detail/EntryDetailWindow.h"
#include "entry/DataEntryWindow.h"
#include "entry/RecordGrid.h"
#include "shell/Controls.h"
#include "shell/DataFileEvents.h"
#include "shell/Globals.h"
#include "shell/Prompts.h"
#include "shell/Ui.h"
#include "store/Questionnaire.h"
#include "store/RecordStore.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStyleFactory>
#include <QTranslator>

namespace tabulon::app {

namespace {

// An existing data file that cannot be read is named to the operator and left as it is.
void reportUnreadableDataFile() {
    const QString why = store::openFailure(store::dataFileName);
    if (why.isEmpty() || !QFileInfo::exists(store::filePathOf(store::dataFileName)))
        return;
    shell::messageBox(
        QStringLiteral("    数据文件“%1”无法读取（%2），程序不会改动它。请换用完好的数据文件后"
                       "重新启动本程序。")
            .arg(QDir::toNativeSeparators(store::filePathOf(store::dataFileName)), why),
        0x10, QStringLiteral("错误"));
}

// The windows that show the data file follow its changes.
void followDataFileChanges(entry::DataEntryWindow& window) {
    QObject::connect(&shell::dataFileEvents(), &shell::DataFileEvents::changed, &window,
                     [&window](shell::DataFileChange change) {
                         if (change == shell::DataFileChange::SettingsStored)
                             entry::refreshRecordGrid(window);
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

std::unique_ptr<entry::DataEntryWindow> createStartWindow() {
    auto window = std::make_unique<entry::DataEntryWindow>();
    connectMenu(*window);
    connectDetailButton(*window);
    followDataFileChanges(*window);
    onStartWindowCreated(*window);
    return window;
}

void onStartWindowCreated(entry::DataEntryWindow& window) {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    store::useDatabase(store::dataFileName);
    entry::refreshRecordGrid(window);
    window.numberBox()->setFocus();
    shell::globals().soundPromptSetting = shell::soundOn;
    store::closeAllDatabases();
    reportUnreadableDataFile();
}

void exitProgram(entry::DataEntryWindow& window) {
    window.close();
}

int programEntry(int argc, char** argv) {
    QApplication app(argc, argv);
    loadQtTranslation(app);
    shell::useProgramFonts();
    store::setWorkingFolder(QDir::currentPath());
    shell::GlobalsScope run;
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

} // namespace tabulon::app
