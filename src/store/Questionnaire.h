#pragma once
// The questionnaire's shared facts: how many questions, the limit of answers, codes and
// positions, the program's file and field names, the second-mode mark and the answer codes.
// Widget-free; every folder takes these from here.

#include <QString>
#include <QStringList>

namespace tabulon::store {

inline constexpr int questionCount = 60;
// Answers per question, choices per questionnaire, positions in the order of choice, code
// characters, and the GBK bytes an answer box holds.
inline constexpr int answerLimit = 15;
// Conditions of one analysis scheme (fields of the scheme file).
inline constexpr int schemeConditionCount = 6;

// The second statistics mode of a question, and the sound prompt switched on.
inline constexpr int orderModeMark = 1111;
inline constexpr int soundOnMark = 1111;

// The program's files, by bare name (<working folder>/<name>.edb).
inline const QString dataFileName = QStringLiteral("pmrx003");     // questionnaire data file
inline const QString scratchFileName = QStringLiteral("pmrx003a"); // scratch copy of it
inline const QString resultTableName = QStringLiteral("pmrx003b"); // result table
inline const QString printTableName = QStringLiteral("pmrx003dy"); // print table
inline const QString schemeFileName = QStringLiteral("jcfxfa1");   // analysis schemes
// The lock file of the instance running in the working folder.
inline const QString lockFileName = QStringLiteral("Tabulon.lock");

// Every file the program keeps in its working folder, as full paths: the five databases, the
// companions SQLite keeps beside each ("-journal", "-wal", "-shm") and the lock file.
QStringList programFilePaths();

// Fields of the data file: "编号", then "n1" … "n60".
inline const QString numberFieldName = QStringLiteral("编号");
inline QString answerFieldName(int q) {
    return QStringLiteral("n%1").arg(q);
}

// Answer codes: "1" … "9" for answers 1 to 9, "U" … "Z" for answers 10 to 15.
constexpr int codeIndexOfChar(char32_t c) {
    if (c >= '1' && c <= '9')
        return int(c - '0');
    if (c >= 'U' && c <= 'Z')
        return int(c - 'U') + 10;
    return 0;
}
constexpr char codeCharOf(int answer) {
    return answer <= 9 ? char('0' + answer) : char('U' + answer - 10);
}

// Opens a database by name, once more when the first open fails (the second result is not
// looked at).
void openOnceMore(const QString& name);
// The same, and makes it current. When both opens fail there is no current database, and
// every record operation then does nothing.
void useDatabase(const QString& name);
// Opens a database by name, creating a missing known file when the open fails, and makes it
// current.
void openOrCreate(const QString& name);

} // namespace tabulon::store
