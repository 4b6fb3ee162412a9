// A mountain or tunnel whose end is not after its start: the encoder writes no cell for it, so
// the simulator shows no mountain or tunnel there, and nothing else says so.

#include "compile/record_fields.h"
#include "warnings/warnings.h"

namespace railscen::analysis {

std::vector<Diagnostic> mountain_end_warnings(const Run& run) {
    std::vector<Diagnostic> warnings;
    for (const SourceRecord& r : run.records) {
        if (!r.is(RecordKind::kMountain)) continue;
        const std::optional<std::int64_t> start = written_number(r, kPositionField);
        const std::optional<std::int64_t> end = written_number(r, kStretchEndField);
        if (!start || !end || *end > *start) continue;
        warnings.push_back(warning(
            "mountain", r.field_location(kStretchEndField),
            "the mountain ends at " + std::to_string(*end) + " m, not after its start at " +
                std::to_string(*start) +
                " m: the stretch gets no cell, so the simulator shows no mountain or tunnel "
                "here (the end is the second field)"));
    }
    return warnings;
}

}  // namespace railscen::analysis
