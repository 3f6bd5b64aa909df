/*
 * Fixes how SaveData counts wins, merges records and converts to and from JSON. The counting tests
 * call CountupClearStage and read the result through GetClearCount; the merge test parses its
 * inputs with FromJson, combines them with AddWins and compares what ToJson writes. Expected
 * output is compared as exact text, so key order, list order and spacing count as behaviour. The
 * larger tests loop over tables of cases, and each test builds its own records, so they can run in
 * any order.
 */
#include "game/data/SaveData.h"

#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using game::SaveData;
using Stage = SaveData::StageData;

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// An absent list differs from an empty one: a new record has none, so the key stage_data is left
// out of the text. GetClearCount still answers 0 for a level without an entry.
TEST(SaveDataTest, NewRecordHasNoListAndWritesOnlyTheTotal) {
    const SaveData data;
    EXPECT_EQ(data.stage_clear_count, 0);
    EXPECT_FALSE(data.stage_data.has_value());
    EXPECT_EQ(data.GetClearCount(0), 0);
    EXPECT_EQ(data.GetClearCount(3), 0);
    EXPECT_EQ(data.ToJson(), R"({"stage_clear_count":0})");
}

// The second win against level 0 raises its existing entry, so wins on 0, 2, 0 give two entries
// and a total of 3. Asking for level 1, which was never won, gives 0 and adds no entry.
TEST(SaveDataTest, WinsAreCountedPerLevelInOrderOfFirstWin) {
    SaveData data;
    data.CountupClearStage(0);
    data.CountupClearStage(2);
    data.CountupClearStage(0);

    EXPECT_EQ(data.stage_clear_count, 3);
    EXPECT_EQ(data.GetClearCount(0), 2);
    EXPECT_EQ(data.GetClearCount(2), 1);
    EXPECT_EQ(data.GetClearCount(1), 0);
    EXPECT_EQ(
        data.ToJson(),
        R"({"stage_clear_count":3,"stage_data":[{"level":0,"clear_count":2},{"level":2,"clear_count":1}]})");
}

TEST(SaveDataTest, FirstWinCreatesTheList) {
    SaveData data;
    data.CountupClearStage(1);
    EXPECT_EQ(data.ToJson(), R"({"stage_clear_count":1,"stage_data":[{"level":1,"clear_count":1}]})");
}

TEST(SaveDataTest, CountersStopAtTheLargest32BitValue) {
    struct Case {
        const char* name;
        SaveData before;
        std::int32_t total;
        std::int32_t level;
    };
    // The total and the level's counter stop separately: with 10 and kMax before the win, the
    // total goes to 11 while the level stays put. A full total does not keep a new level from
    // getting its entry with 1.
    const std::vector<Case> cases = {
        {"total full", SaveData{kMax, std::vector<Stage>{{4, 10}}}, kMax, 11},
        {"level full", SaveData{10, std::vector<Stage>{{4, kMax}}}, 11, kMax},
        {"both full", SaveData{kMax, std::vector<Stage>{{4, kMax}}}, kMax, kMax},
        {"total full, level new", SaveData{kMax, std::nullopt}, kMax, 1},
        {"one below", SaveData{kMax - 1, std::vector<Stage>{{4, kMax - 1}}}, kMax, kMax},
    };
    for (const Case& c : cases) {
        SaveData data = c.before;
        data.CountupClearStage(4);
        EXPECT_EQ(data.stage_clear_count, c.total) << c.name;
        EXPECT_EQ(data.GetClearCount(4), c.level) << c.name;
    }
}

TEST(SaveDataTest, DuplicateLevelEntriesUseTheFirstAndKeepTheSecond) {
    SaveData data = SaveData::FromJson(
        R"({"stage_clear_count":5,"stage_data":[{"level":3,"clear_count":1},{"level":3,"clear_count":4}]})");
    // The first of the two entries answers, so the count is 1, not 4 or the sum 5. The next win
    // goes to that same entry, and the second is written back with its 4 untouched.
    EXPECT_EQ(data.GetClearCount(3), 1);
    data.CountupClearStage(3);
    EXPECT_EQ(data.GetClearCount(3), 2);
    EXPECT_EQ(
        data.ToJson(),
        R"({"stage_clear_count":6,"stage_data":[{"level":3,"clear_count":2},{"level":3,"clear_count":4}]})");
}

// Another copy of the game saved `onFile` since this one read `base`; this one now counts `current`.
TEST(SaveDataTest, AddWinsKeepsTheWinsCountedElsewhere) {
    // The rule is merged = onFile + (current - base), for the total and for each level, where a
    // level without an entry counts as 0. In the first row that is 2 + (3 - 1) = 4.
    struct Case {
        const char* what;
        const char* base;
        const char* current;
        const char* onFile;
        const char* merged;
    };
    // Entries from the file keep their places and new levels go behind them, so the second row
    // ends with level 1 before level 2 although current lists them the other way round. In the
    // duplicate row level 0 gains one win, not two, and agrees with the total. In the last row
    // 2147483646 + 2 stops at 2147483647.
    const std::vector<Case> cases = {
        {"both won against the same level",
         R"({"stage_clear_count":1,"stage_data":[{"level":0,"clear_count":1}]})",
         R"({"stage_clear_count":3,"stage_data":[{"level":0,"clear_count":3}]})",
         R"({"stage_clear_count":2,"stage_data":[{"level":0,"clear_count":2}]})",
         R"({"stage_clear_count":4,"stage_data":[{"level":0,"clear_count":4}]})"},
        {"a level new to the file is appended", R"({"stage_clear_count":0})",
         R"({"stage_clear_count":2,"stage_data":[{"level":2,"clear_count":1},{"level":1,"clear_count":1}]})",
         R"({"stage_clear_count":1,"stage_data":[{"level":1,"clear_count":1}]})",
         R"({"stage_clear_count":3,"stage_data":[{"level":1,"clear_count":2},{"level":2,"clear_count":1}]})"},
        {"no new wins leave the file as it is", R"({"stage_clear_count":0})", R"({"stage_clear_count":0})",
         R"({"stage_clear_count":5,"stage_data":[{"level":3,"clear_count":5}]})",
         R"({"stage_clear_count":5,"stage_data":[{"level":3,"clear_count":5}]})"},
        {"a duplicate entry is carried, not added", R"({"stage_clear_count":0})",
         R"({"stage_clear_count":1,"stage_data":[{"level":0,"clear_count":1},{"level":0,"clear_count":1}]})",
         R"({"stage_clear_count":0})",
         R"({"stage_clear_count":1,"stage_data":[{"level":0,"clear_count":1}]})"},
        {"the counters stop at their limit", R"({"stage_clear_count":0})",
         R"({"stage_clear_count":2,"stage_data":[{"level":0,"clear_count":2}]})",
         R"({"stage_clear_count":2147483646,"stage_data":[{"level":0,"clear_count":2147483647}]})",
         R"({"stage_clear_count":2147483647,"stage_data":[{"level":0,"clear_count":2147483647}]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // AddWins changes the record it is called on, so that has to be the one read from the
        // file; base comes before current.
        SaveData merged = SaveData::FromJson(c.onFile);
        merged.AddWins(SaveData::FromJson(c.base), SaveData::FromJson(c.current));
        EXPECT_EQ(merged.ToJson(), c.merged);
    }
}

TEST(SaveDataTest, RoundTripKeepsEveryRecord) {
    // The rows hold what a looser format would blur: no list against an empty list, a level listed
    // twice, negative numbers and both ends of the 32-bit range.
    const std::vector<SaveData> records = {
        SaveData{},
        SaveData{7, std::vector<Stage>{}},
        SaveData{kMax, std::vector<Stage>{{0, kMax}, {-1, 3}, {std::numeric_limits<std::int32_t>::min(), 0}}},
        SaveData{-4, std::vector<Stage>{{2, 1}, {2, 9}}},
    };
    for (const SaveData& record : records) {
        const std::string text = record.ToJson();
        EXPECT_EQ(SaveData::FromJson(text), record) << text;
        EXPECT_EQ(text.find_first_of(" \t\r\n"), std::string::npos) << text;
    }
}

TEST(SaveDataTest, ReadingAcceptsAnyObjectThatMapsOntoTheFields) {
    struct Case {
        const char* text;
        SaveData expected;
    };
    // A missing number reads as 0 and a missing or null list as no list, while [] stays an empty
    // list. Unknown keys such as version and x are skipped, and the order of keys does not matter.
    const std::vector<Case> cases = {
        {"{}", SaveData{}},
        {R"({"stage_data":[{"level":2}]})", SaveData{0, std::vector<Stage>{{2, 0}}}},
        {R"({"stage_data":[{"clear_count":3},{}]})", SaveData{0, std::vector<Stage>{{0, 3}, {0, 0}}}},
        {R"({"stage_data":[]})", SaveData{0, std::vector<Stage>{}}},
        {R"({"stage_clear_count":4,"stage_data":null})", SaveData{4, std::nullopt}},
        {R"({"stage_data":[{"clear_count":1,"level":5,"x":true}],"version":2,"stage_clear_count":9})",
         SaveData{9, std::vector<Stage>{{5, 1}}}},
        {" {\n  \"stage_clear_count\" : 2147483647\n}\n", SaveData{kMax, std::nullopt}},
        // Whole numbers written as floats are those integers.
        {R"({"stage_clear_count":5.0,"stage_data":[{"level":1.0,"clear_count":2e0}]})",
         SaveData{5, std::vector<Stage>{{1, 2}}}},
        {R"({"stage_clear_count":2147483647.0,"stage_data":[{"level":-2147483648.0,"clear_count":-0.0}]})",
         SaveData{kMax, std::vector<Stage>{{std::numeric_limits<std::int32_t>::min(), 0}}}},
    };
    for (const Case& c : cases) EXPECT_EQ(SaveData::FromJson(c.text), c.expected) << c.text;
}

TEST(SaveDataTest, ReadingRefusesWhatDoesNotMap) {
    // The range is probed one step outside each end, 2147483648 and -2147483649, as integers and
    // as floats. 18446744073709551615 is 2^64 - 1, which plain narrowing to 32 bits would turn
    // into -1. A null total is refused, although a null list is accepted.
    const std::vector<const char*> texts = {
        "",
        "{",
        R"({"stage_clear_count":1,})",
        "[]",
        "12",
        "null",
        R"({"stage_clear_count":"3"})",
        R"({"stage_clear_count":1.5})",
        R"({"stage_clear_count":7.5})",
        R"({"stage_clear_count":2147483648.0})",
        R"({"stage_clear_count":1e300})",
        R"({"stage_data":[{"level":0.5}]})",
        R"({"stage_data":[{"clear_count":-2147483649.0}]})",
        R"({"stage_clear_count":true})",
        R"({"stage_clear_count":null})",
        R"({"stage_clear_count":2147483648})",
        R"({"stage_clear_count":-2147483649})",
        R"({"stage_clear_count":18446744073709551615})",
        R"({"stage_data":{"level":1}})",
        R"({"stage_data":[1]})",
        R"({"stage_data":[{"level":"1"}]})",
        R"({"stage_data":[{"level":1,"clear_count":-2147483649}]})",
    };
    for (const char* text : texts) EXPECT_ANY_THROW((void)SaveData::FromJson(text)) << text;
}

// The reason goes into the log, so whatever the file holds it is one line of printable ASCII.
TEST(SaveDataTest, ARefusalsReasonIsOnePrintableLine) {
    // Byte 0x7f is valid UTF-8 but not printable, and 0xff cannot occur in UTF-8, so the reason
    // has to show both as escapes. Column 17 counts bytes: the value's opening quote is the 15th,
    // 0x7f the 16th and 0xff, where parsing stops, the 17th.
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {R"({"stage_clear_count":1e400})", "number overflow parsing '1e400'"},
        {"{\"stage_data\":\"\x7f\xff\"}",
         "parse error at line 1, column 17: syntax error while parsing value - invalid string: ill-formed "
         "UTF-8 byte; last read: '\"\\x7f\\xff'"},
    };
    for (const auto& c : cases) {
        try {
            (void)SaveData::FromJson(c.text);
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), c.reason);
        }
    }
}

}  // namespace
