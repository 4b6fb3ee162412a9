// Times of day that are none: the clock or a station timed at hour 24 or later, or a minute or
// second past 59 (or below 0). The compile stores what it reads, so 99:99:99 would run as
// some other time; the record is named instead.

#include "timing/clock_rule.h"
#include "warnings/warnings.h"

namespace railscen::analysis {

std::vector<Diagnostic> clock_field_warnings(const Run& run) {
    std::vector<Diagnostic> warnings;
    for (const SourceRecord& r : run.records) {
        const std::optional<WrittenTimeProblem> wrong = written_time_problem(r);
        if (!wrong) continue;
        warnings.push_back(
            warning("clock-field", r.field_location(wrong->hour_field),
                    std::string(r.is(RecordKind::kClock) ? "the clock" : "the station's time") +
                        " is no time of day: " + wrong->problem));
    }
    return warnings;
}

}  // namespace railscen::analysis
