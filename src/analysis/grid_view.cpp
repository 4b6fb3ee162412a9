#include "analysis/grid_view.h"

#include "analysis/scene.h"
#include "compile/record_fields.h"
#include "model/cell_index.h"

namespace railscen::analysis {

GridView grid_view(const Run& run) {
    static const std::vector<TrackCell> kNoCells;
    return {run.cells ? run.cells->all() : kNoCells, run.records, run.placed_by};
}

GridView grid_view(const Scene& scene) {
    return {scene.cells, scene.records, scene.placed_by};
}

const SourceRecord* placing_record(const GridView& grid, std::int64_t index) {
    const auto it = grid.placed_by.find(index);
    if (it == grid.placed_by.end() || it->second >= grid.records.size()) return nullptr;
    return &grid.records[it->second];
}

std::int64_t placed_metre(const GridView& grid, std::int64_t index) {
    const TrackCell& cell = grid.cells[static_cast<std::size_t>(index)];
    const std::int64_t by_cell = object_metre(cell, index);
    const bool at_record = cell.kind == kSignal || cell.kind == kSpeedBoard ||
                           cell.kind == kSignBoard || cell.kind == kSlowdownStart ||
                           cell.kind == kCodeDrop || cell.kind == kCodeDropNoValue;
    if (!at_record) return by_cell;
    const SourceRecord* r = placing_record(grid, index);
    if (r == nullptr) return by_cell;
    return written_number(*r, kPositionField).value_or(by_cell);
}

std::int64_t slowdown_end_metre(const GridView& grid, std::int64_t index) {
    const std::int64_t from = placed_metre(grid, index);
    if (const SourceRecord* r = placing_record(grid, index)) {
        const std::optional<std::int64_t> length = written_number(*r, slowdown_field::kLength);
        if (length && *length > 0) return from + *length;
        return from;
    }
    const auto count = static_cast<std::int64_t>(grid.cells.size());
    for (std::int64_t e = index + 1; e < count; ++e) {
        const TrackCell& c = grid.cells[static_cast<std::size_t>(e)];
        if (c.kind == kSlowdownEnd) return object_metre(c, e);
        if (c.kind == kSlowdownStart) break;
    }
    return from;
}

}  // namespace railscen::analysis
