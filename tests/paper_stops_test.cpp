// Where the train stops, decided once: the driver's timetable sheet stops where the run of a
// real train over the scenario stops.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compile/memorizza_percorso.h"
#include "compile/scenario.h"
#include "description_text/scrivi_righe.h"
#include "model/line_list.h"
#include "paper/names.h"
#include "paper/timetable_sheet.h"
#include "stored_scenario/stored_scenario.h"
#include "support/test_support.h"

namespace railscen::paper {
namespace {

struct Stop {
    std::int64_t metres = 0;
    std::int64_t dwell = 0;
    bool operator==(const Stop&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Stop& s) {
    return os << s.metres << " m (" << s.dwell << " s)";
}

TEST(StoredScenarioStops, TheSheetStopsWhereTheRunStops) {
    railscen::Run run = make_run();
    MemorySource source(list_bytes(stored_line_description()),
                        list_bytes(stored_train_description()));
    compile_in_memory(run, 1, source);
    ASSERT_EQ(run.error_code, 0);

    const Scenario scenario = scenario_of(run);
    // The run's stops: the first station, each it stops at, the last (which has no dwell).
    std::vector<Stop> by_run;
    for (const Station& s : scenario.train.run_stops())
        by_run.push_back({s.metres, s.dwell_seconds});
    // The sheet's: its origin, its stops and its destination.
    std::vector<Stop> by_sheet;
    for (const SheetRow& row : timetable_sheet(scenario).rows) {
        if (row.form == TimeForm::kStop) by_sheet.push_back({row.metres, row.dwell});
        if (row.form == TimeForm::kDeparture || row.form == TimeForm::kArrival) {
            by_sheet.push_back({row.metres, 0});
        }
    }
    by_sheet.front().dwell = by_run.front().dwell;  // the origin's row shows a departure only

    EXPECT_EQ(by_sheet, by_run);
    // The stored scenario has stations the train passes, so the rule has something to decide.
    EXPECT_GT(scenario.train.stations.size(), by_run.size());
    EXPECT_GE(by_run.size(), 3u);
}

}  // namespace
}  // namespace railscen::paper
