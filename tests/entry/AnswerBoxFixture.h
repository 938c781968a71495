#pragma once
// Helpers of the answer box window tests: settings rows written to the data file, the entry
// window put back to its start state, keys typed as a real keyboard types them (into the widget
// that has the focus), and the visible state read back in a comparable form.

#include "DataFile.h"

#include "entry/DataEntryWindow.h"
#include "entry/EntryWarnings.h"
#include "shell/Database.h"
#include "shell/DrawingBoard.h"
#include "shell/RunState.h"
#include "shell/Ui.h"
#include "store/RecordStore.h"

#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QTest>

#include <optional>

namespace tabulon::test {

// "*=E;5=E##;6=" → the settings row "设##" with every question "E", question 5 "E##", question 6
// without settings (the compact form of settingsRow). "none" → no settings row at all.
inline std::optional<QStringList> describedSettings(const QString& description) {
    if (description == QLatin1String("none"))
        return std::nullopt;
    return settingsRow(QStringLiteral("设##"), description);
}

inline void writeSettings(const std::optional<QStringList>& row) {
    shell::useDatabase(QStringLiteral("pmrx003"));
    store::removeAllRecords();
    if (row)
        store::appendRecord(*row);
    store::closeAllDatabases();
}

inline QWidget* widgetNamed(entry::DataEntryWindow& window, const QString& name) {
    return window.findChild<QWidget*>(name);
}

// Empty white boxes, no warning, the hint shown, 画板1 blank, the focus on 编号, the boxes' state
// as at the start of a run.
inline void resetWindow(entry::DataEntryWindow& window, shell::RunState& run, int sound) {
    window.numberBox()->setFocus(Qt::OtherFocusReason);
    for (int q = 1; q <= 60; ++q) {
        window.answerBox(q)->setText(QString());
        shell::setBoxColor(window.answerBox(q), shell::white);
    }
    for (const char* name : entry::warningLabelNames())
        window.label(QString::fromUtf8(name))->setVisible(false);
    window.label(QStringLiteral("透明标签6"))->setVisible(true);
    window.echoBoard()->writeLine(QString());
    window.echoBoard()->clearHistory();
    entry::AnswerBoxState& state = window.answerBoxState();
    state.beepOnceFlag = 0;
    state.highestAnswerText.clear();
    run.soundPromptSetting = sound;
}

// One key or action: "@F5" gives F5 the focus as a mouse click does; "Down", "Up", "Left",
// "Right", "Enter", "Bksp", "Del", "Shift", "Caps", "Esc", "Space", "Home", "KP0" … "KP9" (keypad
// digits), "S0" … "S9" (Shift with a digit key), "?" (Shift with "/"); one ASCII character
// types that character; any other text arrives as a key without a virtual key that types it.
inline void press(entry::DataEntryWindow& window, const QString& token) {
    if (token.startsWith(QLatin1Char('@'))) {
        widgetNamed(window, token.mid(1))->setFocus(Qt::MouseFocusReason);
        return;
    }
    struct Named {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    static const QHash<QString, Named> named = [] {
        QHash<QString, Named> n{
            {"Down", {Qt::Key_Down, {}}},
            {"Up", {Qt::Key_Up, {}}},
            {"Left", {Qt::Key_Left, {}}},
            {"Right", {Qt::Key_Right, {}}},
            {"Enter", {Qt::Key_Return, {}}},
            {"Bksp", {Qt::Key_Backspace, {}}},
            {"Del", {Qt::Key_Delete, {}}},
            {"Shift", {Qt::Key_Shift, {}}},
            {"Caps", {Qt::Key_CapsLock, {}}},
            {"Esc", {Qt::Key_Escape, {}}},
            {"Space", {Qt::Key_Space, {}}},
            {"Home", {Qt::Key_Home, {}}},
            {"?", {Qt::Key_Question, Qt::ShiftModifier}},
        };
        const Qt::Key shifted[10] = {Qt::Key_ParenRight,  Qt::Key_Exclam,    Qt::Key_At,
                                     Qt::Key_NumberSign,  Qt::Key_Dollar,    Qt::Key_Percent,
                                     Qt::Key_AsciiCircum, Qt::Key_Ampersand, Qt::Key_Asterisk,
                                     Qt::Key_ParenLeft};
        for (int d = 0; d < 10; ++d) {
            n.insert(QStringLiteral("KP%1").arg(d), {Qt::Key(Qt::Key_0 + d), Qt::KeypadModifier});
            n.insert(QStringLiteral("S%1").arg(d), {shifted[d], Qt::ShiftModifier});
        }
        return n;
    }();
    QWidget* target = QApplication::focusWidget();
    if (!target)
        target = &window;
    if (const auto it = named.constFind(token); it != named.cend())
        QTest::keyClick(target, it->key, it->modifiers);
    else if (token.size() == 1 && token[0].unicode() < 0x80)
        QTest::keyClick(target, token[0].toLatin1());
    else
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, token, Qt::NoModifier);
}

inline void pressAll(entry::DataEntryWindow& window, const QString& keys) {
    for (const QString& token : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        press(window, token);
}

inline QString focusName() {
    QWidget* f = QApplication::focusWidget();
    return f ? f->objectName() : QStringLiteral("<none>");
}

inline QString colourName(std::uint32_t c) {
    switch (c) {
    case shell::white:
        return QStringLiteral("white");
    case shell::yellow:
        return QStringLiteral("yellow");
    case shell::pink:
        return QStringLiteral("pink");
    default:
        return QStringLiteral("0x%1").arg(c, 6, 16, QLatin1Char('0'));
    }
}

// "F5=135 F60=1": the boxes that hold text, in question order.
inline QString boxTexts(entry::DataEntryWindow& window) {
    QStringList out;
    for (int q = 1; q <= 60; ++q)
        if (const QString t = window.answerBox(q)->text(); !t.isEmpty())
            out << window.answerBox(q)->objectName() + QLatin1Char('=') + t;
    return out.join(QLatin1Char(' '));
}

// "F5=yellow F60=pink": the boxes that are not white, in question order.
inline QString boxColours(entry::DataEntryWindow& window) {
    QStringList out;
    for (int q = 1; q <= 60; ++q)
        if (const std::uint32_t c = shell::boxColor(window.answerBox(q)); c != shell::white)
            out << window.answerBox(q)->objectName() + QLatin1Char('=') + colourName(c);
    return out.join(QLatin1Char(' '));
}

// The visible warnings as "dup large wrong", and "hint" while 透明标签6 shows. A warning whose
// captions show only in part, or crosses that do not match the warnings, show as errors.
inline QString visibleLabels(entry::DataEntryWindow& window) {
    auto shown = [&](const char* name) {
        return window.label(QString::fromUtf8(name))->isVisibleTo(&window);
    };
    struct Group {
        const char* name;
        std::vector<const char*> labels;
    };
    using entry::WarningGroup;
    const Group groups[] = {
        {"dup", entry::warningLabelNames(WarningGroup::Duplicate)},
        {"large", entry::warningLabelNames(WarningGroup::TooLarge)},
        {"wrong", entry::warningLabelNames(WarningGroup::WrongKey)},
    };
    QStringList out;
    for (const Group& g : groups) {
        int n = 0;
        for (const char* l : g.labels)
            n += shown(l);
        if (n == int(g.labels.size()))
            out << QString::fromUtf8(g.name);
        else if (n > 0)
            out << QStringLiteral("partial-%1").arg(QString::fromUtf8(g.name));
    }
    int crosses = shown("透明标签12");
    for (int i = 21; i <= 30; ++i)
        crosses += window.label(QStringLiteral("透明标签%1").arg(i))->isVisibleTo(&window);
    if (crosses != (out.isEmpty() ? 0 : 11))
        out << QStringLiteral("crosses=%1").arg(crosses);
    if (window.label(QStringLiteral("透明标签6"))->isVisibleTo(&window))
        out << QStringLiteral("hint");
    return out.join(QLatin1Char(' '));
}

} // namespace tabulon::test
