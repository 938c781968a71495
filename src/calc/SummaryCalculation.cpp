#include "calc/SummaryCalculation.h"

#include "calc/ProgressSchedule.h"
#include "store/Questionnaire.h"
#include "store/RecordScan.h"
#include "store/RecordStore.h"
#include "store/Text.h"

namespace tabulon::calc {

namespace {

QStringList countTexts(const QString& label, const std::array<std::int64_t, codeCount>& counts) {
    QStringList values{label};
    for (std::int64_t c : counts)
        values << store::numberToText(static_cast<long long>(c));
    return values;
}

// A record is written only when its 15 counts do not add up to 0.
bool anyCounted(const std::array<std::int64_t, codeCount>& counts) {
    for (std::int64_t c : counts)
        if (c != 0)
            return true;
    return false;
}

std::array<std::int64_t, codeCount> questionTotals(const PositionCounter& counts, int q) {
    std::array<std::int64_t, codeCount> t{};
    for (int k = 1; k <= codeCount; ++k)
        t[std::size_t(k - 1)] = counts.total(q, k);
    return t;
}

std::array<std::int64_t, codeCount> positionCounts(const PositionCounter& counts, int q, int p) {
    std::array<std::int64_t, codeCount> c{};
    for (int k = 1; k <= codeCount; ++k)
        c[std::size_t(k - 1)] = counts.count(q, p, k);
    return c;
}

bool inOrderMode(const std::array<int, questionCount>& flags, int q) {
    return flags[std::size_t(q - 1)] == store::orderModeMark;
}

bool anyInOrderMode(const std::array<int, questionCount>& flags) {
    for (int q = 1; q <= questionCount; ++q)
        if (inOrderMode(flags, q))
            return true;
    return false;
}

QStringList separatorRecord() {
    QStringList values{QStringLiteral("其中")};
    for (int i = 0; i < 9; ++i)
        values << QStringLiteral(".");
    return values;
}

// Positions of "n1" … "n60" in the data file's records, 0 for a missing field.
std::array<int, questionCount> answerFieldPositions(const QStringList& names) {
    std::array<int, questionCount> at{};
    for (int q = 1; q <= questionCount; ++q)
        at[std::size_t(q - 1)] = int(names.indexOf(store::answerFieldName(q))) + 1;
    return at;
}

// Writes of the progress board, and of the result table through its own handle.
class Run {
public:
    explicit Run(const ProgressSink& progress) : progress_(progress) {}

    void write(const QString& line) {
        if (progress_)
            progress_(line);
    }
    void write(const QStringList& lines) {
        for (const QString& l : lines)
            write(l);
    }

    // Pass one's board writes for position index i (0 … 899).
    void passOnePosition(int i) {
        write(passOneWrites(i / positionCount + 1, i % positionCount + 1));
    }

    bool selectResultTable() {
        store::selectDatabase(resultTableName);
        return store::currentDatabase() == resultTableName;
    }
    // Appends to the result table, which stays selected from the first write to the commit.
    bool append(const QStringList& values) { return store::appendRecord(values); }
    // Rolls the result table back and closes it; nothing of it has changed.
    void abandon() {
        if (selectResultTable())
            store::rollbackTransaction();
        store::closeDatabase(resultTableName);
    }

private:
    const ProgressSink& progress_;
};

} // namespace

std::vector<ResultRecord> resultRecords(const PositionCounter& counts,
                                        const std::array<int, questionCount>& flags) {
    std::vector<ResultRecord> records;
    for (int q = 1; q <= questionCount; ++q) {
        const auto totals = questionTotals(counts, q);
        if (anyCounted(totals))
            records.push_back({q, 0, countTexts(QString::number(q), totals)});
    }
    if (!anyInOrderMode(flags))
        return records;
    records.push_back({0, 0, separatorRecord()});
    for (int q = 1; q <= questionCount; ++q) {
        if (!inOrderMode(flags, q))
            continue;
        for (int p = 1; p <= positionCount; ++p) {
            const auto c = positionCounts(counts, q, p);
            if (anyCounted(c))
                records.push_back({q, p, countTexts(QStringLiteral("%1-%2").arg(q).arg(p), c)});
        }
    }
    return records;
}

SummaryOutcome calculateSummary(const QString& dataFile,
                                const std::array<int, questionCount>& flags,
                                const ProgressSink& progress) {
    SummaryOutcome outcome;
    Run run(progress);
    const QStringList head = headLines();
    run.write(head.mid(0, 2));

    // A data file that cannot be opened leaves the result table untouched.
    store::openOrCreate(dataFile);
    if (store::currentDatabase() != dataFile) {
        outcome.dataUnreadable = true;
        return outcome;
    }
    const int records = store::recordCount();

    // The result table is emptied inside its own transaction, so a failure leaves it whole.
    store::openOrCreate(resultTableName);
    if (!run.selectResultTable() || !store::beginTransaction()) {
        store::closeDatabase(resultTableName);
        return outcome;
    }
    if (!store::removeAllRecords()) {
        run.abandon();
        return outcome;
    }

    store::selectDatabase(dataFile);
    outcome.questionnaireCount = records - 1;
    run.write(head.at(2));

    // One scan; pass one's progress advances with it, position by position, on this thread.
    // A data file that cannot be read to its end, or a value that is not a text, leaves the
    // result table as it was.
    constexpr int passOneSteps = questionCount * positionCount;
    PositionCounter counts;
    int shown = 0;
    if (records > 0) {
        store::RecordScan scan(dataFile);
        const std::array<int, questionCount> fieldOf = answerFieldPositions(scan.fieldNames());
        scan.readOnly({fieldOf.begin(), fieldOf.end()});
        const auto progress = [&](long long seen) {
            while (shown < passOneSteps && seen * passOneSteps >= (shown + 1LL) * records)
                run.passOnePosition(shown++);
        };
        bool read = false;
        try {
            read = store::scanInto(scan, PositionCounter(fieldOf), counts, progress);
        } catch (...) {
            run.abandon();
            throw;
        }
        if (!read) {
            outcome.dataUnreadable = true;
            run.abandon();
            return outcome;
        }
    }
    while (shown < passOneSteps)
        run.passOnePosition(shown++);

    const auto last = questionTotals(counts, questionCount);
    for (int k = 0; k < codeCount; ++k)
        outcome.lastTotals[std::size_t(k)] = int(last[std::size_t(k)]);

    // Pass one's records and the separator, then pass two's records with the progress groups
    // that follow each of its positions.
    const std::vector<ResultRecord> table = resultRecords(counts, flags);
    if (!run.selectResultTable()) {
        run.abandon();
        return outcome;
    }
    auto next = table.begin();
    while (next != table.end() && next->position == 0)
        if (!run.append((next++)->values)) {
            run.abandon();
            return outcome;
        }
    for (int q = 1; q <= questionCount; ++q) {
        if (!inOrderMode(flags, q))
            continue;
        for (int p = 1; p <= positionCount; ++p) {
            if (next != table.end() && next->question == q && next->position == p &&
                !run.append((next++)->values)) {
                run.abandon();
                return outcome;
            }
            run.write(passTwoLines(passTwoWrite(q, p)));
        }
    }

    // The questionnaires counted go with the records, in the file's header: the shares of this
    // table divide by them, whatever the data file holds later.
    if (!store::setHeaderNumber(outcome.questionnaireCount) || !store::commitTransaction()) {
        run.abandon();
        return outcome;
    }
    outcome.written = true;
    run.write(finishedText());
    store::closeDatabase(resultTableName);
    return outcome;
}

} // namespace tabulon::calc
