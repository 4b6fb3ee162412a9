// The stored scenario lists, taken as the files they become: each line followed by CR LF, up to
// the end marker.

#include "stored_scenario/stored_scenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace railscen {
namespace {

// The lines a list writes: everything before the end marker.
std::vector<std::string_view> lines_of(LineList list) {
    // Walks the list only as far as kEndOfList, which is left out; a list without the marker adds
    // a non-fatal failure and still returns every line, so the caller's own checks go on.
    std::vector<std::string_view> out;
    for (std::string_view line : list) {
        if (line == kEndOfList) return out;
        out.push_back(line);
    }
    ADD_FAILURE() << "list without end marker";
    return out;
}

// Builds the file a list becomes: each line plus CR LF, so 642 lines add 1284 bytes to their text,
// and a list whose first entry is the marker gives an empty string.
std::string file_of(LineList list) {
    std::string bytes;
    for (std::string_view line : lines_of(list)) {
        bytes.append(line);
        bytes.append("\r\n");
    }
    return bytes;
}

// Splits a row at every comma and trims spaces, not tabs, from both ends of each piece. It returns
// at least one field and keeps empty ones, so "x, , 0" gives three, and "montagna,   65100,
// 65250,  12" gives montagna, 65100, 65250, 12.
std::vector<std::string_view> fields_of(std::string_view row) {
    std::vector<std::string_view> out;
    for (std::size_t start = 0;;) {
        std::size_t comma = row.find(',', start);
        // When no comma is left, comma - start wraps to a huge count and substr stops at the row's
        // end, so the last field runs to the end.
        std::string_view field = row.substr(start, comma - start);
        while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
        while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
        out.push_back(field);
        if (comma == std::string_view::npos) return out;
        start = comma + 1;
    }
}

// atoi reads the leading digits with their sign; an empty or non-numeric field reads as 0.
int number(std::string_view field) {
    return std::atoi(std::string(field).c_str());
}

// Rows first..first+count-1 (1-based line numbers) of a file's lines.
std::vector<std::string_view> section(const std::vector<std::string_view>& lines, int first,
                                      int count) {
    // first is a 1-based line number, so section(lines, 11, 122) covers indices 10 to 131; the
    // range must lie within lines.
    return {lines.begin() + first - 1, lines.begin() + first - 1 + count};
}

// The Windows-1252 byte for e grave, looked for as a raw byte in the files.
constexpr char kEGrave = '\xE8';

// ------------------------------------------------------------------------- whole files

std::string golden(const char* name) {
    // Binary mode keeps the CR LF pairs for the byte comparison; a missing file reads as an empty
    // string, which the caller rejects.
    std::ifstream in(std::filesystem::path(RAILSCEN_SOURCE_DIR) / "tests" / "golden" / name,
                     std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The first line where two files part, for a message shorter than the files.
std::string first_difference(const std::string& made, const std::string& expected) {
    // line counts the '\n' bytes seen so far and start marks where the current line begins, so the
    // line shown for a mismatch runs from start to the next '\n' in each file, its CR included, or
    // to the end.
    std::size_t line = 1;
    std::size_t start = 0;
    for (std::size_t i = 0; i < std::min(made.size(), expected.size()); ++i) {
        if (made[i] != expected[i]) {
            return "line " + std::to_string(line) + ": \"" +
                   made.substr(start, made.find('\n', start) - start) +
                   "\" where the golden copy has \"" +
                   expected.substr(start, expected.find('\n', start) - start) + "\"";
        }
        if (made[i] == '\n') {
            ++line;
            start = i + 1;
        }
    }
    // With no mismatch in the shared prefix, equal sizes mean equal files and an empty message;
    // otherwise one file is a prefix of the other.
    return made.size() == expected.size() ? "" : "the lengths differ";
}

// Each file the stored lists become, byte for byte (Windows-1252, CR LF), against its golden
// copy.
TEST(StoredFiles, EqualTheirGoldenCopies) {
    struct Case {
        LineList list;
        const char* golden;
    };
    const Case cases[] = {
        {stored_line_description(), "VELARO-CUSTRA _linea.txt"},
        {stored_train_description(), "VELARO-CUSTRA _R 40817-.txt"},
        {stored_timetable_sheet(), "VELARO-CUSTRA _R 40817_scheda_treno.txt"},
        {stored_slowdown_form(), "VELARO-CUSTRA _R 40817_rallentamenti.txt"},
    };
    for (const Case& c : cases) {
        const std::string expected = golden(c.golden);
        ASSERT_FALSE(expected.empty()) << c.golden;
        const std::string made = file_of(c.list);
        // Comparing with == inside EXPECT_TRUE keeps gtest from printing both whole files; the
        // message is only the first differing line.
        EXPECT_TRUE(made == expected) << c.golden << ": " << first_difference(made, expected);
    }
}

// ------------------------------------------------------------------------- line description

class LineDescription : public ::testing::Test {
  protected:
    // Built afresh for each test, from the list without its end marker.
    std::vector<std::string_view> lines = lines_of(stored_line_description());
};

TEST_F(LineDescription, FileHas642LinesAnd17053Bytes) {
    EXPECT_EQ(lines.size(), 642u);
    // 17053 bytes is the text of the 642 lines plus two CR LF bytes for each.
    EXPECT_EQ(file_of(stored_line_description()).size(), 17053u);
    EXPECT_EQ(lines.front(), "[generale]");
    EXPECT_EQ(lines.back(), "[fine]");
}

TEST_F(LineDescription, QuotedRowsArePresent) {
    // Matches whole rows exactly, blank counts included, so a change in spacing makes a quoted row
    // go missing.
    auto has = [&](std::string_view row) {
        return std::find(lines.begin(), lines.end(), row) != lines.end();
    };
    EXPECT_TRUE(has("curvad4,  800,  650"));
    EXPECT_TRUE(has("indicatori_vmax,  2750,  100,  100,  105,  0,  100,  100,  105,  0"));
    EXPECT_TRUE(has("indicatori_vmax,  3450,  140,  155,  155,  2,  140,  155,  155,  2"));
    auto pair = std::find(lines.begin(), lines.end(), "montagna,   65100,  65250,  12");
    ASSERT_NE(pair, lines.end());
    // The second mountain row must come right after the first, not merely somewhere in the file.
    EXPECT_EQ(*(pair + 1), "montagna,   65300,  67300,  11");
}

// One run of rows sharing a keyword: its 1-based first line, its row count and the positions
// expected on its first and last row.
struct Section {
    int first;  // line number of the first row
    int count;
    std::string_view keyword;
    int min_position, max_position;
};

constexpr std::array kSections = {
    Section{11, 122, "curva", 500, 106800},
    Section{134, 445, "pendenza", 0, 104100},
    Section{580, 13, "montagna", 46650, 106600},
    Section{594, 32, "indicatori_vmax", 800, 102950},
    Section{627, 15, "cartello_indicatore", 46450, 104050},
};

TEST_F(LineDescription, SectionPositionsAscendInFiftiesWithinBounds) {
    for (const Section& s : kSections) {
        SCOPED_TRACE(s.keyword);
        // Starting at -1 lets a first position of 0, as pendenza has, pass the strictly-greater
        // check; strict ascent also rules out two rows at one position.
        int previous = -1;
        std::vector<int> positions;
        for (std::string_view row : section(lines, s.first, s.count)) {
            // ASSERT stops the test at the first row that does not start with the section's
            // keyword, before its fields are read as a position.
            ASSERT_TRUE(row.starts_with(s.keyword)) << row;
            int position = number(fields_of(row)[1]);
            EXPECT_GT(position, previous) << row;
            EXPECT_EQ(position % 50, 0) << row;
            positions.push_back(position);
            previous = position;
        }
        EXPECT_EQ(positions.front(), s.min_position);
        EXPECT_EQ(positions.back(), s.max_position);
    }
}

TEST_F(LineDescription, EveryCommaIsFollowedByTwoToFourBlanks) {
    for (std::string_view row : lines) {
        for (std::size_t at = row.find(','); at != std::string_view::npos;
             at = row.find(',', at + 1)) {
            // Counts the spaces after each comma; if only spaces follow, the count runs to the
            // row's end, and a comma ending the row counts 0 blanks and fails. In "curvad4,  800,
            // 650" each comma has 2.
            std::size_t blanks = row.find_first_not_of(' ', at + 1);
            if (blanks == std::string_view::npos) blanks = row.size();
            blanks -= at + 1;
            EXPECT_TRUE(blanks >= 2 && blanks <= 4) << row;
        }
    }
}

TEST_F(LineDescription, CurvesHaveTheirKeywordCountsAndDoNotOverlap) {
    const std::map<std::string_view, int> expected = {
        {"curvas1", 17}, {"curvas2", 11}, {"curvas3", 19}, {"curvas4", 16}, {"curvas5", 4},
        {"curvad1", 4},  {"curvad2", 5},  {"curvad3", 18}, {"curvad4", 23}, {"curvad5", 5}};
    std::map<std::string_view, int> counts;
    // end holds where the previous curve stops (start plus length); shortest starts huge so the
    // first row sets it.
    int end = 0, shortest = 1 << 30, longest = 0;
    for (std::string_view row : section(lines, 11, 122)) {
        auto f = fields_of(row);
        ++counts[f[0]];
        int start = number(f[1]), length = number(f[2]);
        // start >= end lets a curve begin exactly where the last ended but not inside it: after
        // curvad4 at 800 with 650, the next must start at 1450 or later.
        EXPECT_GE(start, end) << row;
        EXPECT_EQ(length % 50, 0) << row;
        end = start + length;
        shortest = std::min(shortest, length);
        longest = std::max(longest, length);
    }
    EXPECT_EQ(counts, expected);
    EXPECT_EQ(shortest, 50);
    EXPECT_EQ(longest, 1800);
}

TEST_F(LineDescription, GradientsMountainsAndBoardsKeepTheirRanges) {
    // Both bounds start at 0, so the range found always includes 0; the expected -27 and 30 lie
    // either side of it.
    int low = 0, high = 0;
    for (std::string_view row : section(lines, 134, 445)) {
        int value = number(fields_of(row)[2]);
        low = std::min(low, value);
        high = std::max(high, value);
    }
    EXPECT_EQ(low, -27);
    EXPECT_EQ(high, 30);

    std::map<int, int> kinds;
    for (std::string_view row : section(lines, 580, 13)) {
        auto f = fields_of(row);
        // Field 2 of each mountain row must fall within these bounds; field 3 is tallied, 9 times
        // 11 and 4 times 12, covering all 13 rows.
        EXPECT_GE(number(f[2]), 51650) << row;
        EXPECT_LE(number(f[2]), 106950) << row;
        ++kinds[number(f[3])];
    }
    EXPECT_EQ(kinds, (std::map<int, int>{{11, 9}, {12, 4}}));

    int one_sided = 0;
    for (std::string_view row : section(lines, 594, 32)) {
        auto f = fields_of(row);
        // A speed board has ten fields: keyword, position, then two groups of three speeds each
        // followed by a value of 0 to 2 (fields 2-5 and 6-9).
        ASSERT_EQ(f.size(), 10u) << row;
        // A row counts as one-sided when the second group's three speeds are all empty.
        if (f[6].empty() && f[7].empty() && f[8].empty()) ++one_sided;
        for (int i : {2, 3, 4, 6, 7, 8}) {
            // Empty speeds are skipped because number would read them as 0, below the 30 floor.
            if (f[i].empty()) continue;
            int speed = number(f[i]);
            EXPECT_TRUE(speed >= 30 && speed <= 155 && speed % 5 == 0) << row;
        }
        // An empty field here reads as 0 and so passes.
        for (int i : {5, 9}) EXPECT_TRUE(number(f[i]) >= 0 && number(f[i]) <= 2) << row;
    }
    EXPECT_EQ(one_sided, 12);
}

TEST_F(LineDescription, SignTextsAreTwoOrThreeBracketedGroups) {
    std::map<int, int> by_groups;
    for (std::string_view row : section(lines, 627, 15)) {
        auto f = fields_of(row);
        // Three fields means the text holds no comma, so fields_of gave it whole.
        ASSERT_EQ(f.size(), 3u) << row;  // no comma inside the text
        std::string_view text = f[2];
        // Groups are counted by '(' and must be matched by as many ')', the text opening and
        // closing with a bracket; 6 rows have two groups and 9 have three, all 15.
        int groups = static_cast<int>(std::count(text.begin(), text.end(), '('));
        EXPECT_EQ(std::count(text.begin(), text.end(), ')'), groups) << row;
        EXPECT_TRUE(text.starts_with("(") && text.ends_with(")")) << row;
        ++by_groups[groups];
    }
    EXPECT_EQ(by_groups, (std::map<int, int>{{2, 6}, {3, 9}}));
    EXPECT_EQ(lines[627 - 1],
              "cartello_indicatore,  46450,  "
              "(   GALLERIA   )(  MONTE ALTO  )(   5000 m    )");
}

// --------------------------------------------------------------------------- e grave

TEST(StoredDescriptions, EGraveIsOneByteInOneRowOfEachFile) {
    struct Case {
        LineList list;
        std::string_view keyword;
    };
    for (const Case& c : {Case{stored_line_description(), "cartello_indicatore"},
                          Case{stored_train_description(), "stazione"}}) {
        std::string bytes = file_of(c.list);
        // The byte occurs once in the whole file, and the loop checks that the row holding it
        // begins with that file's keyword.
        EXPECT_EQ(std::count(bytes.begin(), bytes.end(), kEGrave), 1);
        for (std::string_view row : lines_of(c.list)) {
            if (row.find(kEGrave) != std::string_view::npos) {
                EXPECT_TRUE(row.starts_with(c.keyword)) << row;
            }
        }
    }
}

// ------------------------------------------------------------------------ train description

class TrainDescription : public ::testing::Test {
  protected:
    std::vector<std::string_view> lines = lines_of(stored_train_description());
};

TEST_F(TrainDescription, FileHas128LinesWithTheEmptyThirdAndTheBlankEndedEighth) {
    ASSERT_EQ(lines.size(), 128u);
    // lines[2] is the third line and lines[7] the eighth; the exact string pins the blanks between
    // the clock values and the one at the end.
    EXPECT_TRUE(lines[2].empty());
    EXPECT_EQ(lines[7], "orologio,    16              39            30 ");
    EXPECT_NE(lines[0].find("40817"), std::string_view::npos);
    std::string bytes = file_of(stored_train_description());
    EXPECT_EQ(bytes.find("[generale]"), bytes.find("\r\n\r\n") + 4);  // nothing before it
}

TEST_F(TrainDescription, SectionsHoldTheirRows) {
    // Header line numbers are 1-based, hence number - 1 below.
    const std::map<int, std::string_view> headers = {
        {4, "[generale]"},       {9, "[aderenze]"}, {14, "[vel_limite]"}, {29, "[stazioni]"},
        {54, "[rallentamenti]"}, {55, "[segnali]"}, {122, "[codici]"},    {128, "[fine]"}};
    for (const auto& [number, text] : headers) EXPECT_EQ(lines[number - 1], text) << number;
    struct Rows {
        int first, count;
        std::string_view keyword;
    };
    // Keywords include their comma so a longer keyword with the same start does not match; each
    // run's positions must rise strictly and be multiples of 50.
    for (const Rows& r :
         {Rows{10, 4, "aderenza,"}, Rows{15, 14, "velocita,"}, Rows{30, 24, "stazione,"},
          Rows{56, 66, "segnale,"}, Rows{123, 5, "abbattimento,"}}) {
        int previous = -1;
        for (std::string_view row : section(lines, r.first, r.count)) {
            ASSERT_TRUE(row.starts_with(r.keyword)) << row;
            int position = number(fields_of(row)[1]);
            EXPECT_GT(position, previous) << row;
            EXPECT_EQ(position % 50, 0) << row;
            previous = position;
        }
    }
}

TEST_F(TrainDescription, StationsCarryTheirFieldsAndTimes) {
    // Converts the fields between the keyword and the last one, which holds the name, so a station
    // row of 18 fields gives 16 numbers.
    auto numbers = [](std::string_view row) {
        auto f = fields_of(row);
        std::vector<int> out;
        for (std::size_t i = 1; i + 1 < f.size(); ++i) out.push_back(number(f[i]));
        return out;
    };
    auto stations = section(lines, 30, 24);
    EXPECT_EQ(numbers(stations.front()),
              (std::vector<int>{0, 8, 400, 0, 0, 0, 1, 1, 0, 3, 1, 1, 1, 16, 40, 0}));
    EXPECT_TRUE(stations.front().ends_with(", VELARO SAN MARTINO"));
    // This row must occur exactly once among the stations.
    const std::vector<int> call = {45350, 4, 500, 1, 0, 0, 6, 1, 1, 2, 1, 1, 60, 17, 10, 0};
    EXPECT_EQ(std::count_if(stations.begin(), stations.end(),
                            [&](std::string_view row) { return numbers(row) == call; }),
              1);

    std::map<int, int> categories, field13;
    int timed = 0, previous_time = 0;
    for (std::string_view row : stations) {
        auto n = numbers(row);
        ASSERT_EQ(n.size(), 16u) << row;
        ++categories[n[1]];
        ++field13[n[12]];
        // n[2] must be one of 200, 300, 400, 500 or 600.
        EXPECT_TRUE(n[2] >= 200 && n[2] <= 600 && n[2] % 100 == 0) << row;
        // A 0 in n[13] leaves the row out of the time order; the others give minutes of the day,
        // 16 and 40 becoming 1000, which must rise strictly.
        if (n[13] == 0) continue;
        ++timed;
        int time = n[13] * 60 + n[14];
        EXPECT_GT(time, previous_time) << row;
        previous_time = time;
    }
    // The tallies add up to the 24 station rows: categories 3+1+1+8+1+1+1+3+5, field 13 16+1+6+1.
    EXPECT_EQ(categories,
              (std::map<int, int>{
                  {4, 3}, {8, 1}, {11, 1}, {12, 8}, {21, 1}, {22, 1}, {25, 1}, {26, 3}, {28, 5}}));
    EXPECT_EQ(field13, (std::map<int, int>{{0, 16}, {1, 1}, {60, 6}, {115, 1}}));
    EXPECT_EQ(timed, 8);
}

TEST_F(TrainDescription, SignalsStandApartWithinTheirValueRanges) {
    // previous starts at -600 so a signal at position 0 passes the 600 m spacing check.
    int previous = -600, with_time = 0;
    for (std::string_view row : section(lines, 56, 66)) {
        auto f = fields_of(row);
        ASSERT_EQ(f.size(), 12u) << row;
        int position = number(f[1]);
        EXPECT_GE(position - previous, 600) << row;
        previous = position;
        // sx is field 2 and dx field 7; when dx is 0, fields 8 to 10 must be the text "0", so an
        // empty field fails there even though number would read it as 0.
        int sx = number(f[2]), dx = number(f[7]);
        EXPECT_TRUE(sx == 1 || sx == 2) << row;
        EXPECT_EQ(number(f[6]), 0) << row;  // rapp
        EXPECT_TRUE(dx >= 0 && dx <= 2) << row;
        if (dx == 0) {
            EXPECT_TRUE(f[8] == "0" && f[9] == "0" && f[10] == "0") << row;
        }
        // Only 2 signals have a nonzero last field.
        if (number(f[11]) != 0) ++with_time;
    }
    EXPECT_EQ(with_time, 2);
}

// ------------------------------------------------------------------------------- documents

TEST(NotesSheet, HasNoLines) {
    // The marker is the first entry, so the sheet has no lines and its file is empty.
    EXPECT_EQ(stored_notes_sheet().front(), kEndOfList);
    EXPECT_TRUE(file_of(stored_notes_sheet()).empty());
}

TEST(SlowdownForm, IsWrittenByteForByte) {
    const std::string_view row =
        " |   |                            |            |          |         |            |";
    const std::string_view rule =
        " |___|____________________________|____________|__________|_________|____________|";
    std::vector<std::string_view> expected = {
        "",
        "                               Modulo M. 3",
        "                           ORDINE DI RALLENTAMENTO",
        " ________________________________________________________________________________",
        "  Linea  VELARO  CUSTRA",
        "  Si ordina al macchinista del treno 40817 di effettuare i seguenti rallentamenti",
        "  _______________________________________________________________________________",
        " |   |                            |Inizio dopo |          |         |            |",
        " | N.|      FRA LE STAZIONI       | il cippo   | Velocita'|Lunghezza|Prescrizioni|",
        " |   |   (o nelle Stazioni di)    |chilometrico|          |   metri | specifiche |",
        rule,
        row,
        " |   |  nessun rallentamento      |            |          |         |            |",
    };
    // After the one row before "nessun rallentamento", 24 more empty table rows follow, then the
    // closing rule and the notes, 45 lines in all.
    expected.insert(expected.end(), 24, row);
    expected.insert(expected.end(),
                    {rule, "", "              Prescrizioni specifiche",
                     " A - Da rispettare con tutto il treno (per i treni viaggiatori)",
                     " B - Interessa anche la stazione di.......",
                     " D - Rallentamneto N. ... e N. ...  sono contigui",
                     " C - Da rispettare dalle ore ....  alle ore ..... di tutti",
                     "     i giorni esclusi i seguenti:........."});
    EXPECT_EQ(lines_of(stored_slowdown_form()), expected);
    // 3281 bytes is the text of these lines plus two CR LF bytes for each of the 45.
    EXPECT_EQ(file_of(stored_slowdown_form()).size(), 3281u);
}

class TimetableSheet : public ::testing::Test {
  protected:
    std::vector<std::string_view> lines = lines_of(stored_timetable_sheet());
};

TEST_F(TimetableSheet, FileHas73LinesAnd4710Bytes) {
    EXPECT_EQ(lines.size(), 73u);
    EXPECT_EQ(file_of(stored_timetable_sheet()).size(), 4710u);
}

TEST_F(TimetableSheet, TableLinesKeepTheirColumnBars) {
    auto bars = [](std::string_view row) {
        std::vector<std::size_t> at;
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (row[i] == '|') at.push_back(i);
        }
        return at;
    };
    // Rows 14 to 59 carry bars at these columns; with the last at 82, a full row is 83 characters
    // and ends on a bar.
    const std::vector<std::size_t> header = {1, 7, 13, 24, 30, 59, 76, 82};
    for (int n = 14; n <= 59; ++n) {
        std::string_view row = lines[n - 1];
        std::vector<std::size_t> expected = header;
        std::size_t size = 83;
        // Row 57 lacks the last bar and runs to 96 characters; row 45 has one character past its
        // last bar.
        if (n == 57) {
            expected.pop_back();
            size = 96;
        } else if (n == 45) {
            size = 84;
        }
        EXPECT_EQ(bars(row), expected) << n;
        EXPECT_EQ(row.size(), size) << n;
    }
}

TEST_F(TimetableSheet, TimesNeverDecrease) {
    // Times are compared as "HH:MM" strings, which order as times because all have the same
    // zero-padded width; the first must be no earlier than 16:40.
    std::string previous = "16:40";
    int count = 0;
    for (int n = 17; n <= 57; ++n) {
        // The 16 characters from column 60 lie between the bars at 59 and 76; each ':' found there
        // must have two characters before it within the cell.
        std::string_view cell = lines[n - 1].substr(60, 16);
        for (std::size_t at = cell.find(':'); at != std::string_view::npos;
             at = cell.find(':', at + 1)) {
            std::string time(cell.substr(at - 2, 5));
            // Equal times pass; only a decrease fails.
            EXPECT_GE(time, previous) << n;
            previous = time;
            ++count;
        }
    }
    EXPECT_EQ(previous, "18:10");
    EXPECT_EQ(count, 41 + 6);  // one time per row, two at each of the six stops
}

}  // namespace
}  // namespace railscen
