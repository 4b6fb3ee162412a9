// An author's usual mistakes, each answered at its place: the file, the line and the first
// words the author sees, in the text messages and in the JSON records alike.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>

#include "cli_tool.h"
#include "model/file_io.h"

namespace railscen {
namespace {

using testing::line_text;
using testing::TempFolder;
using testing::tool;
using testing::train_text;

// Every table case writes its texts under these two fixed names, so the file that a diagnostic
// names can be compared with them as plain text.
constexpr const char* kLine = "L_linea.txt";
constexpr const char* kTrain = "L_T-.txt";
// The two station rows differ only in position (1000 against 5000) and in their last field;
// listing B before A gives the out-of-order case, and both rows are reused in the findings table.
constexpr const char* kStationA = "stazione, 1000, 4, 400, 1,0,0, 1,1,0, 2,1,1, 0, 0,0,0, A";
constexpr const char* kStationB = "stazione, 5000, 4, 400, 1,0,0, 1,1,0, 2,1,1, 0, 0,0,0, B";

// One table row: the two texts to write, and where and how the first diagnostic of `check -w` must
// appear, both in the text on stderr and in the JSON records.
struct Mistake {
    const char* what;
    std::string line;
    std::string train;
    const char* file;   // where the first diagnostic points
    // Zero means the diagnostic carries no line: the expected text place is then only "file:", and
    // the JSON line goes unchecked. The empty train text uses this.
    int line_number;    // its line
    const char* words;  // what its message says, in part
    // This is both the count of error lines that are not notes on stderr and the size of the JSON
    // diagnostics array. The first case expects 1, though loading also meets the slowdown, because
    // that meeting is reported as a note.
    int errors;         // the errors shown (a consequence is a note, not an error)
};

// The line is 1000 m long: its grid (and the plan) reach 8000 m.
const std::vector<Mistake> kMistakes = {
    {"a gradient past the grid, and a train text that meets the stopped loading",
     line_text({"pendenza,  12650,  1"}, "1000"),
     train_text({"rallentamento, 500, 30, 200, 0,0,0"}), kLine, 7,
     "object position beyond the grid (at 12650 m)", 1},
    {"a curve row missing its length", line_text({"curvad3,  500", "pendenza,  0,  0"}, "1000"),
     train_text({}), kLine, 7, "the curve record lacks field 2, length", 1},
    {"a speed board row missing its last field",
     line_text({"indicatori_vmax,  800,  30,  30,  30,  0,  ,  ,", "pendenza,  0,  0"}, "1000"),
     train_text({}), kLine, 7, "the speed board record lacks field 9, strisced", 1},
    {"the clock written with colons", line_text({}, "1000"), train_text({"orologio, 7:10:00"}),
     kTrain, 2, "the clock is three whole numbers: hour, minute, second", 1},
    {"an empty train text", line_text({}, "1000"), "", kTrain, 0, "the train description is empty",
     1},
    {"a slowdown whose end lies past the grid", line_text({}, "1000"),
     train_text({"rallentamento, 7000, 30, 5000, 0,0,0"}), kTrain, 2,
     "its end, 12000 m, lies past the grid", 1},
    {"two stations swapped", line_text({}, "10000"), train_text({kStationB, kStationA}), kTrain, 3,
     "the stations are out of order", 1},
    {"a station missing its second", line_text({}, "10000"),
     train_text({kStationA, "stazione, 5000, 4, 400, 1,0,0, 1,1,0, 2,1,1, 30, 10,10, B"}), kTrain,
     3, "\"B\" stands in field 16, second, where a whole number belongs: is a field missing", 1},
};

// A value-parameterised fixture with no setup of its own; each test gets a Mistake through
// GetParam.
class CliMistakes : public ::testing::TestWithParam<Mistake> {};

// Each case writes both files into a fresh folder and runs check with -w, so warnings leave the
// output and only errors and their notes remain. The same mistake is then checked a second time
// through the JSON format.
TEST_P(CliMistakes, AnsweredAtTheirPlace) {
    const Mistake& m = GetParam();
    TempFolder folder;
    write_file(folder.path() / kLine, m.line);
    write_file(folder.path() / kTrain, m.train);

    const testing::ToolRun text = tool(folder.path(), {"check", kLine, kTrain, "-w"});
    EXPECT_EQ(text.status, 1);
    const std::string place =
        std::string(m.file) + ":" + (m.line_number > 0 ? std::to_string(m.line_number) + ":" : "");
    EXPECT_TRUE(text.err.starts_with(place)) << text.err;
    // When stderr holds no newline, find returns npos and substr takes the whole string.
    const std::string first_line = text.err.substr(0, text.err.find('\n'));
    EXPECT_NE(first_line.find(m.words), std::string::npos) << text.err;
    // A note such as "L_T-.txt:2:16: note: error 15 ..." also contains ": error ". Its six
    // preceding characters are ": note", so it adds 0 and only real error lines add 1.
    std::size_t shown = 0;  // errors of their own; a note may name a code too
    for (std::size_t at = text.err.find(": error "); at != std::string::npos;
         at = text.err.find(": error ", at + 1)) {
        shown += text.err.compare(at - 6, 6, ": note") != 0 ? 1 : 0;
    }
    EXPECT_EQ(shown, static_cast<std::size_t>(m.errors)) << text.err;

    const testing::ToolRun json =
        tool(folder.path(), {"check", kLine, kTrain, "-w", "--format", "json"});
    // The status of this JSON run is not checked; only its diagnostics array is.
    const nlohmann::json records = nlohmann::json::parse(json.out)["diagnostics"];
    // ASSERT rather than EXPECT, so that records[0] below is never read from an empty array.
    ASSERT_EQ(records.size(), static_cast<std::size_t>(m.errors)) << json.out;
    EXPECT_EQ(records[0]["file"], m.file);
    // The JSON line is compared only when the case has one, which mirrors how `place` is built
    // above.
    if (m.line_number > 0) {
        EXPECT_EQ(records[0]["line"], m.line_number);
    }
    EXPECT_NE(records[0]["message"].get<std::string>().find(m.words), std::string::npos)
        << json.out;
}

// Tests are named case0, case1 and so on by index, so reordering the rows renames the tests.
INSTANTIATE_TEST_SUITE_P(Table, CliMistakes, ::testing::ValuesIn(kMistakes),
                         [](const ::testing::TestParamInfo<Mistake>& info) {
                             return "case" + std::to_string(info.index);
                         });

// Values the simulator would read otherwise than written, and what it reads otherwise than an
// author may think: an error where the files would hold another figure, a warning where they
// hold what was written and the simulator does something else with it.
struct Finding {
    const char* what;
    std::string line;
    std::string train;
    // The full "file:line:column" text, which is compared with both the text prefix and the JSON
    // fields put back together.
    const char* place;     // file:line:column of the finding
    const char* severity;  // "error" or "warning"
    const char* name;      // the finding's kind
    const char* words;     // what its message says, in part
};

// Each row must yield exactly one finding of its severity as the first diagnostic. A warning row
// must also hold no error, because its run is expected to exit with 0.
const std::vector<Finding> kFindings = {
    {"a speed board of 112 km/h",
     line_text({"indicatori_vmax,  800,  112,  100,  100,  0,  100,  100,  100,  0"}, "10000"),
     train_text({}), "L_linea.txt:7:25", "error", "value",
     "speed board vas 112 km/h is written as 110 km/h: speed boards are whole multiples of 5"},
    {"a gradient of 160 for 16", line_text({"pendenza,  1000,  160"}, "10000"), train_text({}),
     "L_linea.txt:7:19", "error", "value", "gradient 160 per mille is written as -96 per mille"},
    {"a gradient steeper than railways", line_text({"pendenza,  1000,  80"}, "10000"),
     train_text({}), "L_linea.txt:7:19", "warning", "steep",
     "a gradient of 80 per mille is steeper than adhesion railways are built"},
    {"a speed board on a station's stop cell",
     line_text({"indicatori_vmax,  5100,  100,  100,  100,  0,  100,  100,  100,  0"}, "10000"),
     train_text({kStationA, kStationB}), "L_linea.txt:7:19", "error", "shared-cell",
     "this object's cell"},
    {"speed boards for the right side only",
     line_text({"indicatori_vmax,  800,  0,  0,  0,  0,  100,  100,  100,  0"}, "10000"),
     train_text({}), "L_linea.txt:7:25", "warning", "one-sided",
     "this board gives speeds for the right side only"},
    {"a gradient's two fields swapped", line_text({"pendenza,  16,  12000"}, "10000"),
     train_text({}), "L_linea.txt:7:17", "error", "value",
     "gradient 12000 per mille is written as -32 per mille: gradients are kept in a byte, -100 "
     "to 155 per mille (swapped with the position, 16 m?)"},
    {"a decimal comma", line_text({"pendenza,  1000,  1,5"}, "10000"), train_text({}),
     "L_linea.txt:7:21", "warning", "extra-field",
     "a decimal comma? \"1,5\" is read as 1 and then \"5\""},
    {"a train record in the line text", line_text({"velocita,  1000,  80"}, "10000"),
     train_text({}), "L_linea.txt:7:1", "warning", "spelling",
     "\"velocita\" is a record of the train description (NAME_TRAIN-.txt); here it is no "
     "record"},
    {"a stand at a station of a passing category", line_text({}, "10000"),
     train_text({kStationA, "stazione, 5000, 28, 400, 1,0,0, 1,1,0, 2,1,1, 30, 0,0,0, B"}),
     "L_T-.txt:3:47", "warning", "passing-stop",
     "a stand of 30 s at a station of category 28, which the train passes"},
};

class CliFindings : public ::testing::TestWithParam<Finding> {};

// The first run omits -w so that warnings appear. Its first line must begin with "place: severity:
// ", contain the words and end with the bracketed name.
TEST_P(CliFindings, SaidAtTheRecordWithTheirSeverity) {
    const Finding& f = GetParam();
    TempFolder folder;
    write_file(folder.path() / kLine, f.line);
    write_file(folder.path() / kTrain, f.train);

    const testing::ToolRun text = tool(folder.path(), {"check", kLine, kTrain});
    // An error gives status 1 and a warning gives status 0, so a warning alone never fails check.
    EXPECT_EQ(text.status, std::string(f.severity) == "error" ? 1 : 0) << text.err;
    const std::string first_line = text.err.substr(0, text.err.find('\n'));
    EXPECT_TRUE(first_line.starts_with(std::string(f.place) + ": " + f.severity + ": "))
        << text.err;
    EXPECT_NE(first_line.find(f.words), std::string::npos) << text.err;
    EXPECT_TRUE(first_line.ends_with(std::string("[") + f.name + "]")) << text.err;

    // Under -w an error stays and a warning goes.
    const testing::ToolRun quiet = tool(folder.path(), {"check", kLine, kTrain, "-w"});
    // The kind's name is searched anywhere in stderr: it must be present under -w exactly when the
    // finding is an error.
    EXPECT_EQ(quiet.err.find(f.name) != std::string::npos, std::string(f.severity) == "error")
        << quiet.err;

    const testing::ToolRun json = tool(folder.path(), {"check", kLine, kTrain, "--format", "json"});
    // at(0) throws when the array is empty, so that failure is reported by the test instead of
    // indexing past the end.
    const nlohmann::json record = nlohmann::json::parse(json.out)["diagnostics"].at(0);
    EXPECT_EQ(record["severity"], f.severity);
    EXPECT_EQ(record["name"], f.name);
    // The place is rebuilt from the record's file, line and column; for example "L_linea.txt" with
    // 7 and 25 gives "L_linea.txt:7:25".
    EXPECT_EQ(std::string(f.place), record["file"].get<std::string>() + ":" +
                                        std::to_string(record["line"].get<int>()) + ":" +
                                        std::to_string(record["column"].get<int>()));
}

// Named by index in the same way as the mistakes table.
INSTANTIATE_TEST_SUITE_P(Table, CliFindings, ::testing::ValuesIn(kFindings),
                         [](const ::testing::TestParamInfo<Finding>& info) {
                             return "case" + std::to_string(info.index);
                         });

// What loading met only because it had stopped is a note under the first error, and the
// report names that first error.
TEST(CliMistakesReport, TheFirstCauseIsTheScenariosError) {
    // These are the texts of the first mistake case, now compiled with a report written to r.json
    // in the folder.
    TempFolder folder;
    write_file(folder.path() / kLine, line_text({"pendenza,  12650,  1"}, "1000"));
    write_file(folder.path() / kTrain, train_text({"rallentamento, 500, 30, 200, 0,0,0"}));
    const testing::ToolRun run =
        tool(folder.path(), {"compile", kLine, kTrain, "--report", "r.json"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("L_T-.txt:2:16: note: error 15 is recorded again here (at 500 m) only "
                           "because loading stopped at the error above"),
              std::string::npos)
        << run.err;
    const nlohmann::json report =
        nlohmann::json::parse(testing::read_bytes(folder.path() / "r.json"));
    EXPECT_EQ(report["error_position"], 12650);
    EXPECT_EQ(report["source"]["file"], kLine);
    EXPECT_EQ(report["source"]["line"], 7);
}

// Names that cannot be one scenario's are said as such, before anything is read.
TEST(CliMistakesNames, SwappedAndDisagreeingNamesAreNamed) {
    // Each case pairs two file names with the start expected on stderr.
    struct Case {
        const char* line;
        const char* train;
        const char* begins;
    };
    // The first case passes the train-style name as the line and the other way round. The second
    // case uses names whose prefixes differ.
    const Case cases[] = {
        {"L_T-.txt", "L_linea.txt", "railscen: the files are given in each other's place"},
        {"PIANELLO_linea.txt", "PIANELO_T-.txt", "railscen: the two files' names disagree"},
    };
    // A new folder for each case, so that no files from an earlier case remain.
    for (const Case& c : cases) {
        TempFolder folder;
        write_file(folder.path() / c.line, line_text({}));
        write_file(folder.path() / c.train, train_text({}));
        const testing::ToolRun run = tool(folder.path(), {"check", c.line, c.train});
        // Status 2 sets these name problems apart from scenario errors (status 1), and their
        // message begins with the tool's name instead of a file place.
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.err.starts_with(c.begins)) << run.err;
    }
}

// --from-utf8 leaves a text that is not UTF-8 as it is: it is Windows-1252 already.
TEST(CliMistakesEncoding, FromUtf8TakesATextAlreadyInWindows1252) {
    TempFolder folder;
    // The line text's comment holds UTF-8 bytes, while the train text's comment holds a single
    // Windows-1252 byte. Both must pass check under --from-utf8 with status 0.
    write_file(folder.path() / kLine, line_text({"- caff\xc3\xa8"}));
    write_file(folder.path() / kTrain, train_text({"- caff\xe8"}));
    const testing::ToolRun run = tool(folder.path(), {"check", "--from-utf8", kLine, kTrain});
    EXPECT_EQ(run.status, 0) << run.err;
}

// Options after the command, and the name options of timetable.
TEST(CliMistakesOptions, TakenWhereAnAuthorGivesThem) {
    TempFolder folder;
    // These names do not follow the pattern of the other tests, so --line-name and --train-name
    // supply the names check and timetable need.
    write_file(folder.path() / "a.txt", line_text({}));
    write_file(folder.path() / "b.txt", train_text({}));
    // All options come after the command and the files, including --color, and the run must still
    // succeed.
    EXPECT_EQ(tool(folder.path(), {"check", "a.txt", "b.txt", "--line-name", "L", "--train-name",
                                   "T", "--color", "never"})
                  .status,
              0);
    // timetable takes the same name options and must exit with 0; stderr is printed if it does
    // not.
    const testing::ToolRun timetable = tool(
        folder.path(), {"timetable", "a.txt", "b.txt", "--line-name", "L", "--train-name", "T"});
    EXPECT_EQ(timetable.status, 0) << timetable.err;
}

}  // namespace
}  // namespace railscen
