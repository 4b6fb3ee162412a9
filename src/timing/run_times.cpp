// The shortest run between timed stations at the speed limits in force: what the timetable
// command prints and what check's [timetable] warnings are built on.

#include "timing/run_times.h"
#include "compile/scenario.h"
#include "timing/clock_rule.h"

#include <algorithm>
#include <cmath>

#include "model/cell_index.h"

namespace railscen::analysis {
RunBound fastest_run(const std::vector<SpeedStretch>& limits, std::int64_t from, std::int64_t to) {
    // The run's pieces, neighbours of one speed joined; a joined piece is said to be held by
    // what holds all of it, or else by everything that holds some of it.
    std::vector<SpeedStretch> pieces;
    std::vector<unsigned> held_by_some;
    for (const SpeedStretch& s : limits) {
        const std::int64_t a = std::max(from, s.from);
        const std::int64_t b = std::min(to, s.to);
        if (a >= b) continue;
        if (!pieces.empty() && pieces.back().kmh == s.kmh && pieces.back().to == a) {
            pieces.back().to = b;
            pieces.back().sources &= s.sources;
            held_by_some.back() |= s.sources;
        } else {
            pieces.push_back({a, b, s.kmh, s.sources});
            held_by_some.push_back(s.sources);
        }
    }
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i].sources == 0) pieces[i].sources = held_by_some[i];
    }
    RunBound bound;
    int fastest = 0;  // 0: some piece has no known limit
    bool unlimited = false;
    for (const SpeedStretch& p : pieces) {
        if (p.kmh == 0) unlimited = true;
        fastest = std::max(fastest, p.kmh);
    }
    double most_lost = -1;
    for (const SpeedStretch& p : pieces) {
        if (p.kmh == 0) continue;
        const auto metres = static_cast<double>(p.to - p.from);
        const double seconds = metres / (p.kmh / 3.6);
        bound.seconds += seconds;
        const double lost = unlimited ? seconds : seconds - metres / (fastest / 3.6);
        if (lost > most_lost + 1e-9) {
            most_lost = lost;
            bound.limiting = p;
        }
    }
    return bound;
}

std::int64_t whole_seconds(double seconds) {
    // Held within a century either way before the cast, which is undefined beyond the integer's
    // range; a run that long is refused before it is shown (dynamics::kCrawlKmh).
    constexpr double kMost = 100.0 * 365 * 24 * 3600;
    if (std::isnan(seconds)) return static_cast<std::int64_t>(kMost);
    return static_cast<std::int64_t>(std::ceil(std::clamp(seconds, -kMost, kMost) - 1e-6));
}

namespace {

// A time written as no time of day (99:99:99) begins and ends no leg: check names it as an
// error, and a leg to it would show a wrapped time.
bool written_as_time_of_day(const Run& run, const std::optional<RecordSource>& source) {
    return !source || source->record >= run.records.size() ||
           !written_time_problem(run.records[source->record]);
}

}  // namespace

std::vector<TimedLeg> timed_legs(const Run& run, LimitRule rule) {
    std::vector<TimedLeg> legs;
    if (!run.cells) return legs;
    const std::vector<SpeedStretch> limits = speed_limits(run, rule);

    const Train train = scenario_of(run).train;
    const Station* previous = nullptr;
    for (const Station& station : train.stations) {
        if (!station.timed() || !written_as_time_of_day(run, station.source)) continue;
        TimedLeg leg;
        leg.to_name = station.name;
        leg.to_time = station.time_seconds;
        leg.to_metres = station.metres;
        leg.to_time_at = *station.time_at;
        if (previous != nullptr) {
            leg.from_name = previous->name;
            leg.from_time = previous->time_seconds;
            leg.from_metres = previous->metres;
        } else if (train.clock.source && written_as_time_of_day(run, train.clock.source)) {
            leg.from_clock = true;
            leg.from_time = train.clock.start_seconds;
            leg.from_metres = train.stations.front().metres;
        }
        const bool first = previous == nullptr;
        previous = &station;
        if (first && (!leg.from_clock || leg.to_metres <= leg.from_metres)) {
            continue;  // nothing to run before the first timed station
        }
        // One rule for times past midnight; a leg it cannot take forward is flagged by check.
        const std::optional<std::int64_t> scheduled = leg_seconds(leg.from_time, leg.to_time);
        if (!scheduled) continue;
        leg.scheduled = *scheduled;
        if (leg.to_metres > leg.from_metres) {
            leg.bound = fastest_run(limits, leg.from_metres, leg.to_metres);
        }
        legs.push_back(std::move(leg));
    }
    return legs;
}

}  // namespace railscen::analysis
