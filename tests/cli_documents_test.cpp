// railscen documents and compile --documents: the driver's timetable sheet and slowdown order
// form of an author's scenario, written beside the binary files under the pack's names.

#include <gtest/gtest.h>

#include "cli_tool.h"
#include "description_text/scrivi_righe.h"
#include "model/file_io.h"
#include "model/file_names.h"
#include "stored_scenario/stored_scenario.h"

namespace railscen {
namespace {

using testing::read_bytes;
using testing::TempFolder;
using testing::tool;

// The pack's file names for the scenario's line and train names. The tests use them both for the
// description texts `sources` writes and for the two documents expected from them.
const FileNames kStored = file_names(kScenarioLineName, kScenarioTrainName);

// Splits a file on CRLF into lines without their endings. Bytes after the last CRLF are dropped,
// so an empty file gives no lines and a last line with no ending is lost.
std::vector<std::string> file_lines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Moving `start` by 2 steps over both bytes of the CRLF, so the next line does not begin with
    // a '\n'.
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(bytes.substr(start, end - start));
    }
    return lines;
}

TEST(DocumentsCommand, StoredSourcesGiveThePacksFormAndASheetBesideThePacksOwn) {
    TempFolder folder;
    // `sources .` puts the pack's own texts and documents into the folder. Every later step reads
    // them, so a failure here ends the test.
    ASSERT_EQ(tool(folder.path(), {"sources", "."}).status, 0);
    // The output folder must already exist: an `-o` naming an absent folder gives status 3, not a
    // new folder.
    std::filesystem::create_directory(folder.path() / "out");
    const testing::ToolRun r =
        tool(folder.path(), {"documents", kStored.line_description.string(),
                             kStored.train_description.string(), "-o", "out"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::filesystem::path out = folder.path() / "out";
    // Exactly the two documents and nothing else: `documents` writes none of the binary files that
    // `compile` writes.
    EXPECT_EQ(testing::folder_listing(out),
              (std::vector<std::string>{kStored.slowdown_form.string(),
                                        kStored.timetable_sheet.string()}));
    EXPECT_EQ(read_bytes(out / kStored.slowdown_form), list_bytes(stored_slowdown_form()));
    const std::vector<std::string> sheet = file_lines(read_bytes(out / kStored.timetable_sheet));
    // Counts only CRLF-ended lines, as `file_lines` keeps them.
    EXPECT_EQ(sheet.size(), 73u + 64u);
    // Index 16 is the sheet's first station row, as in RunGivesEveryRowItsTime. Its kilometre
    // reads -2+000 because the sheet's kilometres there stand 2,000 m below the description's
    // positions.
    EXPECT_EQ(
        sheet[16],
        " |  30 |     |  -2+000  |     | VELARO SAN MARTINO         |          16:40 |     |");
    // The pack's own documents beside the sources stay as the pack wrote them.
    EXPECT_EQ(read_bytes(folder.path() / kStored.timetable_sheet),
              list_bytes(stored_timetable_sheet()));
    // The sources' own slowdown form is untouched too, though the one in `out` matches it byte for
    // byte.
    EXPECT_EQ(read_bytes(folder.path() / kStored.slowdown_form),
              list_bytes(stored_slowdown_form()));
}

TEST(DocumentsCommand, CompileWithDocumentsWritesThemBesideTheBinaryFiles) {
    TempFolder folder;
    ASSERT_EQ(tool(folder.path(), {"sources", "."}).status, 0);
    std::filesystem::create_directory(folder.path() / "out");
    const testing::ToolRun r =
        tool(folder.path(), {"compile", kStored.line_description.string(),
                             kStored.train_description.string(), "-o", "out", "--documents"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(
        testing::folder_listing(folder.path() / "out"),
        (std::vector<std::string>{"VELARO-CUSTRA _R 40817.dat", "VELARO-CUSTRA _R 40817.sim",
                                  kStored.slowdown_form.string(), kStored.timetable_sheet.string(),
                                  "VELARO-CUSTRA _linea.dat"}));
    // The form `compile --documents` writes is the same as the one `documents` writes from the
    // same sources.
    EXPECT_EQ(read_bytes(folder.path() / "out" / kStored.slowdown_form),
              list_bytes(stored_slowdown_form()));
}

// With no `-o`, the sheet would be written into the folder under the very name passed as the
// rolling-stock file, so the output would land on an input.
TEST(DocumentsCommand, RefusesToWriteOverAnInput) {
    TempFolder folder;
    ASSERT_EQ(tool(folder.path(), {"sources", "."}).status, 0);
    const testing::ToolRun r =
        tool(folder.path(),
             {"documents", kStored.line_description.string(), kStored.train_description.string(),
              "--rolling-stock", kStored.timetable_sheet.string()});
    // Status 3 is the unwritable-output status. The sheet, read here as rolling stock, must come
    // through byte for byte.
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find(kStored.timetable_sheet.string()), std::string::npos) << r.err;
    EXPECT_EQ(read_bytes(folder.path() / kStored.timetable_sheet),
              list_bytes(stored_timetable_sheet()));
}

// A name longer than its cell is cut to it and said on standard error with its row.
TEST(DocumentsCommand, LongNameIsCutAndWarned) {
    TempFolder folder;
    std::string train = list_bytes(stored_train_description());
    const std::string name = "Castelvecchio";
    // Only the first "Castelvecchio" in the train text is lengthened, to 30 characters.
    train.replace(train.find(name), name.size(), "Castelvecchio sul Fiume Grande");
    write_file(folder.path() / "L_linea.txt", list_bytes(stored_line_description()));
    write_file(folder.path() / "L_T-.txt", train);
    // With no `-o`, the documents go beside the inputs, and the sheet is named
    // L_T_scheda_treno.txt.
    const testing::ToolRun r = tool(folder.path(), {"documents", "L_linea.txt", "L_T-.txt"});
    // The cut name is a warning only: the command still succeeds.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err,
              "railscen documents: warning: timetable sheet, row at 21500 m: \"Castelvecchio sul "
              "Fiume Grande\" is longer than its 27 characters; cut to \"Castelvecchio sul Fiume "
              "Gra\"\n");
    const std::vector<std::string> sheet =
        file_lines(read_bytes(folder.path() / "L_T_scheda_treno.txt"));
    // Trace: the warning's row at 21500 m shows as 19+500, the same 2,000 m shift as ORIGINE at 0
    // m showing -2+000. The 27 kept characters are "Castelvecchio" (13), " sul" (4), " Fiume" (6)
    // and " Gra" (4).
    EXPECT_NE(std::find(sheet.begin(), sheet.end(),
                        " |     |     |  19+500  |     | Castelvecchio sul Fiume Gra| 16:54    "
                        "16:55 |     |"),
              sheet.end());
}

// The hand-worked run of cli_run_test: 100 kN on 100 t, 1 m/s^2 both ways, stops 2,000 m apart
// reached in 89.44 s. The passing times count from the last timed stop's departure.
const std::string kLine = testing::hand_worked_line();

// Rows timed "0,0,0" have no timetable time; the run must give them one. The third number of a row
// is the dwell the file's comment relies on: 30 s at PRIMA, 60 s at SECONDA.
const std::string kTrain = testing::train_text({
    "orologio,  16 0 0",
    "velocita,  0,  200",
    testing::station_row(0, 8, 1, "16,0,0", "ORIGINE"),
    testing::station_row(2000, 12, 30, "16,2,0", "PRIMA"),
    testing::station_row(3000, 28, 0, "0,0,0", "PASSANTE"),
    testing::station_row(5000, 12, 60, "0,0,0", "SECONDA"),
    testing::station_row(7000, 12, 0, "0,0,0", "ULTIMA"),
});

TEST(DocumentsCommand, RunGivesEveryRowItsTime) {
    const testing::TrainFolder f(kLine, kTrain);
    const testing::ToolRun r = f.run("documents", {"--rolling-stock", "stock.yaml"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> sheet =
        file_lines(read_bytes(f.folder.path() / "L_T_scheda_treno.txt"));
    // Six rows: the five stations and a "Cartello Indicatore" row 100 m past ORIGINE.
    const std::vector<std::string> rows(sheet.begin() + 16, sheet.begin() + 22);
    // PRIMA keeps its timetable's times. The others count from PRIMA's departure at 16:02:00:
    // PASSANTE 44.7 s on; SECONDA, 3,000 m on, 109.5 s (1,500 m pulling, 1,500 m braking),
    // then its dwell of 60 s; ULTIMA 89.4 s after that.
    const std::vector<std::string> expected = {
        " | 200 |     |  -2+000  |     | ORIGINE                    |          16:00 |     |",
        " |     | 200 |  -1+900  |     | Cartello Indicatore        |     16:00      |     |",
        " |     |     |   0+000  |     | PRIMA                      | 16:01    16:02 |     |",
        " |     |     |   1+000  |     | PASSANTE                   |     16:02      |     |",
        " |     |     |   3+000  |     | SECONDA                    | 16:03    16:04 |     |",
        " |     |     |   5+000  |     | ULTIMA                     | 16:06          |             "
        "      ",
    };
    EXPECT_EQ(rows, expected);
    // The 100 t of the hand-worked stock appear in the sheet's header.
    EXPECT_EQ(sheet[9], " |                   |              |      100T         |");
    EXPECT_EQ(sheet[22 + 3], "");  // no note: the run gave the times
}

// The train is chosen as check, timetable and render choose it; a wrong choice writes nothing.
TEST(DocumentsCommand, AWrongTrainChoiceWritesNothing) {
    struct Case {
        std::vector<std::string> options;
        std::string message;
    };
    const Case cases[] = {
        {{"--rolling-stock", "stock.yaml", "--train", "NOPE"},
         "railscen: stock.yaml has no train \"NOPE\"; its trains are \"TEST\"\n"},
        {{"--train", "TEST"},
         "railscen: --train requires --rolling-stock\nRun with --help for more information.\n"},
    };
    // A fresh folder for each case, so a sheet left by one case cannot satisfy another's check.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const testing::TrainFolder f(kLine, kTrain);
        const testing::ToolRun r = f.run("documents", c.options);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, c.message);
        // The train choice is checked before anything is written, so a refused choice leaves no
        // sheet behind.
        EXPECT_FALSE(std::filesystem::exists(f.folder.path() / "L_T_scheda_treno.txt"));
    }
}

}  // namespace
}  // namespace railscen
