// The shared control builders: what a board announces, the handler guard on a routed signal,
// Escape in the program's dialogs.

#include "shell/Controls.h"
#include "ScriptedPrompts.h"
#include "WindowTestMain.h"
#include "shell/DrawingBoard.h"
#include "shell/Prompts.h"
#include "store/RecordStore.h"

#include <QAccessible>
#include <QPushButton>
#include <QTest>

using namespace tabulon;

// Builds the shared controls on bare parent widgets and checks them through Qt's own interfaces:
// the accessibility tree, a clicked signal and a key press. The tests make their own widgets and
// share nothing but the prompts set through setPrompts, which the signal test replaces and puts
// back at its end.
class ControlsTest : public QObject {
    Q_OBJECT

private slots:
    void boardIsAnnouncedWithWhatItShows() {
        QWidget parent;
        shell::DrawingBoard* board =
            shell::addBoard(&parent, {"画板3", "共有问卷", 150, 504, 64, 18});
        QCOMPARE(board->objectName(), QStringLiteral("画板3"));
        QCOMPARE(board->geometry(), QRect(150, 504, 64, 18));
        board->writeLine(QStringLiteral("125"));
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(board);
        QVERIFY(a);
        // The name is the second string given to addBoard. The description follows writeLine, so
        // the same interface has to give the new text after the second call.
        QCOMPARE(a->text(QAccessible::Name), QStringLiteral("共有问卷"));
        QCOMPARE(a->text(QAccessible::Description), QStringLiteral("125"));
        board->writeLine(QStringLiteral("---------"));
        QCOMPARE(a->text(QAccessible::Description), QStringLiteral("---------"));
        QCOMPARE(board->text(), QStringLiteral("---------"));
    }

    void routedSignalRunsThroughTheHandlerGuard() {
        test::ScriptedPrompts prompts;
        shell::setPrompts(&prompts);
        QWidget parent;
        QPushButton* button = shell::addButton(&parent, {"计算", "计算", 0, 0, 32, 20});
        QVERIFY(!button->autoDefault());
        QCOMPARE(button->text(), QStringLiteral("计算"));
        int ran = 0;
        // The handler throws because an exception must not travel out through Qt's signal
        // delivery: routeSignal has to catch it and turn it into one prompt.
        shell::routeSignal(button, &QPushButton::clicked, &parent, [&ran] {
            ++ran;
            throw store::FieldTypeError(QStringLiteral("pmrx003"), QStringLiteral("n3"));
        });
        button->click();
        QCOMPARE(ran, 1);
        QCOMPARE(prompts.shown.size(), size_t(1));
        QCOMPARE(prompts.shown[0].style, 0x10);
        QVERIFY(prompts.shown[0].text.contains(QStringLiteral("n3")));
        // The scripted prompts are a local object, so the pointer to them must not outlive this
        // test.
        shell::setPrompts(nullptr);
    }

    void escapeDoesNotCloseAProgramDialog() {
        shell::ProgramDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(dialog.isVisible());
        // Rejected is 0, also the result of a dialog that has not finished, so the visibility
        // check is what shows that Escape did nothing.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        dialog.close();
        QVERIFY(!dialog.isVisible());
    }
};

TABULON_WINDOW_TEST_MAIN(ControlsTest)
#include "ControlsTest.moc"
