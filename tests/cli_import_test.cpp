// railscen import end to end: the Liechtenstein extract (© OpenStreetMap contributors, ODbL
// 1.0) imported both ways between Schaan-Vaduz and Schaanwald, checked, compiled and drawn; and
// the inputs it refuses, with nothing written.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "cli_tool.h"
#include "import/import_scenario.h"
#include "import/track_fit.h"
#include "osm/rail_extract.h"

namespace railscen::testing {
namespace {

// The small extract kept under the source tree; every test below except the parameterised one
// reads it, and the station names the cases use (Alpha, Mitte, Twin, Island, Gamma/Nord, Omega
// Süd) must be in it.
const std::filesystem::path kFixture =
    std::filesystem::path(RAILSCEN_SOURCE_DIR) / "tests" / "import" / "railway.osm";

// The extract of Liechtenstein of 2015-07-27; the tests that need it are skipped without it.
std::filesystem::path liechtenstein() {
    // When the environment variable is set, it wins over the path fixed at build time, so a run
    // can point at an extract elsewhere without a rebuild.
    if (const char* given = std::getenv("RAILSCEN_OSM_EXTRACT")) return given;
    return RAILSCEN_OSM_EXTRACT;
}

// One direction of travel: the two end stations, the distances of the two stations between them,
// and each speed change as a pair of metres along the track and km/h.
struct Expected {
    const char* from;
    const char* to;
    double forst_hilti;  // metres along the track
    double nendeln;
    std::vector<std::pair<double, int>> boards;  // where the speed changes, km/h
};

// Track length in metres between the two ends. The reverse case derives its figures from it, so
// Forst Hilti at 1717 m one way lies at 6449 − 1717 = 4732 m the other way.
constexpr double kLength = 6449;

// Parameterised so that the same body runs once for each Expected listed in the instantiation
// below.
class ImportLiechtenstein : public ::testing::TestWithParam<Expected> {};

TEST_P(ImportLiechtenstein, WritesADraftOnTheTrackThatChecksCompilesAndDraws) {
    const Expected& e = GetParam();
    // Skipped rather than failed: the large extract need not be present where the tests run.
    if (!std::filesystem::exists(liechtenstein())) GTEST_SKIP() << "no " << liechtenstein();
    const TempFolder folder;
    // The tool is run as a user would run it, in a fresh folder. "-o draft" sends both texts into
    // a subfolder, which must then hold exactly two files.
    const ToolRun run = tool(folder.path(), {"import", liechtenstein().string(), "--from", e.from,
                                             "--to", e.to, "-o", "draft"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("plan: at most"), std::string::npos);
    const std::vector<std::string> files = folder_listing(folder.path() / "draft");
    // Only the line file's suffix is checked. The train file is whichever name sorts first in the
    // listing.
    ASSERT_EQ(files.size(), 2u);
    const std::string train_file = files[0];  // "..._R 1-.txt" sorts before "..._linea.txt"
    const std::string line_file = files[1];
    ASSERT_TRUE(line_file.ends_with("_linea.txt"));
    const std::filesystem::path draft = folder.path() / "draft";
    // The written texts go through the tool's later commands in the draft folder. Here only their
    // exit status counts; the compiled plan is checked further down.
    EXPECT_EQ(tool(draft, {"check", line_file, train_file}).status, 0);
    EXPECT_EQ(tool(draft, {"compile", line_file, train_file, "-o", "."}).status, 0);
    EXPECT_EQ(tool(draft, {"render", line_file, train_file, "-o", "route.svg"}).status, 0);

    // The figures, from the import itself.
    import::ImportRequest request;
    request.from = e.from;
    request.to = e.to;
    // The extract is read again in process, so the figures the written texts were built from can
    // be compared directly.
    const import::ImportedScenario s =
        import::import_scenario(osm::read_rail_extract(liechtenstein()), request);
    // The measured length must be within 30 m. The line length is an integer (hence the cast) and
    // must be within 0.5 %, that is about 32 m of 6449.
    EXPECT_NEAR(s.measured_metres, kLength, 30);
    EXPECT_NEAR(static_cast<double>(s.line_length), kLength, kLength * 0.005);
    // Four stations: the two ends and the two between. Those between are compared by min and max
    // because the reverse run meets Nendeln first, at 6449 − 4384 = 2065 m, before Forst Hilti at
    // 4732 m.
    ASSERT_EQ(s.stations.size(), 4u);
    EXPECT_NEAR(s.stations[1].metres, std::min(e.forst_hilti, e.nendeln), 30);
    EXPECT_NEAR(s.stations[2].metres, std::max(e.forst_hilti, e.nendeln), 30);
    // Unlike its measured metres, every station's position must fall on a 50 m step.
    for (const import::StationFound& station : s.stations) EXPECT_EQ(station.position % 50, 0);
    // The number of boards must match exactly. Each board's position may be off by up to 100 m,
    // but its speed must be equal.
    ASSERT_EQ(s.boards.size(), e.boards.size());
    for (std::size_t i = 0; i < e.boards.size(); ++i) {
        EXPECT_NEAR(static_cast<double>(s.boards[i].position), e.boards[i].first, 100);
        EXPECT_EQ(s.boards[i].kmh, e.boards[i].second);
    }
    EXPECT_TRUE(s.tunnels.empty());

    // The plan the compiler draws from the written texts lies on the track.
    const railscen::Run compiled =
        load(read_bytes(draft / line_file), read_bytes(draft / train_file), 1);
    EXPECT_EQ(compiled.error_code, 0);
    // The compiled plan is measured against the imported track. It may stray at most 35 m anywhere
    // and 7 m on average.
    const import::PlanDistance d = import::plan_distance(compiled.plan, s.track);
    EXPECT_LE(d.max_metres, 35);
    EXPECT_LE(d.mean_metres, 7);
    EXPECT_LE(d.ahead_metres, 35);  // the plan's last row past the track's end
    // Printed for the log only; no check depends on it.
    std::cout << e.from << " to " << e.to << ": plan at most " << d.max_metres << " m, "
              << d.mean_metres << " m on average from the track, " << d.ahead_metres
              << " m past its end; " << s.curves.size() << " curves; tightest radius "
              << s.tightest_radius << " m\n";

    // The attribution leads both texts.
    for (const std::string& file : {line_file, train_file}) {
        const std::string text = read_bytes(draft / file);
        EXPECT_NE(text.substr(0, 400).find("liechtenstein.osm.pbf of 2015-07-27"),
                  std::string::npos);
        EXPECT_NE(text.substr(0, 400).find("\xA9 OpenStreetMap contributors, ODbL 1.0"),
                  std::string::npos);
    }
}

// The second case mirrors the first. The boards are reversed and measured from the other end: the
// forward 100 km/h stretch from 780 to 6220 m becomes 6449 − 6220 = 229 m to 6449 − 780 = 5669 m,
// still 5440 m long.
INSTANTIATE_TEST_SUITE_P(
    BothWays, ImportLiechtenstein,
    ::testing::Values(
        Expected{"Schaan-Vaduz", "Schaanwald", 1717, 4384, {{0, 90}, {780, 100}, {6220, 90}}},
        Expected{"Schaanwald",
                 "Schaan-Vaduz",
                 kLength - 1717,
                 kLength - 4384,
                 {{0, 90}, {kLength - 6220, 100}, {kLength - 780, 90}}}));

// --list prints one tab-separated row per station or halt: name, node id, latitude and longitude,
// kind. Other railway nodes, such as the signal n108, must not appear.
TEST(Import, ListsTheStationsAndHalts) {
    const TempFolder folder;
    const ToolRun run = tool(folder.path(), {"import", kFixture.string(), "--list"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Alpha\tn101\t47.000135 9.000000\tstation"), std::string::npos);
    EXPECT_NE(run.out.find("Mitte\tn104"), std::string::npos);
    EXPECT_EQ(run.out.find("n108"), std::string::npos);  // a signal
}

// On a terminal (a pseudo-terminal from util-linux's script) a bar shows both passes and is
// cleared before the list; piped, the messages hold no bar.
TEST(Import, ShowsABarOfThePassesOnATerminalOnly) {
    const TempFolder folder;
    // When the output is piped, the error stream stays empty, so no bar is drawn there.
    EXPECT_EQ(railscen(folder.path(), {"import", kFixture.string(), "--list"}).err, "");
    // Skipped where the script command cannot be found.
    if (std::system("command -v script >/dev/null 2>&1") != 0) GTEST_SKIP() << "no script";
    const std::string command =
        shell_quoted(RAILSCEN_PATH) + " import " + shell_quoted(kFixture.string()) + " --list";
    // script runs the command on a pseudo-terminal and copies what it prints to its own output. -q
    // keeps script quiet, -e passes on the command's exit status, -c gives the command, and
    // /dev/null takes the typescript.
    const ToolRun run = shell(folder.path(), "script -qec " + shell_quoted(command) + " /dev/null");
    ASSERT_EQ(run.status, 0) << run.err;
    // Each redraw of the bar starts with a carriage return, so it overwrites the same terminal
    // line.
    const std::size_t first = run.out.find("\rreading the extract, pass 1 of 2 [");
    const std::size_t second = run.out.find("pass 2 of 2 [##############################] 100%");
    const std::size_t list = run.out.find("Alpha\tn101");
    EXPECT_NE(first, std::string::npos) << run.out;
    EXPECT_NE(second, std::string::npos) << run.out;
    // The second pass's full bar must come before the first row of the list.
    EXPECT_LT(second, list);
    EXPECT_EQ(run.out.substr(list - 2, 2), " \r");  // cleared, then the list
}

TEST(Import, NamesTheLineAfterItsStationsAsAFileNameCanHoldThem) {
    const TempFolder folder;
    // "alpha" in lower case must still find the station Alpha. The "/" in "Gamma/Nord" cannot
    // stand in a file name and turns up as a space.
    const ToolRun run = tool(folder.path(), {"import", kFixture.string(), "--from", "alpha", "--to",
                                             "Gamma/Nord", "-o", "out"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(
        folder_listing(folder.path() / "out"),
        (std::vector<std::string>{"Alpha-Gamma Nord_R 1-.txt", "Alpha-Gamma Nord_linea.txt"}));
}

// A second import into the same folder is refused with status 3 and leaves the changed file alone.
// With --force, the original bytes are written back.
TEST(Import, WritesOverAScenarioOnlyWithForce) {
    const TempFolder folder;
    const std::vector<std::string> args = {
        "import", kFixture.string(), "--from", "Alpha", "--to", "Omega Süd", "-o",
        "out",    "--name",          "A-O"};
    ASSERT_EQ(tool(folder.path(), args).status, 0);
    const std::string before = read_bytes(folder.path() / "out" / "A-O_linea.txt");
    // The file is overwritten so that the refused run can be seen to have touched nothing, and the
    // forced run to have truly rewritten it.
    write_file(folder.path() / "out" / "A-O_linea.txt", std::string("mine"));
    const ToolRun again = tool(folder.path(), args);
    EXPECT_EQ(again.status, 3);
    EXPECT_NE(again.err.find("holds a scenario already"), std::string::npos) << again.err;
    EXPECT_EQ(read_bytes(folder.path() / "out" / "A-O_linea.txt"), "mine");
    std::vector<std::string> forced = args;
    forced.push_back("--force");
    EXPECT_EQ(tool(folder.path(), forced).status, 0);
    // The forced run writes exactly the first run's bytes, so the same arguments give the same
    // texts.
    EXPECT_EQ(read_bytes(folder.path() / "out" / "A-O_linea.txt"), before);
}

// An input the import cannot take: made in the folder, answered with the status and the
// message, and nothing written.
struct BadInput {
    const char* what;
    std::function<void(const std::filesystem::path&)> make;  // in the folder
    std::vector<std::string> args;                           // after "import"
    // Expected exit status of the tool.
    int status;
    // A part of the error message that must appear somewhere in the error stream.
    const char* said;
};

// Copies the first `bytes` bytes of a file, or the whole file when it is shorter.
void copy_part(const std::filesystem::path& from, const std::filesystem::path& to,
               std::size_t bytes) {
    const std::string all = read_bytes(from);
    write_file(to, std::string_view(all).substr(0, std::min(bytes, all.size())));
}

TEST(Import, RefusesBadInputsWritingNothing) {
    const std::string fixture = kFixture.string();
    // Used by the cases whose input is the shared fixture or a file that is never made.
    const auto nothing = [](const std::filesystem::path&) {};
    const BadInput cases[] = {
        {"an unknown station",
         nothing,
         {fixture, "--from", "Alpah", "--to", "Mitte"},
         2,
         "no station or halt named \"Alpah\" in the extract; nearest: \"Alpha\""},
        {"a name of two stations",
         nothing,
         {fixture, "--from", "Twin", "--to", "Mitte"},
         2,
         "give one by its node id"},
        {"no track between the stations",
         nothing,
         {fixture, "--from", "Alpha", "--to", "Island"},
         2,
         "no track joins \"Alpha\" and \"Island\""},
        {"an empty file",
         [](const auto& f) { write_file(f / "x.osm.pbf", std::string()); },
         {"x.osm.pbf", "--from", "Alpha", "--to", "Mitte"},
         2,
         "the file is empty"},
        {"a file that is no extract",
         [](const auto& f) { write_file(f / "x.osm.pbf", std::string("just some words\n")); },
         {"x.osm.pbf", "--from", "Alpha", "--to", "Mitte"},
         2,
         "cut short or corrupt"},
        {"a file not named as an extract",
         [](const auto& f) { write_file(f / "notes.txt", std::string("<osm/>")); },
         {"notes.txt", "--from", "Alpha", "--to", "Mitte"},
         2,
         "not an OpenStreetMap extract"},
        {"a cut .osm",
         [&](const auto& f) { copy_part(kFixture, f / "cut.osm", 2000); },
         {"cut.osm", "--from", "Alpha", "--to", "Mitte"},
         2,
         "cut short or corrupt"},
        {"no such file",
         nothing,
         {"missing.osm.pbf", "--from", "Alpha", "--to", "Mitte"},
         2,
         "no such file"},
        {"an extract without railway",
         [](const auto& f) {
             // A well-formed OSM XML file with one node and one road: it parses, but it holds no
             // railway.
             write_file(f / "roads.osm",
                        std::string("<osm version=\"0.6\"><node id=\"1\" lat=\"1\" lon=\"1\"/>"
                                    "<way id=\"2\"><nd ref=\"1\"/><tag k=\"highway\" "
                                    "v=\"road\"/></way></osm>\n"));
         },
         {"roads.osm", "--from", "Alpha", "--to", "Mitte"},
         2,
         "holds no railway track"},
        {"a time of day that is none",
         nothing,
         {fixture, "--from", "Alpha", "--to", "Mitte", "--depart", "25:00"},
         2,
         "--depart: \"25:00\" is no time of day"},
        {"no last station", nothing, {fixture, "--from", "Alpha"}, 2, "--to"},
    };
    // Each case gets its own empty folder, so one case's files cannot affect the next.
    for (const BadInput& c : cases) {
        SCOPED_TRACE(c.what);
        const TempFolder folder;
        c.make(folder.path());
        std::vector<std::string> args = {"import"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // "-o out" is added unless the case gives one, so the check after the run can look for
        // that folder.
        if (std::find(args.begin(), args.end(), "-o") == args.end()) {
            args.insert(args.end(), {"-o", "out"});
        }
        const ToolRun run = tool(folder.path(), args);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        // Nothing written means that not even the output folder was created.
        EXPECT_FALSE(std::filesystem::exists(folder.path() / "out"));
    }
    // A truncated .pbf, cut from the real extract.
    if (std::filesystem::exists(liechtenstein())) {
        const TempFolder folder;
        // The first 300000 bytes of the real extract. This case runs only when the extract is
        // present.
        copy_part(liechtenstein(), folder.path() / "cut.osm.pbf", 300000);
        const ToolRun run = tool(folder.path(), {"import", "cut.osm.pbf", "--from", "Nendeln",
                                                 "--to", "Schaanwald", "-o", "out"});
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("cut short or corrupt"), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(folder.path() / "out"));
    }
}

}  // namespace
}  // namespace railscen::testing
