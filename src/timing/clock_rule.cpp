/*
 * Checks written times of day and does the midnight arithmetic for timetable legs, all in seconds
 * after midnight. written_time_problem finds the hour, minute and second of a clock or station
 * record by field index and passes them to clock_fields_problem. time_after wraps a sum into one
 * day, and leg_seconds reads a leg back across midnight.
 */
#include "timing/clock_rule.h"

#include "model/record_format.h"

namespace railscen::analysis {

std::string clock_fields_problem(std::int64_t hour, std::int64_t minute, std::int64_t second) {
    std::string out;
    // Adds one phrase for each field outside 0..last, joined by "; ", so several bad fields are
    // all named.
    auto name = [&](const char* what, std::int64_t value, std::int64_t last) {
        if (value >= 0 && value <= last) return;
        if (!out.empty()) out += "; ";
        out += std::string(what) + " " + std::to_string(value) +
               (value < 0 ? " is negative" : " is past " + std::to_string(last));
    };
    name("hour", hour, 23);
    name("minute", minute, 59);
    name("second", second, 59);
    return out;
}

std::optional<WrittenTimeProblem> written_time_problem(const SourceRecord& r) {
    const bool clock = r.is(RecordKind::kClock);
    if (!clock && !r.is(RecordKind::kStation)) return std::nullopt;
    const std::size_t first =
        clock ? field_index(RecordKind::kClock, "hour") : field_index(RecordKind::kStation, "hour");
    // A record too short to hold all three fields, or with any field not a number, counts as
    // writing no readable time.
    if (r.fields.size() < first + 3) return std::nullopt;
    const RecordField& h = r.fields[first];
    const RecordField& m = r.fields[first + 1];
    const RecordField& s = r.fields[first + 2];
    if (!h.number || !m.number || !s.number) return std::nullopt;
    // A station with no time (all three 0) is untimed, and fits the rule anyway.
    std::string problem = clock_fields_problem(*h.number, *m.number, *s.number);
    if (problem.empty()) return std::nullopt;
    return WrittenTimeProblem{first, std::move(problem)};
}

std::int64_t time_after(std::int64_t from, std::int64_t seconds) {
    constexpr std::int64_t kDay = 24 * 3600;
    // The second modulo brings a negative sum into the day: from 100 back 200 s gives -100 % 86400
    // = -100, then 86300.
    return ((from + seconds) % kDay + kDay) % kDay;
}

std::optional<std::int64_t> leg_seconds(std::int64_t from, std::int64_t to) {
    constexpr std::int64_t kDay = 24 * 3600;
    if (to >= from) return to - from;
    const std::int64_t past_midnight = to - from + kDay;
    // Example: 23:50 (85800) to 00:00:01 (1) gives 1 - 85800 + 86400 = 601, under 43200, so it is
    // kept. 08:00 to 07:50 gives 85800 and is refused.
    if (past_midnight < kDay / 2) return past_midnight;
    return std::nullopt;
}

}  // namespace railscen::analysis
