// The share text and its divisor, the print table built from result records and the pages of
// the printout, without files.

#include "summary/PrintRules.h"
#include "store/Text.h"
#include "summary/PrintGrid.h"

#include <gtest/gtest.h>

#include <limits>

using namespace tabulon;

namespace {

// A result record: the label and the counts given, the other counts "0".
store::Record result(const QString& label, std::initializer_list<const char*> counts) {
    store::Record r{label};
    for (const char* c : counts)
        r.push_back(QString::fromUtf8(c));
    while (r.size() < 16)
        r.push_back(QStringLiteral("0"));
    return r;
}

} // namespace

TEST(ShareText, RoundsToTwoPlacesAndNeverFailsOnTheDivisor) {
    const struct {
        double count;
        int questionnaires;
        const char* share;
    } cases[] = {
        {3, 4, "75"},
        {1, 3, "33.33"},
        {2, 3, "66.67"},
        {0, 4, "0"},
        {4, 4, "100"},
        {1, 8, "12.5"},
        {1, 7, "14.29"},
        {2, 7, "28.57"},
        {7, 1, "700"},
        {1, 1000000, "0"},
        // Nothing to divide by: "0", never nan, inf or -0.
        {5, 0, "0"},
        {0, 0, "0"},
        {5, -1, "0"},
        {-0.0, 4, "0"},
        {-0.0001, 4, "0"},
        {std::numeric_limits<double>::infinity(), 4, "0"},
        {std::numeric_limits<double>::quiet_NaN(), 4, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(store::shareText(c.count, c.questionnaires), QString::fromUtf8(c.share))
            << c.count << " of " << c.questionnaires;
}

TEST(PrintTable, ShareRowsConvertEveryCountText) {
    // Texts convert as numbers do elsewhere: "." and the empty text count 0.
    const QStringList row{"3-5", "3", "1", ".", "", "2"};
    EXPECT_EQ(summary::shareRow(row, 4), (QStringList{"3-5", "75", "25", "0", "0", "50", "0", "0",
                                                      "0", "0", "0", "0", "0", "0", "0", "0"}));
}

TEST(PrintTable, OnlyTheFirstSeparatorLeavesTheCopy) {
    const std::vector<store::Record> records{result("1", {"1"}), result("其中", {"."}),
                                             result("1-1", {"1"}), result("其中", {"2"})};
    const summary::PrintTableContents t = summary::printTableFor(records, 2);
    ASSERT_EQ(t.countRows, 3);
    ASSERT_EQ(t.records.size(), std::size_t(11));
    EXPECT_EQ(t.records[2][0], QStringLiteral("1"));
    EXPECT_EQ(t.records[3][0], QStringLiteral("1-1"));
    EXPECT_EQ(t.records[4][0], QStringLiteral("其中")); // a second one is a row like any other
    EXPECT_EQ(t.records[10][0], QStringLiteral("其中"));
    EXPECT_EQ(t.records[10][1], QStringLiteral("100"));
    for (const QStringList& r : t.records)
        EXPECT_EQ(r.size(), 16);
}

TEST(PrintTable, RecordsOfOtherWidthsArePaddedOrCut) {
    store::Record wide(20, QStringLiteral("1"));
    const summary::PrintTableContents t = summary::printTableFor({{"5"}, wide}, 1);
    ASSERT_EQ(t.countRows, 2);
    EXPECT_EQ(t.records[2],
              (QStringList{"5", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""}));
    EXPECT_EQ(t.records[3], QStringList(16, QStringLiteral("1")));
    EXPECT_EQ(t.records[7][1], QStringLiteral("0"));
    EXPECT_EQ(t.records[8][15], QStringLiteral("100"));
}

TEST(PrintTable, SharesDivideByTheCountKeptWithTheRecords) {
    const struct {
        int records, kept, summaryRecordCount, divisor;
    } cases[] = {
        {3, 4, 3, 4},   // kept by the calculation, the data file changed since
        {3, 4, 4, 4},   // right after the calculation
        {3, 0, 3, 3},   // written without the count
        {0, 4, 3, 3},   // emptied since the calculation
        {1, -1, 5, -1}, // kept from an empty data file
    };
    for (const auto& c : cases)
        EXPECT_EQ(summary::shareDivisor(c.records, c.kept, c.summaryRecordCount), c.divisor)
            << c.records << " records, " << c.kept << " kept, " << c.summaryRecordCount;
}

TEST(PrintGrid, PagesUnderTheHeadingRow) {
    using Pages = std::vector<summary::PageRows>;
    // Rows as text: 'H' a heading row, '.' any other.
    const auto headings = [](const char* rows) {
        std::vector<bool> h;
        for (const char* r = rows; *r; ++r)
            h.push_back(*r == 'H');
        return h;
    };
    const struct {
        const char* rows;
        int perPage;
        Pages pages;
    } cases[] = {
        {"", 5, {}},
        {"H...", 5, {{0, 4, false}}},
        {"H....", 5, {{0, 5, false}}},
        // Later pages under a copy of the heading row.
        {"H.....", 5, {{0, 5, false}, {5, 1, true}}},
        {"H............", 5, {{0, 5, false}, {5, 4, true}, {9, 4, true}}},
        // A page that starts with a heading row of its own needs no copy.
        {"H....H...", 5, {{0, 5, false}, {5, 4, false}}},
        // A heading row never ends a page: it begins the next one.
        {"H...H....", 5, {{0, 4, false}, {4, 5, false}}},
        {"H.......H..", 5, {{0, 5, false}, {5, 3, true}, {8, 3, false}}},
        // The table's last row stays where it falls.
        {"H...H", 5, {{0, 5, false}}},
        // Too small a page for a copy and a row: one row a page.
        {"H..", 1, {{0, 1, false}, {1, 1, false}, {2, 1, false}}},
        {"H..", 0, {{0, 1, false}, {1, 1, false}, {2, 1, false}}},
        {"H...", 2, {{0, 2, false}, {2, 1, true}, {3, 1, true}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(summary::pagesOf(headings(c.rows), c.perPage), c.pages)
            << c.rows << " by " << c.perPage;
}
