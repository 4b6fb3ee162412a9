// railscen run: the fastest run of a train of a rolling-stock file through a scenario small
// enough to work out by hand. The train pulls 100 kN on 100 t with no rotating mass and no
// resistance and brakes with 1 m/s^2, both ways 1 m/s^2; the line is level and straight with
// 200 km/h boards, more than the train reaches between stops 2,000 m apart. Each leg is
// 1,000 m of pulling and 1,000 m of braking, sqrt(2 * 1000) s each: 89.44 s, 90 whole, at
// 44.72 m/s (161.00 km/h) halfway.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli_tool.h"
#include "model/file_io.h"
#include "model/file_names.h"
#include "timing/clock_rule.h"
#include "timing/scenario_run.h"
#include "timing/train_run.h"

namespace railscen {
namespace {

using testing::TempFolder;
using testing::tool;

const std::string kLine = testing::hand_worked_line();

const std::string kTrain = testing::train_text({
    "orologio,  16 0 0",
    testing::station_row(0, 8, 1, "16,0,0", "ORIGINE"),
    testing::station_row(2000, 12, 30, "16,2,0", "PRIMA"),
    testing::station_row(3000, 28, 0, "0,0,0", "PASSANTE"),
    testing::station_row(4000, 12, 0, "16,5,0", "ULTIMA"),
});

const std::string kStock = testing::hand_worked_stock();

struct Folder : testing::TrainFolder {
    explicit Folder(const std::string& stock = kStock) : TrainFolder(kLine, kTrain, stock) {}
    testing::ToolRun run(std::vector<std::string> args) const {
        args.insert(args.begin(), {"--rolling-stock", "stock.yaml"});
        return TrainFolder::run("run", args);
    }
};

// PRIMA is timed 2:00 after ORIGINE and ULTIMA 3:00 after PRIMA; PASSANTE (category 28) is
// passed.
TEST(CliRun, TableOfLegsWithRunningTimeScheduleAndMargin) {
    const testing::ToolRun run = Folder().run({});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
              "Fastest run of TEST (Test unit): 100 t, 50.0 m, 250 km/h, braking 1.00 m/s^2\n"
              "It reaches ULTIMA after 0:03:29.\n"
              "Between timed stations, from leaving one to leaving the next (a stop there "
              "included; at the last station, the arrival). Margin: the scheduled time less the "
              "run.\n"
              "\n"
              "From     To      Distance  Running  Scheduled  Margin\n"
              "ORIGINE  PRIMA   2,000 m   0:02:00  0:02:00    0:00:00\n"
              "PRIMA    ULTIMA  2,000 m   0:01:30  0:03:00    0:01:30\n");
}

TEST(CliRun, JsonGivesEveryLegInSeconds) {
    const testing::ToolRun run = Folder().run({"--format", "json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json doc = nlohmann::json::parse(run.out);
    EXPECT_EQ(doc["train"], "TEST");
    EXPECT_EQ(doc["total_time_s"], 208.9);  // two legs and the 30 s at PRIMA
    ASSERT_EQ(doc["legs"].size(), 2u);
    const nlohmann::json& first = doc["legs"][0];
    EXPECT_EQ(first["from"], "ORIGINE");
    EXPECT_EQ(first["to"], "PRIMA");
    EXPECT_EQ(first["distance_m"], 2000);
    EXPECT_EQ(first["running_time_s"], 119.4);  // the 30 s at PRIMA included
    EXPECT_EQ(first["scheduled_s"], 120);
    EXPECT_EQ(first["margin_s"], 0);
    EXPECT_EQ(doc["margin_against"], "run");
    EXPECT_EQ(doc["legs"][1]["margin_s"], 90);
}

TEST(CliRun, CsvSamplesTheRunAtTheStepAsked) {
    const testing::ToolRun run = Folder().run({"--format", "csv", "--step", "1000"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "position_m,speed_kmh,time_s\n"
              "0.0,0.00,0.00\n"
              "1000.0,161.00,44.72\n"
              "2000.0,0.00,89.44\n"
              "3000.0,161.00,164.16\n"
              "4000.0,0.00,208.89\n");
}

TEST(CliRun, ABrokenRollingStockFileIsNamedWithItsLine) {
    const testing::ToolRun run = Folder("schema: rolling_stock\n").run({});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err,
              "railscen: stock.yaml:1: `schema`: must be "
              "\"https://railtoolkit.org/schema/rolling-stock.json\"\n");
    const testing::ToolRun unknown = Folder().run({"--train", "NONE"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.err, "railscen: stock.yaml has no train \"NONE\"; its trains are \"TEST\"\n");
}

// On the stored scenario no real train beats timetable's bound, which ignores starting and
// stopping: every leg that both commands time takes the example EMU at least the bound, and
// at most four and a half minutes more (the stands at its end and at an untimed stop inside
// it included) on these legs of 5 to 24 km.
TEST(CliRun, TheStoredScenariosRunNeverBeatsTheTimetablesBound) {
    TempFolder folder;
    ASSERT_EQ(tool(folder.path(), {"sources", "."}).status, 0);
    const FileNames names = file_names(kScenarioLineName, kScenarioTrainName);
    const std::vector<std::string> texts = {names.line_description.string(),
                                            names.train_description.string()};
    const testing::ToolRun bound =
        tool(folder.path(), {"timetable", texts[0], texts[1], "--format", "json"});
    const testing::ToolRun run =
        tool(folder.path(), {"run", texts[0], texts[1], "--rolling-stock",
                             std::string(EXAMPLES_DIR) + "/regional-emu.yaml", "--format", "json"});
    ASSERT_EQ(bound.status, 0) << bound.err;
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json bounds = nlohmann::json::parse(bound.out)["legs"];
    const nlohmann::json legs = nlohmann::json::parse(run.out)["legs"];
    int compared = 0;
    for (const nlohmann::json& leg : legs) {
        for (const nlohmann::json& b : bounds) {
            if (b["from"] != leg["from"] || b["to"] != leg["to"]) continue;
            SCOPED_TRACE(leg["to"].get<std::string>());
            const double running = leg["running_time_s"];
            const int at_least = b["bound_seconds"];
            EXPECT_GE(running, at_least - 1);
            EXPECT_LE(running, at_least + 270);
            EXPECT_EQ(leg["scheduled_s"], b["scheduled_seconds"]);
            ++compared;
        }
    }
    EXPECT_EQ(compared, 7);
}

// One margin: for every leg of the stored scenario and of the hand-worked one, run, timetable
// and check with the same rolling stock give the same figure; check warns on exactly the legs
// whose margin is negative (but for those the bound already rules out).
TEST(CliRun, RunTimetableAndCheckGiveOneMarginForEveryLeg) {
    TempFolder stored;
    ASSERT_EQ(tool(stored.path(), {"sources", "."}).status, 0);
    const FileNames names = file_names(kScenarioLineName, kScenarioTrainName);
    const Folder hand_worked;
    struct Scenario {
        std::filesystem::path folder;
        std::string line;
        std::string train;
    };
    const Scenario cases[] = {
        {stored.path(), names.line_description.string(), names.train_description.string()},
        {hand_worked.folder.path(), "L_linea.txt", "L_T-.txt"},
    };
    for (const Scenario& c : cases) {
        for (const char* stock : {"regional-emu.yaml", "freight-train.yaml"}) {
            SCOPED_TRACE(c.line + " with " + stock);
            const std::vector<std::string> train = {"--rolling-stock",
                                                    std::string(EXAMPLES_DIR) + "/" + stock};
            auto with = [&](std::vector<std::string> args) {
                args.insert(args.end(), train.begin(), train.end());
                return tool(c.folder, args);
            };
            const testing::ToolRun run = with({"run", c.line, c.train, "--format", "json"});
            const testing::ToolRun table = with({"timetable", c.line, c.train, "--format", "json"});
            const testing::ToolRun check = with({"check", c.line, c.train, "--format", "json"});
            ASSERT_EQ(run.status, 0) << run.err;
            ASSERT_EQ(table.status, 0) << table.err;
            const nlohmann::json run_legs = nlohmann::json::parse(run.out)["legs"];
            const nlohmann::json table_legs = nlohmann::json::parse(table.out)["legs"];
            ASSERT_EQ(run_legs.size(), table_legs.size());
            std::size_t short_legs = 0;
            for (std::size_t i = 0; i < run_legs.size(); ++i) {
                EXPECT_EQ(run_legs[i]["to"], table_legs[i]["to"]);
                EXPECT_EQ(run_legs[i]["margin_s"], table_legs[i]["margin_seconds"]) << i;
                const nlohmann::json& m = table_legs[i]["margin_seconds"];
                const nlohmann::json& b = table_legs[i]["bound_margin_seconds"];
                if (m.is_number() && m.get<int>() < 0 && !(b.is_number() && b.get<int>() < 0)) {
                    ++short_legs;
                }
            }
            std::size_t warned = 0;
            const nlohmann::json checked = nlohmann::json::parse(check.out);
            for (const nlohmann::json& d : checked["diagnostics"]) {
                const std::string message = d["message"];
                warned += message.find("but the fastest run of") != std::string::npos ? 1 : 0;
            }
            EXPECT_EQ(warned, short_legs) << check.out;
        }
    }
}

// One margin for a leg: less the run where a train is given (none where the run does not
// reach the leg), less the bound otherwise.
TEST(LegMargins, AgainstTheRunWhenATrainIsGiven) {
    std::vector<analysis::TimedLeg> legs(3);
    legs[0].scheduled = 300;
    legs[0].bound = analysis::RunBound{200.2, std::nullopt};
    legs[1].scheduled = 120;
    legs[1].bound = analysis::RunBound{100, std::nullopt};
    legs[2].scheduled = 60;  // a station not beyond the one before: no bound

    const analysis::LegMargins bound = analysis::leg_margins(legs, nullptr);
    EXPECT_EQ(bound.basis, analysis::MarginBasis::kBound);
    EXPECT_EQ(bound.seconds, (std::vector<std::optional<std::int64_t>>{99, 20, std::nullopt}));

    analysis::TrainRun train;
    train.leg_seconds = {250.4, 140, 50};
    const analysis::LegMargins run = analysis::leg_margins(legs, &train);
    EXPECT_EQ(run.basis, analysis::MarginBasis::kRun);
    EXPECT_EQ(run.seconds, (std::vector<std::optional<std::int64_t>>{49, -20, 10}));

    train.leg_seconds = {std::nullopt};  // the run covers only the first leg, and not its ends
    EXPECT_EQ(analysis::leg_margins(legs, &train).seconds,
              (std::vector<std::optional<std::int64_t>>{std::nullopt, std::nullopt, std::nullopt}));
}

}  // namespace
}  // namespace railscen
