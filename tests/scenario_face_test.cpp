// The face of a compile: where the train stops, the stations a stretch lies between, the clock
// and the kilometre points, each decided once from what the compile stored.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compile/scenario.h"
#include "support/test_support.h"

namespace railscen {
namespace {

using testing::station_row;

// A line with one sign board, and a train: the origin at 1000 m, then each case's stations.
struct Face {
    Run run;
    Scenario scenario;
    Face(std::initializer_list<std::string_view> train_rows)
        : run(testing::load(
              testing::line_text(
                  {"[cartelli]", "cartello_indicatore,  300,  (   GALLERIA   )(  MONTE ALTO  )"},
                  "20000"),
              testing::train_text(train_rows))),
          scenario(scenario_of(run)) {}
};

struct StopCase {
    const char* name;
    int category;
    int dwell;
    bool stops;
};

TEST(ScenarioFace, AStationStopsWithADwellBelowThePassingCategories) {
    const StopCase cases[] = {
        {"a stop", 12, 30, true},
        {"no dwell", 12, 0, false},
        {"passing category 25", 25, 30, false},
        {"passing category 28", 28, 60, false},
        {"last stopping category", 24, 1, true},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Face f({"orologio,  8 0 0", station_row(1000, 8, 1, "8,0,0", "ORIGINE"),
                      station_row(3000, c.category, c.dwell, "0,0,0", "MEZZO"),
                      station_row(6000, 12, 30, "8,10,0", "ULTIMA")});
        ASSERT_EQ(f.run.error_code, 0);
        const std::vector<Station>& all = f.scenario.train.stations;
        ASSERT_EQ(all.size(), 3u);
        EXPECT_EQ(all[1].stops, c.stops);
        EXPECT_EQ(all[1].dwell_seconds, c.dwell);
        // The run stops at the first, the stopping ones and the last, whose stand ends it.
        std::vector<std::int64_t> stops;
        for (const Station& s : f.scenario.train.run_stops()) stops.push_back(s.metres);
        const std::vector<std::int64_t> expected = c.stops
                                                       ? std::vector<std::int64_t>{1000, 3000, 6000}
                                                       : std::vector<std::int64_t>{1000, 6000};
        EXPECT_EQ(stops, expected);
        EXPECT_EQ(f.scenario.train.run_stops().back().dwell_seconds, 0);
    }
}

TEST(ScenarioFace, StationsCarryTheirTimesAndWhereTheyAreWritten) {
    const Face f({"orologio,  7 58 30", station_row(1000, 8, 1, "8,0,0", "ORIGINE"),
                  station_row(3000, 12, 30, "8,3,0", "MEZZO"),
                  station_row(6000, 12, 30, "0,0,0", "ULTIMA")});
    const Train& t = f.scenario.train;
    EXPECT_EQ(t.clock.start_seconds, 7 * 3600 + 58 * 60 + 30);
    ASSERT_TRUE(t.clock.time_at);
    EXPECT_EQ(t.clock.time_at->line, 2);
    const Station& mezzo = t.stations[1];
    EXPECT_EQ(mezzo.name, "MEZZO");
    EXPECT_EQ(mezzo.slot, 2);
    EXPECT_EQ(mezzo.departure_seconds(), 8 * 3600 + 3 * 60);
    EXPECT_EQ(mezzo.arrival_seconds(), 8 * 3600 + 3 * 60 - 30);
    ASSERT_TRUE(mezzo.source && mezzo.time_at);
    EXPECT_EQ(mezzo.source->at, (SourceLocation{SourceFile::kTrain, 4, 1}));
    EXPECT_EQ(mezzo.time_at->line, 4);
    EXPECT_GT(mezzo.time_at->column, 1);
    EXPECT_FALSE(t.stations[2].timed());
    EXPECT_EQ(t.stations[2].arrival_seconds(), std::nullopt);
}

// A sign board's text is stored in a slot too, at no position: it is no station to name.
TEST(ScenarioFace, AStretchBeforeTheFirstStationLiesBetweenNone) {
    const Face f({station_row(1000, 8, 1, "8,0,0", "ORIGINE"),
                  station_row(6000, 12, 30, "8,10,0", "ULTIMA")});
    const Train::Around before = f.scenario.train.around(200, 400);
    EXPECT_EQ(before.before, nullptr);
    ASSERT_NE(before.after, nullptr);
    EXPECT_EQ(before.after->name, "ORIGINE");
    const Train::Around inside = f.scenario.train.around(2000, 2500);
    ASSERT_TRUE(inside.before && inside.after);
    EXPECT_EQ(inside.before->name + " - " + inside.after->name, "ORIGINE - ULTIMA");
    ASSERT_EQ(f.scenario.line.signs.size(), 1u);
    EXPECT_EQ(f.scenario.line.signs[0].metres, 300);
}

// The test line's progressives: "uno" (0, -2000) up to "due"'s origin, "due" (104250, 0 with
// its flag) from there.
TEST(ScenarioFace, KilometrePointsFollowTheProgressives) {
    const Face f({station_row(1000, 8, 1, "8,0,0", "ORIGINE"),
                  station_row(6000, 12, 30, "8,10,0", "ULTIMA")});
    EXPECT_EQ(f.scenario.line.kilometre_point(0), -2000);
    EXPECT_EQ(f.scenario.line.kilometre_point(5000), 3000);
    EXPECT_EQ(f.scenario.line.length_metres, 20000);
}

}  // namespace
}  // namespace railscen
