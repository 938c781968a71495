#include "calc/ProgressSchedule.h"

#include "calc/AnswerCodes.h"

#include <array>
#include <initializer_list>
#include <vector>

namespace tabulon::calc {

namespace {

const QString working1 = QStringLiteral("运算一...");
const QString done1 = QStringLiteral("运算一100%...");

// --- pass one ------------------------------------------------------------------------------
// Cells of a row: 'N' the question's percentage text, 'o' "运算一...", '-' blank,
// 'c' "在计算中,", '5' "运算一5%...", 'F' "运算一100%...".

struct PercentBand {
    int lastQuestion;
    int percent;
};
constexpr PercentBand percentBands[] = {
    {3, 5},   {6, 10},  {9, 15},  {12, 20}, {14, 25}, {17, 30}, {20, 35}, {23, 40},
    {26, 45}, {29, 50}, {32, 55}, {35, 60}, {38, 65}, {42, 70}, {45, 75}, {47, 80},
    {49, 85}, {53, 90}, {57, 95}, {58, 97}, {59, 98}, {60, 99},
};

constexpr const char* ruleRow = "NoNoNoNo--N-N-N";

struct WholeRow {
    int question;
    const char* cells;
};
constexpr WholeRow wholeRows[] = {
    {1, "o--c-oc--c-oc-o"},  {2, "N-N-N-N--NNNNNN"},  {3, "N-N-N-N--N-NNNN"},
    {4, "5-N-N-N--N-N-NN"},  {58, "NooNoNoN-------"}, {59, "NoNoNoNo-------"},
    {60, "NoNoNoNo------F"},
};

// Cells that differ from the rule, from the first position given on.
struct Exception {
    int question;
    int firstPosition;
    const char* cells;
};
constexpr Exception exceptions[] = {
    {10, 10, "N"},     {11, 13, "-"},     {14, 13, "-"},      {46, 13, "-"},
    {16, 5, "oNo"},    {17, 10, "o"},     {19, 2, "NoNoNoN"}, {20, 1, "oNoNoNoN"},
    {22, 3, "oNoNoN"}, {28, 3, "oNoNoN"}, {54, 3, "oNoNoN"},  {35, 14, "N"},
    {40, 15, "-"},     {43, 12, "N"},     {43, 14, "N"},
};

// Positions at which the board is blanked between the counts of codes "9" and "U".
struct Point {
    int question;
    int position;
};
constexpr Point midBlanks[] = {{9, 9}, {14, 2}, {19, 7}, {19, 8}, {20, 3}};

QString percentText(int question) {
    for (const PercentBand& b : percentBands)
        if (question <= b.lastQuestion)
            return QStringLiteral("运算一%1%...").arg(b.percent);
    return {};
}

QString cellText(int question, char cell) {
    switch (cell) {
    case 'N':
        return percentText(question);
    case 'o':
        return working1;
    case 'c':
        return calculatingText();
    case '5':
        return QStringLiteral("运算一5%...");
    case 'F':
        return done1;
    default:
        return {};
    }
}

struct PassOne {
    std::array<std::array<QString, positionCount>, questionCount> states;
    std::array<std::array<QStringList, positionCount>, questionCount> writes;
};

const PassOne& passOne() {
    static const PassOne table = [] {
        PassOne t;
        std::array<std::array<char, positionCount>, questionCount> cells{};
        for (auto& row : cells)
            for (int p = 0; p < positionCount; ++p)
                row[std::size_t(p)] = ruleRow[p];
        for (const WholeRow& w : wholeRows)
            for (int p = 0; p < positionCount; ++p)
                cells[std::size_t(w.question - 1)][std::size_t(p)] = w.cells[p];
        for (const Exception& e : exceptions)
            for (int i = 0; e.cells[i]; ++i)
                cells[std::size_t(e.question - 1)][std::size_t(e.firstPosition - 1 + i)] =
                    e.cells[i];

        QString shown = calculatingText();
        for (int q = 1; q <= questionCount; ++q) {
            for (int p = 1; p <= positionCount; ++p) {
                QStringList& out = t.writes[std::size_t(q - 1)][std::size_t(p - 1)];
                for (const Point& m : midBlanks)
                    if (m.question == q && m.position == p && !shown.isEmpty()) {
                        out << QString();
                        shown.clear();
                    }
                const QString state = cellText(q, cells[std::size_t(q - 1)][std::size_t(p - 1)]);
                t.states[std::size_t(q - 1)][std::size_t(p - 1)] = state;
                if (state != shown) {
                    out << QString();
                    if (!state.isEmpty())
                        out << state;
                    shown = state;
                }
            }
        }
        return t;
    }();
    return table;
}

// --- pass two ------------------------------------------------------------------------------

struct PassTwoRow {
    std::initializer_list<int> questions;
    std::initializer_list<int> working;
    std::initializer_list<int> blank;
    int inProgress;
};
const PassTwoRow passTwoRows[] = {
    {{1}, {3, 6, 9}, {2, 4, 8}, 12},
    {{2, 52, 58, 59}, {2, 5, 7, 9}, {1, 4, 6, 8}, 12},
    {{3, 5, 15, 22, 36, 38}, {2, 4, 6, 8}, {1, 3, 5, 7, 9}, 12},
    {{4, 10, 25, 29, 33, 35, 37, 49}, {1, 3, 5, 7, 9}, {2, 4, 6, 8}, 12},
    {{6}, {3, 6, 8}, {2, 4, 7, 9}, 12},
    {{7}, {2, 4, 6, 9}, {1, 3, 5, 7}, 12},
    {{8, 17, 30, 34, 42, 47}, {2, 4, 6, 8}, {1, 3, 5, 7, 9}, 13},
    {{9, 32}, {1, 3, 5, 8}, {2, 4, 7, 9}, 12},
    {{11}, {3, 6, 8}, {1, 5, 7, 9}, 12},
    {{12}, {1, 5, 7, 9}, {2, 6, 8}, 12},
    {{13}, {2, 4, 7, 9}, {1, 3, 5, 8}, 12},
    {{14}, {2, 4, 7, 9}, {1, 3, 5, 6, 8}, 12},
    {{16}, {2, 4, 7, 9}, {1, 3, 6, 8}, 12},
    {{18, 50}, {3, 5, 7, 9}, {2, 4, 6, 8}, 12},
    {{19}, {2, 4, 6, 9}, {1, 3, 5, 7, 8}, 12},
    {{20}, {2, 4, 6, 9}, {1, 3, 5, 8}, 13},
    {{21}, {3, 5, 7, 9}, {1, 4, 6, 8}, 11},
    {{23, 43}, {1, 3, 5, 7, 9}, {2, 4, 6, 8}, 13},
    {{24}, {2, 4, 6}, {1, 3, 5, 8, 9}, 12},
    {{26}, {2, 4, 6, 8}, {1, 3, 5, 7}, 12},
    {{27}, {2, 4, 6, 8}, {3, 5, 7, 9}, 12},
    {{28, 54}, {1, 3, 6, 8}, {2, 5, 7, 9}, 12},
    {{31, 39}, {1, 4, 6, 8}, {3, 5, 7, 9}, 12},
    {{40}, {1, 3, 6, 8}, {2, 4, 7, 9}, 13},
    {{41}, {5, 7, 9}, {2, 6, 8}, 12},
    {{44}, {2, 5, 7, 9}, {1, 3, 6, 8}, 12},
    {{45}, {2, 4, 6, 9}, {1, 3, 5, 7}, 13},
    {{46}, {2, 4, 6, 9}, {1, 3, 5, 8}, 12},
    {{48, 55}, {1, 3, 6, 8}, {2, 4, 7, 9}, 12},
    {{51}, {3, 5, 7, 9}, {1, 4, 6, 8}, 12},
    {{53}, {3, 5, 8}, {2, 4, 7, 9}, 13},
    {{56}, {1, 4, 6, 8}, {3, 5, 7, 9}, 13},
    {{57}, {1, 3, 5, 9}, {2, 4, 8}, 12},
    {{60}, {2, 5, 7}, {1, 3, 4, 6, 8, 9}, 11},
};

bool contains(std::initializer_list<int> list, int value) {
    for (int v : list)
        if (v == value)
            return true;
    return false;
}

} // namespace

QStringList headLines() {
    return {QString(), QStringLiteral("请稍等 ......"), calculatingText()};
}

QString calculatingText() {
    return QStringLiteral("在计算中,");
}

QString finishedText() {
    return QStringLiteral("完成计算...");
}

QString passOneState(int question, int position) {
    return passOne().states.at(std::size_t(question - 1)).at(std::size_t(position - 1));
}

const QStringList& passOneWrites(int question, int position) {
    return passOne().writes.at(std::size_t(question - 1)).at(std::size_t(position - 1));
}

PassTwoWrite passTwoWrite(int question, int position) {
    for (const PassTwoRow& row : passTwoRows) {
        if (!contains(row.questions, question))
            continue;
        if (contains(row.working, position))
            return PassTwoWrite::Working;
        if (contains(row.blank, position))
            return PassTwoWrite::Blank;
        if (row.inProgress == position)
            return PassTwoWrite::InProgress;
        return PassTwoWrite::None;
    }
    return PassTwoWrite::None;
}

QStringList passTwoLines(PassTwoWrite group) {
    switch (group) {
    case PassTwoWrite::Blank:
        return {QString()};
    case PassTwoWrite::Working:
        return {QString(), QStringLiteral("运算二...")};
    case PassTwoWrite::InProgress:
        return {QString(), QStringLiteral("运算二.进行中..")};
    case PassTwoWrite::None:
        break;
    }
    return {};
}

} // namespace tabulon::calc
