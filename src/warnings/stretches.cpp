/*
 * Finds mountains and curves that run past the grid or the plan, and gathers every check's
 * findings for a run. check_warnings runs the spelling check first and appends the other checks in
 * a fixed order, so findings come grouped by check rather than by position. wanted_warnings then
 * drops the plain warnings when warnings are silenced, and has_error tells whether any finding
 * left is an error.
 */
#include <algorithm>

#include "compile/record_fields.h"
#include "model/cell_index.h"
#include "warnings/warnings.h"

namespace railscen::analysis {

std::vector<Diagnostic> stretch_warnings(const Run& run) {
    std::vector<Diagnostic> warnings;
    if (!run.cells) return warnings;
    const std::int64_t last_cell = run.cells->upper_bound();
    // Curves are held against the plan only when the run asks for a plan and that plan exists.
    const bool with_curves = run.with_plan != 0 && run.plan.exists();
    for (const SourceRecord& r : run.records) {
        // The start and the end (or length) of a stretch: its first two numbers.
        const std::optional<std::int64_t> start = written_number(r, kPositionField);
        const std::optional<std::int64_t> end = written_number(r, kStretchEndField);
        if (!start || !end) continue;
        const std::int64_t first = *start;
        const std::int64_t second = *end;
        // A mountain warns when the cell of its end lies past the grid's last cell. The message
        // gives the grid's end as (last cell + 1) × 50 m, so a last cell of 399 reads 20000 m.
        if (r.is(RecordKind::kMountain) && cell_index::mountain_last(second) > last_cell) {
            warnings.push_back(warning("stretch", r.field_location(kStretchEndField),
                                       "mountain from " + std::to_string(first) + " m to " +
                                           std::to_string(second) +
                                           " m runs past the end of the grid at " +
                                           std::to_string((last_cell + 1) * 50) + " m"));
        }
        // For a curve the second number is a length, so its end is start plus length. A curve at
        // 12000 m that is 800 m long reaches 12800 m, and it warns if the plan's last row lies
        // before that.
        if (with_curves && r.is(RecordKind::kCurve) && first + second > run.plan.last_row()) {
            warnings.push_back(warning("stretch", r.field_location(kStretchEndField),
                                       "curve from " + std::to_string(first) + " m, " +
                                           std::to_string(second) +
                                           " m long, runs past the end of the plan at " +
                                           std::to_string(run.plan.last_row()) + " m"));
        }
    }
    return warnings;
}

std::vector<Diagnostic> check_warnings(const Run& run) {
    std::vector<Diagnostic> found = spelling_warnings(run);
    // The braced list builds every check's vector before any of them is appended. auto takes a
    // copy of each, because the elements of an initializer_list are const.
    for (auto more :
         {stretch_warnings(run), timetable_warnings(run), clock_warnings(run), order_warnings(run),
          extra_field_warnings(run), continuation_warnings(run), text_warnings(run),
          train_text_warnings(run), mountain_end_warnings(run), curve_overlap_warnings(run),
          speed_ceiling_warnings(run), run_out_warnings(run), cut_off_warnings(run),
          clock_field_warnings(run), stored_value_errors(run), simulator_reading_warnings(run)}) {
        found.insert(found.end(), more.begin(), more.end());
    }
    return found;
}

}  // namespace railscen::analysis

namespace railscen::analysis {

std::vector<Diagnostic> wanted_warnings(const Run& run, bool no_warnings) {
    std::vector<Diagnostic> found = check_warnings(run);
    // Silencing removes only kWarning findings, so error kinds such as value, shared-cell and
    // clock-field still reach has_error.
    if (no_warnings)
        std::erase_if(found, [](const Diagnostic& d) { return d.severity == Severity::kWarning; });
    return found;
}

// True when any finding is an error; an empty list gives false.
bool has_error(const std::vector<Diagnostic>& findings) {
    return std::any_of(findings.begin(), findings.end(),
                       [](const Diagnostic& d) { return d.severity == Severity::kError; });
}

}  // namespace railscen::analysis
