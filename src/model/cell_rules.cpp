#include "model/cell_rules.h"

namespace railscen {
namespace {

bool is_drop_point(const TrackCell& cell) {
    return cell.kind == kCodeDrop || cell.kind == kCodeDropNoValue;
}

}  // namespace

std::int64_t object_metre(const TrackCell& cell, std::int64_t index) {
    return is_drop_point(cell) ? cell_index::code_row_metre(index) : cell_index::after_metre(index);
}

cell_index::PositionRange cell_positions(const TrackCell& cell, std::int64_t index) {
    return cell_index::positions_in(index, is_drop_point(cell) ? 0 : 1);
}

}  // namespace railscen
