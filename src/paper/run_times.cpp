/*
 * Fills the times a timetable sheet lacks from the fastest run of the train over the compiled
 * route. The route's anchors are the origin and each intermediate stop that has a timetable
 * departure. Each row in range takes the run's time from the last anchor before its place, added
 * to that anchor's departure. Times the timetable already gives stay as they are. sheet.run_times
 * records that the fill took place.
 */
#include "paper/run_times.h"

#include <cmath>

#include "timing/clock_rule.h"
#include "timing/scenario_run.h"

namespace railscen::paper {
namespace {

// Where the clock is set again: a stop's place, its timetable departure and the run's.
struct Anchor {
    std::int64_t metres = 0;
    std::int64_t departure = 0;  // seconds after midnight
    // The fastest run's own departure time at this stop, so run time minus it gives the seconds
    // since leaving the anchor.
    double run_departure = 0;    // seconds from the run's start
};

}  // namespace

void add_run_times(TimetableSheet& sheet, const Run& run, const dynamics::TrainDynamics& train) {
    const Scenario scenario = scenario_of(run);
    // With fewer than two run stops or no cells, nothing is run, and run_times stays false, so the
    // laid-out sheet keeps its no-run note.
    if (scenario.train.run_stops().size() < 2 || !run.cells) return;
    const analysis::ScenarioRun fastest_run = analysis::fastest_run(run, train);
    const std::vector<Station>& stops = fastest_run.stops;
    const dynamics::FastestRun& fastest = fastest_run.fastest;

    // The run starts at the first stop's time, or the clock's where it is untimed.
    std::vector<Anchor> anchors;
    anchors.push_back(
        {stops.front().metres,
         stops.front().departure_seconds().value_or(scenario.train.clock.start_seconds), 0});
    // Only intermediate stops are looked at, because the last stop has no onward departure;
    // fastest.stops holds stop i at index i - 1.
    for (std::size_t i = 1; i + 1 < stops.size(); ++i) {
        if (const std::optional<std::int64_t> leaves = stops[i].departure_seconds()) {
            anchors.push_back({stops[i].metres, *leaves, fastest.stops[i - 1].departure});
        }
    }
    // Picks the last anchor strictly before metres, or the origin when there is none. It then
    // floors the run's time since that anchor left. Example: the anchor departs at 36000, the run
    // left it at 300.0 s and reaches the row at 412.7 s, so time_after gets 36000 and 112.
    const auto at = [&](std::int64_t metres) {
        const Anchor* anchor = &anchors.front();
        for (const Anchor& a : anchors) {
            if (a.metres < metres) anchor = &a;
        }
        const double t = dynamics::run_at(fastest, static_cast<double>(metres)).time;
        return analysis::time_after(
            anchor->departure, static_cast<std::int64_t>(std::floor(t - anchor->run_departure)));
    };
    for (SheetRow& row : sheet.rows) {
        // Rows before the first stop or past the last are outside the run and keep whatever they
        // have.
        if (row.metres < stops.front().metres || row.metres > stops.back().metres) continue;
        switch (row.form) {
            case TimeForm::kDeparture:
                // The origin row gets the first anchor's time, which is the clock's start when the
                // origin is untimed.
                if (!row.departure) row.departure = anchors.front().departure;
                break;
            case TimeForm::kStop:
                if (!row.arrival) row.arrival = at(row.metres);
                // A stop without a timetable departure leaves its arrival plus its dwell.
                if (!row.departure) row.departure = analysis::time_after(*row.arrival, row.dwell);
                break;
            case TimeForm::kPassing:
            case TimeForm::kArrival:
                if (!row.arrival) row.arrival = at(row.metres);
                break;
        }
    }
    sheet.run_times = true;
}

}  // namespace railscen::paper
