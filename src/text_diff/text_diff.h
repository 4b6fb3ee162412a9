#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/run.h"

namespace railscen::analysis {

// One thing that changed between two versions of a scenario's texts, in the author's words:
// where (a position, or a stretch, or nowhere for a setting of the whole scenario), what it
// is, and how it changed.
struct TextChange {
    std::optional<std::int64_t> metres;
    std::optional<std::int64_t> end_metres;  // a stretch ends here
    std::string subject;                     // "speed board", "station \"Lares\"", "gradient"
    std::string what;                        // "added", "removed", "changed", "moved", ...
    std::string detail;                      // UTF-8

    // "2,750 m: speed board changed: left 100/100/105 -> 100/100/110 km/h"
    std::string line() const;
};

// What changed from a to b, read from the records each compile read; settings of the whole
// scenario first, then by metre.
std::vector<TextChange> text_changes(const Run& a, const Run& b);

}  // namespace railscen::analysis
