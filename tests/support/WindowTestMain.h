/*
 * Supplies the entry point of a window test program as a macro, so that global settings are in
 * place before the test object exists, and returns the result of QTest::qExec as the exit code.
 */
#pragma once
// main() for Qt Test window tests: offscreen-friendly QApplication, fixed locale, the CJK font
// substitutions, Fusion style.

#include "shell/Ui.h"

#include <QApplication>
#include <QLocale>
#include <QStandardPaths>
#include <QStyleFactory>
#include <QTest>

// The order matters: the style and fonts are set up once the application object exists, and tc
// comes after them, so widgets it creates find both ready. As the later local, tc is also
// destroyed before app.
#define TABULON_WINDOW_TEST_MAIN(TestObject)                                                       \
    int main(int argc, char** argv) {                                                              \
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));                            \
        QStandardPaths::setTestModeEnabled(true);                                                  \
        QApplication app(argc, argv);                                                              \
        QApplication::setStyle(QStyleFactory::create("Fusion"));                                   \
        tabulon::shell::useProgramFonts();                                                         \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }
