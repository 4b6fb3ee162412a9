// Where the simulator reads a scenario otherwise than its author most likely meant: an object
// whose cell a station's stop takes over, a stand at a station the train passes, a speed board
// with nothing on the side the train reads.

#include "compile/record_fields.h"
#include "model/cell_index.h"
#include "model/scenario_slot.h"
#include "output/binary_decode.h"
#include "warnings/warnings.h"

namespace railscen::analysis {
namespace {

// Categories from this value up write no stop: category 24 still stops and 25 passes.
constexpr int kFirstPassingCategory = 25;

// The cell a record's object is written into; nullopt for a record that places none there.
std::optional<std::int64_t> object_cell(const SourceRecord& r, std::int64_t position) {
    if (r.is(RecordKind::kSpeedBoard)) return cell_index::speed_board(position);
    if (r.is(RecordKind::kSignBoard)) return cell_index::sign_board(position);
    if (r.is(RecordKind::kSignal)) return cell_index::signal(position);
    if (r.is(RecordKind::kCodeRow)) return cell_index::code_row(position);
    if (r.is(RecordKind::kSlowdown)) return cell_index::slowdown_start(position);
    return std::nullopt;
}

// Warns of each object whose cell holds a station's stop, since the stop is written over it.
void lost_objects(const Run& run, std::vector<Diagnostic>& found) {
    // The check compares each object against the compiled cells. It runs only when cells exist and
    // the compile ended with error code 0.
    if (!run.cells || run.error_code != 0) return;
    const Cells& cells = *run.cells;
    for (const SourceRecord& r : run.records) {
        const std::optional<std::int64_t> position = written_number(r, kPositionField);
        if (!position) continue;
        const std::optional<std::int64_t> cell = object_cell(r, *position);
        // An object is reported only when its cell lies within the grid and holds a station stop.
        // A cell outside the grid, or holding anything else, is skipped.
        if (!cell || !cells.contains(*cell) || cells[*cell].kind != kStationStop) continue;
        const auto slot = static_cast<std::size_t>(stop_station_slot(cells[*cell]));
        std::string station = "a station";
        // A slot number below the station slots, or past the run's slots, falls back to the plain
        // words "a station" rather than indexing run.slots.
        if (slot >= kFirstStationSlot && slot < run.slots.size()) {
            station = "station " + std::to_string(slot) + " (" + run.slots[slot].text + ")";
        }
        found.push_back(warning("shared-cell", r.field_location(kPositionField),
                                "this object's cell, cell " + std::to_string(*cell) +
                                    ", holds the stop of " + station +
                                    ", which is written over it: the object is lost"));
    }
}

// A stand only counts at a station whose category makes the train pass. Category 30 with a dwell
// of 60 s warns, while category 24 or a dwell of 0 does not. A record missing either number is
// skipped.
void passing_stands(const Run& run, std::vector<Diagnostic>& found) {
    for (const SourceRecord& r : run.records) {
        if (!r.is(RecordKind::kStation)) continue;
        const std::optional<std::int64_t> category = written_number(r, station_field::kCategory);
        const std::optional<std::int64_t> dwell = written_number(r, station_field::kDwell);
        if (!category || !dwell || *category < kFirstPassingCategory || *dwell <= 0) continue;
        found.push_back(warning("passing-stop", r.field_location(station_field::kDwell),
                                "a stand of " + std::to_string(*dwell) +
                                    " s at a station of category " + std::to_string(*category) +
                                    ", which the train passes (categories from " +
                                    std::to_string(kFirstPassingCategory) + " write no stop)"));
    }
}

void right_only_boards(const Run& run, std::vector<Diagnostic>& found) {
    for (const SourceRecord& r : run.records) {
        if (!r.is(RecordKind::kSpeedBoard)) continue;
        bool left = false;
        bool right = false;
        // Reads the three left and three right speed fields by offset from the first of each. A
        // missing or non-numeric field counts as 0.
        for (std::size_t rank = 0; rank < 3; ++rank) {
            left = left || field_value(r, board_field::kLeftSpeeds + rank).value_or(0) > 0;
            right = right || field_value(r, board_field::kRightSpeeds + rank).value_or(0) > 0;
        }
        // Warns only when every left speed is empty or 0 and at least one right speed is above 0.
        // A board with no speeds on either side is not reported.
        if (left || !right) continue;
        found.push_back(warning("one-sided", r.field_location(board_field::kLeftSpeeds),
                                "this board gives speeds for the right side only; the train "
                                "runs on the left track and reads the left side, so it limits "
                                "nothing"));
    }
}

}  // namespace

// The findings come back grouped by check: lost objects first, then passing stands, then
// right-only boards.
std::vector<Diagnostic> simulator_reading_warnings(const Run& run) {
    std::vector<Diagnostic> found;
    lost_objects(run, found);
    passing_stands(run, found);
    right_only_boards(run, found);
    return found;
}

}  // namespace railscen::analysis
