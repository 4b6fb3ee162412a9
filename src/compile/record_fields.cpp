/*
 * Reads numbers, times and names out of parsed records at the field positions the header declares,
 * so field counting lives in one place. field_value follows the loader, where an empty field
 * counts as 0, while written_number accepts only a number actually written. The time and station
 * accessors build on field_value. station_name_in_row rereads a raw row with the compiler's field
 * reader when no parsed record is at hand.
 */
#include "compile/record_fields.h"

#include "description_text/field_reader.h"

namespace railscen {

std::optional<std::int64_t> field_value(const SourceRecord& r, std::size_t i) {
    if (i >= r.fields.size()) return std::nullopt;
    if (r.fields[i].number) return r.fields[i].number;
    // An empty field reads as the loader's 0, but a field holding text that is not a number gives
    // nullopt.
    if (r.fields[i].text.empty()) return 0;
    return std::nullopt;
}

std::optional<std::int64_t> written_number(const SourceRecord& r, std::size_t i) {
    return i < r.fields.size() ? r.fields[i].number : std::nullopt;
}

std::optional<std::int64_t> time_of_day(const SourceRecord& r, std::size_t first) {
    const std::optional<std::int64_t> h = field_value(r, first);
    const std::optional<std::int64_t> m = field_value(r, first + 1);
    const std::optional<std::int64_t> s = field_value(r, first + 2);
    if (!h || !m || !s) return std::nullopt;
    // Example: fields 7, 30 and 15 give 7*3600 + 30*60 + 15 = 27015 seconds.
    return *h * 3600 + *m * 60 + *s;
}

const SourceRecord* clock_record(const std::vector<SourceRecord>& records) {
    const SourceRecord* clock = nullptr;
    for (const SourceRecord& r : records) {
        // The loop keeps overwriting, so the last qualifying clock record wins. A clock whose
        // first three fields are not all written numbers is skipped rather than read as zeros.
        if (!r.is(RecordKind::kClock) || r.fields.size() < 3) continue;
        if (r.fields[0].number && r.fields[1].number && r.fields[2].number) clock = &r;
    }
    return clock;
}

std::optional<std::int64_t> clock_start(const SourceRecord& clock) {
    return time_of_day(clock, clock_field::kHour);
}

std::optional<std::int64_t> station_time(const SourceRecord& station) {
    return time_of_day(station, station_field::kHour);
}

std::optional<std::int64_t> station_dwell(const SourceRecord& station) {
    return field_value(station, station_field::kDwell);
}

std::string station_name(const SourceRecord& station) {
    if (station.fields.size() <= station_field::kName) return {};
    return station.fields[station_field::kName].text;
}

std::string station_name_in_row(std::string_view row) {
    FieldReader reader(row);
    try {
        reader.read_text();  // the keyword
        // Reads past the sixteen numeric fields before the name. If any read fails with
        // ReadFailure, the name comes back empty.
        for (std::size_t i = 0; i < station_field::kName; ++i) reader.read_long();
        return reader.at_end() ? std::string() : reader.read_text();
    } catch (const ReadFailure&) {
        return {};
    }
}

}  // namespace railscen
