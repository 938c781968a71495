#pragma once
// The progress texts of the summary calculation on its one-line board 画板5, as tables: the
// board states of pass one after each question and position, and the write groups of pass two.
// A board shows the line written last; an empty line blanks it.

#include <QString>
#include <QStringList>

namespace tabulon::calc {

// The texts of the head, in the order written: an empty line and "请稍等 ......", then
// "在计算中," without an empty line before it.
QStringList headLines();
QString calculatingText(); // "在计算中,": what the board shows while question 1, position 1 runs
QString finishedText();    // "完成计算...": the close's write, without an empty line before it

// What the board shows after position p (1 … 15) of question q (1 … 60) of pass one, until the
// next write. After question 60, position 15 it is "运算一100%...", written at the end of pass
// one.
QString passOneState(int question, int position);

// The lines written for position p of question q of pass one, in order: a blank between the
// counts of codes "9" and "U" at the few positions that have one, then an empty line and the
// state's text (an empty line alone for a blank state) when the state differs from what the
// board shows; nothing when it already shows it.
const QStringList& passOneWrites(int question, int position);

// The write group of pass two after position p of a question counted by order of choice.
enum class PassTwoWrite { None, Blank, Working, InProgress };
PassTwoWrite passTwoWrite(int question, int position);
// The lines of a group: none; ""; "" and "运算二..."; "" and "运算二.进行中..".
QStringList passTwoLines(PassTwoWrite group);

} // namespace tabulon::calc
