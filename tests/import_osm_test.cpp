// The import's rooms on a small hand-made railway (tests/import/railway.osm): reading the
// extract, finding stations by name, the route between them, what lies along it, and the
// curves that hold a plan on a track.

#include <bzlib.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "import/import_scenario.h"
#include "import/track_fit.h"
#include "model/failure.h"
#include "model/file_io.h"
#include "osm/rail_extract.h"
#include "osm/rail_route.h"
#include "osm/station_names.h"

namespace railscen {
namespace {

// Built from RAILSCEN_SOURCE_DIR so the tests find the fixture whatever the working folder.
const std::filesystem::path kFixture =
    std::filesystem::path(RAILSCEN_SOURCE_DIR) / "tests" / "import" / "railway.osm";

const osm::RailExtract& fixture() {
    // A function-local static: the extract is parsed on the first call and the same object is
    // shared by every later call and test.
    static const osm::RailExtract extract = osm::read_rail_extract(kFixture);
    return extract;
}

const osm::RailWay& way(std::int64_t id) {
    for (const osm::RailWay& w : fixture().ways) {
        if (w.id == id) return w;
    }
    // Throwing makes an unknown id fail the test with its number instead of returning a reference
    // to nothing.
    throw std::runtime_error("no way " + std::to_string(id));
}

TEST(ImportExtract, ReadsTheRailWaysTheirTagsAndTheTaggedPoints) {
    const osm::RailExtract& e = fixture();
    EXPECT_EQ(e.ways.size(), 6u);  // the highway is no railway
    EXPECT_EQ(e.timestamp, "2020-01-02T03:04:05Z (its newest object)");
    EXPECT_TRUE(way(202).tunnel);
    EXPECT_FALSE(way(201).tunnel);
    EXPECT_TRUE(way(204).service);
    EXPECT_EQ(way(203).maxspeed_forward, 80);
    EXPECT_EQ(way(203).maxspeed_backward, 60);
    EXPECT_EQ(way(201).maxspeed_backward, 100);
    EXPECT_FALSE(way(206).maxspeed_forward.has_value());
    // The way cut by the border keeps its nodes; the one beyond it has no location.
    EXPECT_EQ(way(205).nodes.size(), 3u);
    EXPECT_TRUE(e.locations.contains(9));
    EXPECT_FALSE(e.locations.contains(999));
    EXPECT_FALSE(e.locations.contains(101));  // a station, not a track node
    std::size_t stations = 0;
    std::size_t signals = 0;
    for (const osm::RailPoint& p : e.points) {
        // Stations and halts are counted together.
        stations += p.kind == osm::PointKind::kStation || p.kind == osm::PointKind::kHalt;
        signals += p.kind == osm::PointKind::kMainSignal;
        if (p.kind == osm::PointKind::kMilestone) {
            EXPECT_DOUBLE_EQ(*p.kilometres, 11.2);
        }
    }
    EXPECT_EQ(stations, 8u);
    EXPECT_EQ(signals, 2u);
}

TEST(ImportExtract, ReadsTheSameRailwayCompressedWithBzip2) {
    const std::string plain = read_input_file(kFixture);
    // The buffer is the input size plus 1 % plus 600 bytes; size starts as that capacity and is
    // overwritten with the compressed length, which is what gets written.
    std::vector<char> packed(plain.size() + plain.size() / 100 + 600);
    auto size = static_cast<unsigned>(packed.size());
    ASSERT_EQ(BZ2_bzBuffToBuffCompress(packed.data(), &size, const_cast<char*>(plain.data()),
                                       static_cast<unsigned>(plain.size()), 9, 0, 0),
              BZ_OK);
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "railscen-import-test-railway.osm.bz2";
    // Only the compressed bytes are written; the file is removed before the comparisons, which
    // look only at counts.
    write_file(file, std::string_view(packed.data(), size));
    const osm::RailExtract e = osm::read_rail_extract(file);
    std::filesystem::remove(file);
    EXPECT_EQ(e.ways.size(), fixture().ways.size());
    EXPECT_EQ(e.locations.size(), fixture().locations.size());
    EXPECT_EQ(e.points.size(), fixture().points.size());
}

TEST(ImportExtract, ReadsTaggedSpeeds) {
    const struct {
        const char* text;
        std::optional<int> kmh;
    } cases[] = {{"90", 90},          {"90 km/h", 90},   {"50 mph", 80}, {"signals", std::nullopt},
                 {"0", std::nullopt}, {"", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(osm::parse_speed(c.text), c.kmh) << c.text;
}

TEST(ImportStations, FindsANameExactlyThenWithoutCaseOrAccentsOrByNodeId) {
    const struct {
        std::string wanted;
        std::int64_t id;
    } cases[] = {{"Alpha", 101},     {"alpha", 101},     {"ALPHA", 101}, {"Omega Süd", 106},
                 {"omega sud", 106}, {"OMEGA SÜD", 106}, {"n103", 103},  {"n102", 102}};
    for (const auto& c : cases) {
        EXPECT_EQ(osm::find_station(fixture(), c.wanted, "--from").id, c.id) << c.wanted;
    }
}

TEST(ImportStations, AnswersANameItCannotTakeWithTheChoices) {
    const struct {
        std::string wanted;
        std::vector<std::string> said;
    } cases[] = {
        {"Alpah", {"--from: no station or halt named \"Alpah\"", "nearest: \"Alpha\""}},
        {"Omega", {"nearest: \"Omega Süd\""}},
        {"Twin", {"2 stations are named \"Twin\"", "n102", "n103"}},
        {"n999", {"no station or halt in the extract is node n999"}},
    };
    // Each failure is a usage ToolFailure whose message contains the choices: the nearest name for
    // a misspelt or partial name, the node ids for a shared name.
    for (const auto& c : cases) {
        try {
            osm::find_station(fixture(), c.wanted, "--from");
            ADD_FAILURE() << c.wanted << " was found";
        } catch (const ToolFailure& e) {
            EXPECT_EQ(e.failure().kind, FailureKind::kUsage);
            for (const std::string& s : c.said)
                EXPECT_NE(e.failure().message.find(s), std::string::npos) << e.failure().message;
        }
    }
}

osm::Route route(const std::vector<std::string>& names) {
    std::vector<const osm::RailPoint*> stops;
    // Resolves each name to its station in order and routes through them; "--from" is only the
    // label used in failure messages.
    for (const std::string& n : names) stops.push_back(&osm::find_station(fixture(), n, "--from"));
    return osm::find_route(fixture(), stops);
}

bool passes(const osm::Route& r, std::int64_t node) {
    for (const osm::RouteNode& n : r.nodes) {
        if (n.id == node) return true;
    }
    return false;
}

TEST(ImportRoute, TakesTheMainTrackRoundItsBendRatherThanTheShorterSiding) {
    const osm::Route r = route({"Alpha", "Omega Süd"});
    // The fixture's degrees were made with round metres per degree: lengths within 0.3 %.
    EXPECT_NEAR(r.length(), 500 + 500 + 400 + 2 * std::hypot(600, 200) + 400, 10);
    EXPECT_TRUE(passes(r, 5));
    EXPECT_FALSE(passes(r, 8));
    EXPECT_EQ(r.nodes.front().id, 1);
    EXPECT_EQ(r.nodes.back().id, 7);
}

TEST(ImportRoute, GoesThroughAViaStationEvenOnASiding) {
    const osm::Route r = route({"Alpha", "Yard", "Omega Süd"});
    // Passing Yard forces the siding through node 8, about 3000 m, the shorter path the previous
    // test saw avoided.
    EXPECT_NEAR(r.length(), 3000, 10);
    EXPECT_TRUE(passes(r, 8));
    EXPECT_FALSE(passes(r, 5));
}

TEST(ImportRoute, RunsBackwardsTheOtherWay) {
    const osm::Route r = route({"Omega Süd", "Alpha"});
    EXPECT_NEAR(r.length(), route({"Alpha", "Omega Süd"}).length(), 0.1);
    // The reversed route has the same length and its last node is travelled against the way's
    // direction.
    EXPECT_FALSE(r.nodes.back().forward);
}

TEST(ImportRoute, SaysWhenNoTrackJoinsTwoStations) {
    try {
        route({"Alpha", "Island"});
        ADD_FAILURE() << "a route to a track of its own";
    } catch (const ToolFailure& e) {
        // Two stations with no joining track are an input failure, unlike the usage failures for
        // names that cannot be found.
        EXPECT_EQ(e.failure().kind, FailureKind::kInput);
        EXPECT_NE(e.failure().message.find("no track joins \"Alpha\" and \"Island\""),
                  std::string::npos);
    }
}

import::ImportedScenario imported(const std::string& from,
                                  const std::string& to){import::ImportRequest request;
// Only from and to are set; every other request field keeps its default.
request.from = from;
request.to = to;
return import::import_scenario(fixture(), request);
}  // namespace

TEST(ImportAlongTheRoute, BoardsTunnelsStationsAndSignalsForEachDirection) {
    // 2 x hypot(600, 200) is about 1265 m, so 400 + bend rounds to 1665 and 800 + bend to 2065.
    const double bend = 2 * std::hypot(600, 200);
    const struct {
        std::string from;
        std::string to;
        std::vector<import::SpeedBoard> boards;
        import::Stretch tunnel;
        std::vector<std::pair<std::string, std::int64_t>> stations;
        int signals_written;
        int signals_skipped;
    } cases[] = {
        {"Alpha",
         "Omega Süd",
         {{50, 100}, {1400, 80}},
         {1000, 1400},
         {{"Alpha", 0}, {"Mitte", 2050}, {"Omega Süd", 3050}},
         1,
         1},
        {"Omega Süd",
         "Alpha",
         {{50, 60}, {std::lround(400 + bend), 100}},
         {std::lround(400 + bend), std::lround(800 + bend)},
         {{"Omega Süd", 0}, {"Mitte", 1050}, {"Alpha", 3050}},
         0,
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from + " to " + c.to);
        const import::ImportedScenario s = imported(c.from, c.to);
        ASSERT_EQ(s.boards.size(), c.boards.size());
        for (std::size_t i = 0; i < c.boards.size(); ++i) {
            // Board, tunnel and signal positions come from the measured route, so they are
            // compared within 5 m; station positions must match exactly.
            EXPECT_NEAR(s.boards[i].position, c.boards[i].position, 5);
            EXPECT_EQ(s.boards[i].kmh, c.boards[i].kmh);
        }
        ASSERT_EQ(s.tunnels.size(), 1u);
        EXPECT_NEAR(s.tunnels[0].start, c.tunnel.start, 5);
        EXPECT_NEAR(s.tunnels[0].end, c.tunnel.end, 5);
        ASSERT_EQ(s.stations.size(), c.stations.size());
        for (std::size_t i = 0; i < c.stations.size(); ++i) {
            EXPECT_EQ(s.stations[i].name, c.stations[i].first);
            EXPECT_EQ(s.stations[i].position, c.stations[i].second);
        }
        EXPECT_EQ(s.signals_written, c.signals_written);
        EXPECT_EQ(s.signals_skipped, c.signals_skipped);
        // Twin lies 500 m from Alpha: too close for the format's station zones.
        ASSERT_EQ(s.warnings.size(), 1u);
        EXPECT_NE(s.warnings[0].find("\"Twin\""), std::string::npos);
    }
}

TEST(ImportAlongTheRoute, TheTextsNameTheExtractAndItsLicence) {
    const import::ImportedScenario s = imported("Alpha", "Omega Süd");
    for (const std::string& text : {s.line_text, s.train_text}) {
        // rfind at position 0 tests that both texts begin with this header naming the line, the
        // tool, the extract and its timestamp.
        EXPECT_EQ(text.rfind("- Line Alpha - Omega S\xFC"
                             "d made by railscen import from the "
                             "OpenStreetMap extract railway.osm of 2020-01-02T03:04:05Z",
                             0),
                  0u);
        EXPECT_NE(text.find("\xA9 OpenStreetMap contributors, ODbL 1.0"), std::string::npos);
    }
    ASSERT_EQ(s.tunnels.size(), 1u);
    EXPECT_NE(s.line_text.find("montagna,  " + std::to_string(s.tunnels[0].start) + ",  " +
                               std::to_string(s.tunnels[0].end) + ",  11"),
              std::string::npos);
    // The 11200 matches the milestone's 11.2 km read in the first test.
    EXPECT_NE(s.line_text.find("progressiva chilometrica uno,  1200,  11200,  0"),
              std::string::npos);
    EXPECT_NE(s.line_text.find("no heights"), std::string::npos);
    EXPECT_NE(s.train_text.find("Omega S\xFC"
                                "d"),
              std::string::npos);
}

TEST(ImportAlongTheRoute, TimesTheStationsFromTheDepartureOnPastMidnight) {
    import::ImportRequest request;
    request.from = "Alpha";
    request.to = "Omega Süd";
    // 23 * 3600 + 59 * 60 = 86340 seconds, one minute before midnight.
    request.depart = 23 * 3600 + 59 * 60;
    const import::ImportedScenario s = import::import_scenario(fixture(), request);
    ASSERT_EQ(s.stations.size(), 3u);
    EXPECT_EQ(s.stations[0].time, request.depart);
    // Times of day: each leg takes the run's time and 5 % more, the stop at its end included.
    const auto leg = [&](std::size_t i) {
        // Adding 86400 before the modulo keeps a leg that crosses midnight positive: a station at
        // 100 s gives (100 - 86340 + 86400) % 86400 = 160.
        return (s.stations[i].time - s.stations[i - 1].time + 86400) % 86400;
    };
    EXPECT_GT(leg(1), 60);
    EXPECT_LT(leg(1), 600);
    EXPECT_GT(leg(2), 30);
    EXPECT_LT(leg(2), 600);
    EXPECT_LT(s.stations[1].time, 3600);  // past midnight
    EXPECT_NE(s.train_text.find("23  59  0\r\n"), std::string::npos);
    // No hour field reads 24, so times past midnight are written as the next day's hours.
    EXPECT_EQ(s.train_text.find(",  24,"), std::string::npos);
    EXPECT_NE(s.timing.find("the example train"), std::string::npos);
}

TEST(ImportNames, WritesWindows1252AndTransliteratesWhatItCannotHold) {
    const struct {
        std::string utf8;
        std::string bytes;
        bool changed;
    } cases[] = {{"Schaan-Vaduz", "Schaan-Vaduz", false},
                 {"Zürich", "Z\xFCrich", false},
                 {"Łódź",
                  "L\xF3"
                  "dz",
                  true},
                 {"Saint-Jean, Gare", "Saint-Jean  Gare", false},
                 {"東京", "??", true}};
    // Characters the code page lacks are transliterated or replaced by one "?" each and set
    // changed; a comma becomes a blank without setting it.
    for (const auto& c : cases) {
        bool changed = false;
        EXPECT_EQ(import::name_1252(c.utf8, changed), c.bytes) << c.utf8;
        EXPECT_EQ(changed, c.changed) << c.utf8;
    }
}

// A track of straight stretches and arcs, one point a metre, leaving along +y.
std::vector<osm::Point> track(const std::vector<std::pair<double, double>>& pieces) {
    // Each metre turns the heading by 1 / radius radians before stepping, so an arc of L metres
    // turns L / radius radians, right for a positive radius; the result has one point more than
    // its metres, which is why the length below is t.size() - 1.
    std::vector<osm::Point> points = {{0, 0}};
    double heading = 0;  // from +y towards +x
    osm::Point at{0, 0};
    for (const auto& [metres, radius] : pieces) {
        for (int m = 0; m < static_cast<int>(metres); ++m) {
            if (radius != 0) heading += 1 / radius;
            at = {at.x + std::sin(heading), at.y + std::cos(heading)};
            points.push_back(at);
        }
    }
    return points;
}

TEST(ImportFit, HoldsThePlanOnTracksOfEveryShape) {
    const struct {
        const char* shape;
        std::vector<std::pair<double, double>> pieces;  // metres, radius (+ right, - left, 0)
        double max_metres;
    } cases[] = {
        {"straight", {{3000, 0}}, 1},
        {"a wide curve between straights", {{800, 0}, {1200, 1800}, {800, 0}}, 5},
        {"an S of class radii", {{500, 0}, {600, -500}, {300, 0}, {700, 1000}, {500, 0}}, 10},
        {"bends tighter than the tightest class",
         {{500, 0}, {120, 200}, {400, 0}, {150, -250}, {1000, 0}},
         35},
        {"a long gentle drift", {{7000, 12000}}, 5},
        // Every curved row of the plan is a little longer than a metre, and the step keeps that
        // length after it: over 40 km of curves the plan runs well ahead of the track's metres.
        {"40 km of alternating curves",
         [] {
             std::vector<std::pair<double, double>> pieces;
             for (int i = 0; i < 20; ++i) {
                 pieces.push_back({1000, 0});
                 pieces.push_back({1000, i % 2 == 0 ? 2500 : -700});
             }
             return pieces;
         }(),
         35},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        const std::vector<osm::Point> t = track(c.pieces);
        // The curves are fitted to the points, turned into a plan of the same length, and the plan
        // is measured against the track.
        const std::vector<import::CurveRecord> curves = import::fitted_curves(t);
        const auto length = static_cast<std::int32_t>(t.size() - 1);
        const import::PlanDistance d = import::plan_distance(import::plan_of(curves, length), t);
        EXPECT_LE(d.max_metres, c.max_metres) << d.worst_row;
        EXPECT_LE(d.mean_metres, 7);
        // What the turning rows add to the plan's length, which no fit can take back: each
        // curve lengthens every row after it by about k x angle / 2, some 1 % by the end of the
        // 40 km of curves.
        EXPECT_LE(d.ahead_metres, 0.015 * static_cast<double>(length));
        for (std::size_t i = 1; i < curves.size(); ++i) {
            // Each curve must start at or after the end of the one before it.
            EXPECT_GE(curves[i].start, curves[i - 1].start + curves[i - 1].length);  // no overlap
        }
    }
}

TEST(ImportFit, MeasuresTheTracksTightestRadius) {
    // A 250 m arc is measured within 5 m, and a straight track gives 0.
    EXPECT_NEAR(import::tightest_radius(track({{300, 0}, {400, 250}, {300, 0}})), 250, 5);
    EXPECT_EQ(import::tightest_radius(track({{300, 0}})), 0);
}

}  // namespace railscen
}  // namespace railscen
