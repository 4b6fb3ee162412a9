#pragma once

// The scenario as every front end reads it: one value the compile hands over, with named,
// typed records of the line and the train, each pointing at the record it came from. Metres
// along the route, speeds in km/h, times in seconds (of the day, or of a stand), gradients in
// per mille. Station figures are those the compile stored for the simulator, so that what a
// front end shows is what the simulator will read.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/diagnostic.h"
#include "model/run.h"
#include "model/source_record.h"

namespace railscen {

// Where a record of the face came from: its place in the texts and its index in the run's
// records. A scene read back from compiled files has an empty face, so no source.
struct RecordSource {
    SourceLocation at;
    std::size_t record = 0;
};

struct Station {
    std::string name;  // Windows-1252, as stored
    std::int64_t metres = 0;
    int category = 0;
    // The timed call, a time of day: when the train leaves a station it stops at, passes one
    // it runs through, or reaches the last; 0 where the station is untimed.
    std::int64_t time_seconds = 0;
    std::int64_t dwell_seconds = 0;  // the stand, 0 where the train passes
    bool stops = false;              // a dwell and a stop cell: the simulator stops the train
    int slot = 0;                    // the scenario slot the station is stored in
    std::optional<RecordSource> source;
    std::optional<SourceLocation> time_at;  // the hour field of the timed call

    bool timed() const { return time_seconds != 0; }
    // Along the way: the train arrives a stand before it leaves a stop, and passes a station
    // it runs through at its time. (The first station's time is a departure, the last's an
    // arrival.)
    std::optional<std::int64_t> departure_seconds() const {
        return timed() ? std::optional(time_seconds) : std::nullopt;
    }
    std::optional<std::int64_t> arrival_seconds() const {
        return timed() ? std::optional(time_seconds - (stops ? dwell_seconds : 0)) : std::nullopt;
    }
};

struct SpeedBoard {
    std::int64_t metres = 0;
    int left_kmh[3] = {0, 0, 0};  // ranks A, B, C; 0: no speed on that side
    int right_kmh[3] = {0, 0, 0};
    std::optional<RecordSource> source;

    // What the board shows: the highest of its speeds, of any rank on either side.
    int highest_kmh() const;
};

struct Slowdown {
    std::int64_t metres = 0;
    std::int64_t length_metres = 0;
    int kmh = 0;
    std::optional<RecordSource> source;
};

// A row of the train's own limit: from its metre on.
struct TrainLimit {
    std::int64_t metres = 0;
    int kmh = 0;
    std::optional<RecordSource> source;
};

struct SignBoard {
    std::int64_t metres = 0;
    std::string text;  // Windows-1252, as written
    std::optional<RecordSource> source;
};

struct Signal {
    std::int64_t metres = 0;
    std::optional<RecordSource> source;
};

struct Curve {
    std::int64_t metres = 0;
    std::int64_t length_metres = 0;
    double radius_metres = 0;  // 0: straight
    bool left = false;
    std::optional<RecordSource> source;
};

struct Gradient {
    std::int64_t metres = 0;  // from here to the next row
    int per_mille = 0;
    std::optional<RecordSource> source;
};

struct Mountain {
    std::int64_t from_metres = 0;
    std::int64_t to_metres = 0;
    int kind = 0;
    std::optional<RecordSource> source;
};

struct Clock {
    std::int64_t start_seconds = 0;  // time of day at the start of the run
    std::optional<RecordSource> source;
    std::optional<SourceLocation> time_at;  // its hour field
};

// A kilometric progressive: from its origin on, the kilometre points count from its value.
struct Progressive {
    std::int64_t origin_metres = 0;
    std::int64_t value_metres = 0;
};

struct Line {
    std::string name;                       // Windows-1252
    std::int64_t length_metres = 0;         // the route, without the run-out beyond it
    std::vector<Progressive> progressives;  // in the order the compile keeps them (slots 81-83)
    const Cells* grid = nullptr;  // the cells the simulator reads; nullptr when none was built
    const Plan* plan = nullptr;   // the plan; nullptr when none was built
    std::vector<Curve> curves;
    std::vector<Gradient> gradients;
    std::vector<Mountain> mountains;
    std::vector<SpeedBoard> boards;
    std::vector<SignBoard> signs;

    // The kilometre point of a route position: from the first progressive whose origin lies
    // at or before it; the position itself where none does.
    std::int64_t kilometre_point(std::int64_t metres) const;
};

struct Train {
    std::string name;               // Windows-1252
    std::vector<Station> stations;  // in the order written, as many as the slots hold
    std::vector<Signal> signals;
    std::vector<Slowdown> slowdowns;
    std::vector<TrainLimit> limits;
    std::optional<std::int64_t> braked_percentage;
    Clock clock;

    // The stations a run stops at: the first, every later one the train stops at, and the
    // last; each beyond the one before. The last one's stand does not count: it ends the run.
    std::vector<Station> run_stops() const;

    // The stations a stretch of line lies between: the last at or before its start and the
    // first at or after its end; nullptr where there is none.
    struct Around {
        const Station* before = nullptr;
        const Station* after = nullptr;
    };
    Around around(std::int64_t from_metres, std::int64_t to_metres) const;
};

// The face of one compile. It points into the run for the grid and the plan: the run must
// outlive it.
struct Scenario {
    Line line;
    Train train;
    const std::vector<Diagnostic>* problems = nullptr;
};

// The face of a compiled run, built once after the compile.
Scenario scenario_of(const Run& run);

// A station the train stops at: a dwell, and a category below the passing ones (25 and above
// get no stop cell, so the simulator runs through).
bool stops_at(std::int64_t dwell_seconds, int category);

}  // namespace railscen
