// Every command gives one exit status per kind of failure: 2 for a command line or an input
// that cannot be used, 3 for an output that cannot be written, each said in one line that
// begins "railscen: ".

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_tool.h"

namespace railscen {
namespace {

using testing::TrainFolder;

std::string train_text() {
    return testing::train_text({
        "orologio,  16 0 0",
        testing::station_row(0, 8, 1, "16,0,0", "ORIGINE"),
        testing::station_row(4000, 12, 0, "16,5,0", "ULTIMA"),
    });
}

struct Case {
    const char* failure;
    std::vector<std::string> args;  // in a folder of L_linea.txt, L_T-.txt and stock.yaml
    int status;
};

// Each failure once for each command that can meet it.
const std::vector<Case> kCases = {
    // A description text that cannot be read.
    {"unreadable text", {"compile", "absent_linea.txt", "L_T-.txt"}, 2},
    {"unreadable text", {"check", "absent_linea.txt", "L_T-.txt"}, 2},
    {"unreadable text", {"timetable", "absent_linea.txt", "L_T-.txt"}, 2},
    {"unreadable text",
     {"run", "absent_linea.txt", "L_T-.txt", "--rolling-stock", "stock.yaml"},
     2},
    {"unreadable text", {"render", "absent_linea.txt", "L_T-.txt", "-o", "x.svg"}, 2},
    {"unreadable text", {"documents", "absent_linea.txt", "L_T-.txt"}, 2},
    {"unreadable text", {"diff", "L_linea.txt", "L_T-.txt", "absent_linea.txt", "L_T-.txt"}, 2},
    {"unreadable text", {"fmt", "absent_linea.txt"}, 2},
    {"unreadable text", {"inspect", "absent.sim"}, 2},
    // A rolling-stock file that cannot be read.
    {"unreadable stock", {"check", "L_linea.txt", "L_T-.txt", "--rolling-stock", "no.yaml"}, 2},
    {"unreadable stock", {"timetable", "L_linea.txt", "L_T-.txt", "--rolling-stock", "no.yaml"}, 2},
    {"unreadable stock", {"run", "L_linea.txt", "L_T-.txt", "--rolling-stock", "no.yaml"}, 2},
    {"unreadable stock",
     {"render", "L_linea.txt", "L_T-.txt", "-o", "x.svg", "--rolling-stock", "no.yaml"},
     2},
    {"unreadable stock", {"documents", "L_linea.txt", "L_T-.txt", "--rolling-stock", "no.yaml"}, 2},
    // An output that cannot be written.
    {"unwritable output", {"compile", "L_linea.txt", "L_T-.txt", "-o", "absent"}, 3},
    {"unwritable output", {"documents", "L_linea.txt", "L_T-.txt", "-o", "absent"}, 3},
    {"unwritable output", {"watch", "L_linea.txt", "L_T-.txt", "-o", "absent"}, 3},
    {"unwritable output", {"render", "L_linea.txt", "L_T-.txt", "-o", "absent/x.svg"}, 3},
    {"unwritable output", {"compile", "L_linea.txt", "L_T-.txt", "--report", "L_T-.txt"}, 3},
    {"unwritable output", {"new", "L", "."}, 3},
    {"unwritable output",
     {"render", "L_linea.txt", "L_T-.txt", "--rolling-stock", "stock.yaml", "-o", "stock.yaml"},
     3},
    // A bad option.
    {"bad option", {"compile", "L_linea.txt", "L_T-.txt", "--bogus"}, 2},
    {"bad option", {"check", "L_linea.txt", "L_T-.txt", "--bogus"}, 2},
    {"bad option", {"timetable", "L_linea.txt", "L_T-.txt", "--bogus"}, 2},
    {"bad option",
     {"run", "L_linea.txt", "L_T-.txt", "--rolling-stock", "stock.yaml", "--bogus"},
     2},
    {"bad option",
     {"run", "L_linea.txt", "L_T-.txt", "--rolling-stock", "stock.yaml", "--step", "1e-300"},
     2},
    {"bad option", {"render", "L_linea.txt", "L_T-.txt", "--bogus"}, 2},
    {"bad option", {"documents", "L_linea.txt", "L_T-.txt", "--bogus"}, 2},
    {"bad option", {"diff", "a", "b", "--bogus"}, 2},
    {"bad option", {"watch", "L_linea.txt", "L_T-.txt", "--bogus"}, 2},
    {"bad option", {"inspect", "x.sim", "--bogus"}, 2},
    {"bad option", {"fmt", "L_linea.txt", "--bogus"}, 2},
    {"bad option", {"new", "M", ".", "--bogus"}, 2},
    {"bad option", {"sources", ".", "--bogus"}, 2},
    {"bad option", {"explain", "16", "--bogus"}, 2},
};

TEST(ExitStatus, OneStatusPerFailureKindFromEveryCommand) {
    for (const Case& c : kCases) {
        const TrainFolder folder(testing::hand_worked_line(), train_text());
        const auto inputs = [&folder] {
            std::string bytes;
            for (const char* name : {"L_linea.txt", "L_T-.txt", "stock.yaml"}) {
                bytes += testing::read_bytes(folder.folder.path() / name);
            }
            return bytes;
        };
        const std::string before = inputs();
        SCOPED_TRACE(std::string(c.failure) + ": " + c.args.front());
        const testing::ToolRun run = testing::tool(folder.folder.path(), c.args);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_EQ(run.err.rfind("railscen: ", 0), 0u) << run.err;
        EXPECT_EQ(inputs(), before);
    }
}

// A name read from the files' names becomes part of other files' names: one that leads into
// another folder on either system is refused before anything is written.
TEST(ExitStatus, ANameFromTheFilesThatIsAPathIsRefused) {
    const TrainFolder folder(testing::hand_worked_line(), train_text());
    const std::filesystem::path dir = folder.folder.path();
    std::filesystem::copy_file(dir / "L_linea.txt", dir / "..\\..\\evil_linea.txt");
    std::filesystem::copy_file(dir / "L_T-.txt", dir / "..\\..\\evil_T-.txt");
    std::filesystem::create_directory(dir / "out");
    const testing::ToolRun run = testing::tool(
        dir,
        {"compile", "..\\..\\evil_linea.txt", "..\\..\\evil_T-.txt", "--documents", "-o", "out"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err,
              "railscen: the line name of \"..\\..\\evil_linea.txt\": a path separator (/ or \\) "
              "may not stand in a name\n");
    EXPECT_TRUE(testing::folder_listing(dir / "out").empty());
}

}  // namespace
}  // namespace railscen
