// Hostile rolling-stock files and run options, as run and timetable meet them: each is refused
// plainly, naming the file and line, the field or the budget, or answered correctly; and each
// answer comes fast, whatever the file asks for.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "cli_tool.h"
#include "timing/train_run.h"

namespace railscen {
namespace {

// The hand-worked unit (tests/support) with one of its lines replaced: the line that starts with
// `key:` becomes `line`. Its lines: 10 mass, 11 speed_limit, 12 a_braking, 14 tractive_effort.
std::string stock_with(const std::string& key, const std::string& line) {
    // The four-space indent picks the key's line inside the vehicle. The replacement runs up to,
    // and keeps, that line's newline, so the line numbers after it stay the same.
    std::string stock = testing::hand_worked_stock();
    const std::size_t at = stock.find("    " + key + ":");
    // An absent key is appended as a new last line.
    if (at == std::string::npos) return stock + line + "\n";
    return stock.substr(0, at) + line + stock.substr(stock.find('\n', at));
}

// The vehicles as nested aliases, each level ten of the one below: ten billion nodes.
std::string alias_bomb() {
    // `a0` holds 10 nodes and each level holds ten aliases of the one below, so `a9` alone expands
    // to 10^10 nodes while its text stays a few hundred bytes.
    std::string stock = testing::hand_worked_stock() + "  - &a0 [1, 1, 1, 1, 1, 1, 1, 1, 1, 1]\n";
    for (int level = 1; level < 10; ++level) {
        const std::string below = "*a" + std::to_string(level - 1);
        stock += "  - &a" + std::to_string(level) + " [";
        for (int i = 0; i < 10; ++i) stock += (i == 0 ? "" : ", ") + below;
        stock += "]\n";
    }
    return stock;
}

// A file padded past 1 MiB with keys a reader would pass over.
std::string padded_stock() {
    std::string stock = testing::hand_worked_stock();
    // Appends YAML comment lines until the text passes 1 << 20 = 1048576 bytes, so the size limit
    // is met by bytes a parser would skip.
    for (int i = 0; stock.size() <= (std::size_t{1} << 20); ++i) {
        stock += "# ignored_" + std::to_string(i) + ": 0\n";
    }
    return stock;
}

// Vehicles as a flat list of numbers, or a list nested deep: within 1 MiB, each costs the
// reader's nodes far more memory and time than its text.
std::string flat_list() {
    std::string list = "[1";
    // About 600 KB of text, under 1 MiB, yet 300,001 numbers, which is past the 200000-node limit.
    for (int i = 0; i < 300'000; ++i) list += ",1";
    return testing::hand_worked_stock() + "  - " + list + "]\n";
}

std::string deep_list() {
    return testing::hand_worked_stock() + "  - " + std::string(100'000, '[') +
           std::string(100'000, ']') + "\n";
}

std::string million_pairs() {
    std::string pairs = "    tractive_effort: [";
    // Each pair is about 14 bytes, so a million of them pass 1 MiB. This case meets the same byte
    // limit as `padded_stock`.
    for (int i = 0; i < 1'000'000; ++i) pairs += "[" + std::to_string(i % 600) + ", 100000], ";
    return stock_with("tractive_effort", pairs + "[600, 0]]");
}

std::string train_text() {
    return testing::train_text({
        "orologio,  16 0 0",
        testing::station_row(0, 8, 1, "16,0,0", "ORIGINE"),
        testing::station_row(2000, 12, 30, "16,2,0", "PRIMA"),
        testing::station_row(4000, 12, 0, "16,5,0", "ULTIMA"),
    });
}

class HostileStock : public ::testing::Test {
  protected:
    void SetUp() override {
        // Every case runs `run` or `timetable` with a stock file, so a build without train
        // dynamics skips them all.
        if (!analysis::has_train_dynamics()) GTEST_SKIP() << "this build has no train dynamics";
    }
};

TEST_F(HostileStock, IsRefusedNamingWhereOrAnsweredAndFast) {
    struct Case {
        const char* what;
        std::function<std::string()> stock;
        std::string command;
        std::vector<std::string> args;
        int status;
        std::string says;  // in the error when status is not 0, else in the output
    };
    const Case cases[] = {
        {"a NaN in the tractive effort",
         [] {
             return stock_with("tractive_effort",
                               "    tractive_effort: [[0, 100000], [.nan, 100000], "
                               "[250, 100000]]");
         },
         "run",
         {},
         2,
         "railscen: stock.yaml:14: `tractive_effort`: must be a finite number\n"},
        {"an enormous mass",
         [] { return stock_with("mass", "    mass: 1e300"); },
         "timetable",
         {},
         2,
         "railscen: stock.yaml:10: `mass`: 1e+300 is above the 1 to 2000 t of a real vehicle\n"},
        {"an enormous tractive effort",
         [] {
             return stock_with("tractive_effort",
                               "    tractive_effort: [[0, 1e30], [100, 1e30], [250, 1e30]]");
         },
         "timetable",
         {},
         2,
         "railscen: stock.yaml:14: `tractive_effort`: the force 1e+30 is above the 1000 to "
         "2000000 N of a real vehicle\n"},
        {"aliases that expand to ten billion nodes",
         alias_bomb,
         "run",
         {},
         2,
         "railscen: stock.yaml: more than 200000 YAML nodes, its aliases followed: the most a "
         "rolling-stock file may hold\n"},
        {"a flat list of 300,000 numbers",
         flat_list,
         "run",
         {},
         2,
         "railscen: stock.yaml: more than 200000 YAML nodes, its aliases followed: the most a "
         "rolling-stock file may hold\n"},
        {"a list nested 100,000 deep",
         deep_list,
         "run",
         {},
         2,
         "railscen: stock.yaml:15: lists and mappings nested deeper than 64\n"},
        {"more than 1 MiB of keys passed over",
         padded_stock,
         "run",
         {},
         2,
         "more than the 1048576 it can hold\n"},
        {"a million tractive-effort pairs",
         million_pairs,
         "run",
         {},
         2,
         "more than the 1048576 it can hold\n"},
        {"a top speed of 1 km/h",
         [] { return stock_with("speed_limit", "    speed_limit: 1"); },
         "run",
         {},
         2,
         "railscen: stock.yaml:11: `speed_limit`: 1 is below the 50 to 600 km/h of a real "
         "vehicle\n"},
        {"a braking of 0.0001",
         [] { return stock_with("a_braking", "    a_braking: 0.0001"); },
         "run",
         {},
         2,
         "railscen: stock.yaml:12: `a_braking`: 0.0001 is above the -3 to -0.05 m/s^2 of a real "
         "vehicle\n"},
        {"a step of 1e-300 m",
         testing::hand_worked_stock,
         "run",
         {"--step", "1e-300"},
         2,
         "--step"},
        {"escapes in the train's name",
         [] {
             std::string stock = testing::hand_worked_stock();
             const std::string plain = "name: Test unit";
             // YAML's `\e` and `\a` escapes put raw ESC and BEL bytes into the name. The expected
             // output shows them as `\x1b` and `\x07`.
             return stock.replace(stock.find(plain), plain.size(),
                                  "name: \"\\e]0;owned\\a\\e[2J\"");
         },
         "run",
         {},
         0,
         "Fastest run of TEST (\\x1b]0;owned\\x07\\x1b[2J)"},
        {"escapes in the train's name, timetable",
         [] {
             std::string stock = testing::hand_worked_stock();
             const std::string plain = "name: Test unit";
             return stock.replace(stock.find(plain), plain.size(), "name: \"\\e[2J\"");
         },
         "timetable",
         {},
         0,
         "the fastest run of TEST (\\x1b[2J)"},
        {"escapes in a train asked for",
         testing::hand_worked_stock,
         "run",
         {"--train", "\x1b[2J"},
         2,
         "railscen: stock.yaml has no train \"\\x1b[2J\"; its trains are \"TEST\"\n"},
        {"a train that cannot start",
         [] {
             // By the crawl case's ratio of 1.0194 to 999.7 N, a base resistance of 2 gives about
             // 1961 N, against 1000 N of effort at every speed.
             return stock_with("tractive_effort",
                               "    base_resistance: 2\n"
                               "    tractive_effort: [[0, 1000], [100, 1000], [250, 1000]]");
         },
         "run",
         {},
         1,
         "the train cannot start at 0 m"},
        // 999.7 N of resistance against 1000 N: 3 um/s^2, days for the first 2,000 m.
        {"a train that crawls",
         [] {
             return stock_with("tractive_effort",
                               "    base_resistance: 1.0194\n"
                               "    tractive_effort: [[0, 1000], [100, 1000], [250, 1000]]");
         },
         "run",
         {},
         1,
         "the train crawls: at "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The third argument is written as stock.yaml beside the line and train texts.
        const testing::TrainFolder folder(testing::hand_worked_line(), train_text(), c.stock());
        std::vector<std::string> args = {"--rolling-stock", "stock.yaml"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // A steady clock, so a change to the wall clock cannot skew the five-second bound.
        const auto start = std::chrono::steady_clock::now();
        const testing::ToolRun run = folder.run(c.command, args);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(run.status, c.status) << run.err;
        // A successful case's text is looked for in standard output, a failed case's in standard
        // error. Only the first 400 characters are shown, since a failure may echo a huge file.
        const std::string& said = c.status == 0 ? run.out : run.err;
        EXPECT_NE(said.find(c.says), std::string::npos) << said.substr(0, 400);
        // No raw ESC byte reaches either stream, whether it comes from the stock file or the
        // command line.
        EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
        EXPECT_EQ(run.err.find('\x1b'), std::string::npos);
        EXPECT_LT(seconds, 5) << "took " << seconds << " s";
    }
}

}  // namespace
}  // namespace railscen
