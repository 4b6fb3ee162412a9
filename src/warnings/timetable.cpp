// Timed stations the train cannot reach in time at the speed limits, or timed before the time
// they follow (the clock or the station timed before), by clock_rule's one rule.
#include "compile/scenario.h"
#include "model/units_text.h"
#include "timing/clock_rule.h"
#include "timing/run_times.h"
#include "warnings/warnings.h"

namespace railscen::analysis {
std::vector<Diagnostic> timetable_warnings(const Run& run) {
    std::vector<Diagnostic> warnings;
    for (const TimedLeg& leg : timed_legs(run)) {
        const std::optional<std::int64_t> margin = leg.margin();
        if (!margin || *margin >= 0) continue;
        const std::string after = leg.from_clock
                                      ? "after the clock starts at " + clock_text(leg.from_time)
                                      : "after \"" + leg.from_name + "\"";
        const std::string from = leg.from_clock ? " from the first station" : "";
        std::string message =
            "station \"" + leg.to_name + "\" is timed " + clock_text(leg.scheduled) + " " + after +
            ", but its " + std::to_string(leg.to_metres - leg.from_metres) + " m" + from +
            " at the speed limits take at least " + clock_text(whole_seconds(leg.bound->seconds));
        if (leg.bound->limiting) message += " (" + stretch_text(*leg.bound->limiting) + ")";
        warnings.push_back(warning("timetable", leg.to_time_at, message));
    }
    return warnings;
}

std::vector<Diagnostic> clock_warnings(const Run& run) {
    std::vector<Diagnostic> warnings;
    const Train train = scenario_of(run).train;
    // Each timed station against the time it follows (the clock's start for the first), by the
    // rule timetable's legs follow: what it cannot take forward is flagged here.
    std::optional<std::int64_t> before;
    std::optional<SourceLocation> before_at;
    const Station* before_station = nullptr;
    if (train.clock.source) {
        before = train.clock.start_seconds;
        before_at = train.clock.time_at;
    }
    for (const Station& station : train.stations) {
        if (!station.timed()) continue;
        if (before && !leg_seconds(*before, station.time_seconds)) {
            const bool from_clock = before_station == nullptr;
            Diagnostic d = warning(
                "timetable", *station.time_at,
                "station \"" + station.name + "\" is timed " + clock_text(station.time_seconds) +
                    (from_clock
                         ? ", before the clock starts at " + clock_text(*before)
                         : ", before \"" + before_station->name + "\" at " + clock_text(*before)));
            d.related.push_back({*before_at, from_clock ? "the clock starts here" : "timed here"});
            warnings.push_back(std::move(d));
        }
        before = station.time_seconds;
        before_at = station.time_at;
        before_station = &station;
    }
    return warnings;
}

}  // namespace railscen::analysis
