#pragma once

// What a cell of the grid stands for along the line, by the rules the compile placed it with,
// and its layers as the simulator reads them.

#include <cstdint>

#include "model/cell_index.h"
#include "model/track_cell.h"

namespace railscen {

// The train's speed limit in km/h (0: none) and the gradient in per mille.
inline int train_limit_kmh(const TrackCell& c) {
    return c.speed_limit * 5;
}
inline int gradient_per_mille(const TrackCell& c) {
    return static_cast<int>(c.gradient) - 100;
}

// The route metre an object in a cell stands for, by its kind's cell rule.
std::int64_t object_metre(const TrackCell& cell, std::int64_t index);

// The whole metres that put the object of a cell into cell `index`, by the same cell rule:
// drop points fall into the cell of their own 50 m, every other object one cell further on.
// A cell without an object stands for the metres an object placed there would have.
cell_index::PositionRange cell_positions(const TrackCell& cell, std::int64_t index);

// The whole metres whose profile row (gradient, train speed limit, adhesion) or mountain
// start begins its layer's value at cell `index`: round_even(p / 50) is that cell.
inline cell_index::PositionRange layer_positions(std::int64_t index) {
    return cell_index::positions_in(index, 0);
}

}  // namespace railscen
