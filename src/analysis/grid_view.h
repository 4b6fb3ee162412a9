#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "model/cell_index.h"
#include "model/cell_rules.h"
#include "model/run.h"
#include "model/source_record.h"
#include "model/track_cell.h"

namespace railscen::analysis {

struct Scene;

// A compiled grid as the analyses read it: its cells and, when it was compiled here, the
// records that placed its objects. Both a compile run and a scene loaded from files give one.
struct GridView {
    const std::vector<TrackCell>& cells;
    const std::vector<SourceRecord>& records;
    const std::unordered_map<std::int64_t, std::size_t>& placed_by;
};

GridView grid_view(const Run& run);
GridView grid_view(const Scene& scene);

// The record that placed the object in cell `index`, when the grid was compiled here.
const SourceRecord* placing_record(const GridView& grid, std::int64_t index);

// Where the object in cell `index` stands: the position its record gives, for the objects
// placed where their record says (signals, boards, slowdown starts, drop points); by its cell
// otherwise.
std::int64_t placed_metre(const GridView& grid, std::int64_t index);

// Where the slowdown starting in cell `index` ends: its record's length, or, without the
// record, the metre of the end cell that follows it; its start when neither is found.
std::int64_t slowdown_end_metre(const GridView& grid, std::int64_t index);

}  // namespace railscen::analysis
