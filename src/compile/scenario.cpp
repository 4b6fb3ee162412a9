// The face of a compiled run: the stations as the slots store them, the other objects as their
// records give them, each with the place it was written.

#include "compile/scenario.h"

#include <algorithm>
#include <cmath>

#include "compile/record_fields.h"
#include "description_text/keywords.h"
#include "output/binary_decode.h"

namespace railscen {
namespace {

// The records of a kind, with their index, that give at least `fields` fields, the first of
// them a number: the objects the loader placed by a position.
template <typename Visit>
void each_record(const Run& run, RecordKind kind, std::size_t fields, Visit visit) {
    // Each match carries its index as well as its location, so a front end can point back at the
    // exact record. Records with too few fields or a non-numeric position are skipped silently,
    // which is why the visitors may dereference field_value(r, 0).
    for (std::size_t i = 0; i < run.records.size(); ++i) {
        const SourceRecord& r = run.records[i];
        if (r.is(kind) && r.fields.size() >= fields && field_value(r, 0)) {
            visit(r, RecordSource{r.location(), i});
        }
    }
}

int value_or_zero(const SourceRecord& r, std::size_t field) {
    // A missing or non-numeric field becomes 0 instead of dropping the record.
    return static_cast<int>(field_value(r, field).value_or(0));
}

std::vector<Station> stations_of(const Run& run) {
    std::vector<std::size_t> records;
    for (std::size_t i = 0; i < run.records.size(); ++i) {
        if (run.records[i].is(RecordKind::kStation)) records.push_back(i);
    }
    // The slots hold as many as there are slots below the sign texts.
    records.resize(std::min<std::size_t>(records.size(), kFirstSignSlot - kFirstStationSlot));
    // The i-th station record pairs with slot kFirstStationSlot + i. The figures come from that
    // stored slot, which is what the simulator reads, while source and time_at point at the
    // written record.
    std::vector<Station> out;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const int slot = kFirstStationSlot + static_cast<int>(i);
        const ScenarioSlot& s = run.slots[static_cast<std::size_t>(slot)];
        const SourceRecord& r = run.records[records[i]];
        Station station;
        station.name = s.text;
        station.metres = s.position;
        station.category = s.category;
        station.time_seconds = s.time;
        station.dwell_seconds = station_dwell_seconds(s);
        station.stops = stops_at(station.dwell_seconds, station.category);
        station.slot = slot;
        station.source = RecordSource{r.location(), records[i]};
        station.time_at = r.field_location(station_field::kHour);
        out.push_back(std::move(station));
    }
    return out;
}

Line line_of(const Run& run) {
    Line line;
    line.name = run.line_name;
    // The route length is the finish value of the route slot.
    line.length_metres = run.slots[kRouteSlot].finish;
    line.grid = run.cells ? &*run.cells : nullptr;
    line.plan = run.plan.rows() > 0 ? &run.plan : nullptr;
    // The three progressive slots are read in this fixed order, which is the order
    // Line::kilometre_point tries them in.
    for (const int i : {kProgressiveTre, kProgressiveDue, kProgressiveUno}) {
        const ScenarioSlot& d = run.slots[static_cast<std::size_t>(i)];
        // The flag adds 100 to the stored value.
        line.progressives.push_back({d.start, d.finish - (d.position == 1 ? 100 : 0)});
    }
    each_record(run, RecordKind::kCurve, 2, [&](const SourceRecord& r, RecordSource at) {
        const std::optional<std::int64_t> length = field_value(r, 1);
        // A curve whose length field is not a number is left out entirely.
        if (!length) return;
        // The curvature comes from the curve keyword. The radius is its inverse magnitude and its
        // sign gives the side: k = -0.002 gives a 500 m curve to the left. A curvature of 0, or
        // none at all, gives radius 0.
        const double k = curve_curvature(r.keyword.text).value_or(0);
        line.curves.push_back(
            {*field_value(r, 0), *length, k == 0 ? 0 : 1 / std::abs(k), k < 0, at});
    });
    each_record(run, RecordKind::kGradient, 2, [&](const SourceRecord& r, RecordSource at) {
        line.gradients.push_back({*field_value(r, 0), value_or_zero(r, 1), at});
    });
    each_record(run, RecordKind::kMountain, 3, [&](const SourceRecord& r, RecordSource at) {
        // Field 1 is the stretch end, and a missing end reads as 0.
        line.mountains.push_back(
            {*field_value(r, 0), field_value(r, 1).value_or(0), value_or_zero(r, 2), at});
    });
    each_record(run, RecordKind::kSpeedBoard, 9, [&](const SourceRecord& r, RecordSource at) {
        SpeedBoard board;
        board.metres = *field_value(r, board_field::kPosition);
        // Ranks A, B and C sit in three consecutive fields on each side, starting at that side's
        // speeds field.
        for (std::size_t rank = 0; rank < 3; ++rank) {
            board.left_kmh[rank] = value_or_zero(r, board_field::kLeftSpeeds + rank);
            board.right_kmh[rank] = value_or_zero(r, board_field::kRightSpeeds + rank);
        }
        board.source = at;
        line.boards.push_back(board);
    });
    each_record(run, RecordKind::kSignBoard, 2, [&](const SourceRecord& r, RecordSource at) {
        // Field 1 is taken as written text, not a number. each_record has already checked that at
        // least two fields exist.
        line.signs.push_back({*field_value(r, 0), r.fields[1].text, at});
    });
    return line;
}

Train train_of(const Run& run) {
    Train train;
    train.name = run.train_name;
    train.stations = stations_of(run);
    each_record(run, RecordKind::kSignal, 1, [&](const SourceRecord& r, RecordSource at) {
        train.signals.push_back({*field_value(r, 0), at});
    });
    each_record(run, RecordKind::kSlowdown, 3, [&](const SourceRecord& r, RecordSource at) {
        train.slowdowns.push_back({*field_value(r, slowdown_field::kPosition),
                                   field_value(r, slowdown_field::kLength).value_or(0),
                                   value_or_zero(r, slowdown_field::kSpeed), at});
    });
    each_record(run, RecordKind::kSpeedLimit, 2, [&](const SourceRecord& r, RecordSource at) {
        train.limits.push_back({*field_value(r, 0), value_or_zero(r, 1), at});
    });
    // Each braked-mass record overwrites the one before, so the last one wins.
    each_record(run, RecordKind::kBrakedMass, 1, [&](const SourceRecord& r, RecordSource) {
        train.braked_percentage = field_value(r, 0);
    });
    // The start time comes from the stored slots. The clock record only supplies where it was
    // written, and its index is found by pointer difference into run.records.
    train.clock.start_seconds = clock_start_seconds(run.slots);
    if (const SourceRecord* clock = clock_record(run.records)) {
        train.clock.source =
            RecordSource{clock->location(), static_cast<std::size_t>(clock - run.records.data())};
        train.clock.time_at = clock->field_location(clock_field::kHour);
    }
    return train;
}

}  // namespace

std::int64_t Line::kilometre_point(std::int64_t metres) const {
    for (const Progressive& p : progressives) {
        // Returns on the first progressive in vector order whose origin is at or before the
        // position, not the nearest one. With {origin 5000, value 12000} first, metre 6000 gives
        // 12000 + 1000 = 13000.
        if (p.origin_metres <= metres) return p.value_metres + (metres - p.origin_metres);
    }
    return metres;
}

int SpeedBoard::highest_kmh() const {
    int highest = 0;
    for (int rank = 0; rank < 3; ++rank)
        highest = std::max({highest, left_kmh[rank], right_kmh[rank]});
    return highest;
}

std::vector<Station> Train::run_stops() const {
    std::vector<Station> stops;
    for (std::size_t i = 0; i < stations.size(); ++i) {
        const Station& s = stations[i];
        const bool last = i + 1 == stations.size();
        // Intermediate stations are kept only where the train stops. The first and last are always
        // considered.
        if (i > 0 && !last && !s.stops) continue;
        // A station not beyond the last kept one is dropped, so the result strictly increases in
        // metres. This can drop the last station too.
        if (!stops.empty() && s.metres <= stops.back().metres) continue;
        stops.push_back(s);
    }
    if (!stops.empty()) stops.back().dwell_seconds = 0;
    return stops;
}

Train::Around Train::around(std::int64_t from_metres, std::int64_t to_metres) const {
    Around around;
    for (const Station& s : stations) {
        // On equal metres the first station found is kept. A station exactly at both ends of a
        // zero-length stretch can be both before and after.
        if (s.metres <= from_metres &&
            (around.before == nullptr || s.metres > around.before->metres)) {
            around.before = &s;
        }
        if (s.metres >= to_metres && (around.after == nullptr || s.metres < around.after->metres)) {
            around.after = &s;
        }
    }
    return around;
}

Scenario scenario_of(const Run& run) {
    return {line_of(run), train_of(run), &run.diagnostics};
}

bool stops_at(std::int64_t dwell_seconds, int category) {
    constexpr int kFirstPassingCategory = 25;
    // A zero dwell never stops, and category 25 or above never stops whatever the dwell.
    return dwell_seconds > 0 && category < kFirstPassingCategory;
}

}  // namespace railscen
