// The program's default font: 宋体 12 px on the screen, given as a point size, so that Qt's own
// dialogs, which scale the default font's point size, never set a size of 0 or less.

#include "WindowTestMain.h"

#include <QFontInfo>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QRegularExpression>

class FontsTest : public QObject {
    Q_OBJECT

private slots:
    void theDefaultFontHasAPointSizeOfTwelvePixels() {
        const QFont font = QApplication::font();
        QCOMPARE(font.family(), QStringLiteral("宋体"));
        QVERIFY(font.pointSizeF() > 0);
        QCOMPARE(QFontInfo(font).pixelSize(), 12);
    }

    // The page set-up of the print dialog's properties draws a preview in a quarter of the
    // default font's point size.
    void qtsPageSetupPreviewSetsNoSizeBelowOne() {
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Point size")));
        QPrinter printer;
        QPageSetupDialog dialog(&printer);
        dialog.resize(600, 500);
        QVERIFY(!dialog.grab().isNull());
    }
};

TABULON_WINDOW_TEST_MAIN(FontsTest)
#include "FontsTest.moc"
