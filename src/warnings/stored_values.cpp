// Numbers the compiled files keep as other values: every numeric field is held against the form
// its record's table gives it (a byte, sixteen bits, a speed in fives, a digit packed beside
// another), and one that would come back otherwise is an error at that field. Gradients the
// form holds but no railway climbs are warned of.

#include <cstdlib>

#include "model/record_format.h"
#include "warnings/warnings.h"

namespace railscen::analysis {
namespace {

// Steeper than this, no line worked by adhesion is built; mountain lines and tramways reach it.
constexpr std::int64_t kSteepestGradient = 60;

std::string with_unit(std::int64_t value, std::string_view unit) {
    std::string text = std::to_string(value);
    if (unit == "per mille") return text + " per mille";
    if (!unit.empty()) text += " " + std::string(unit);
    return text;
}

// A signal's time is kept only for a head of type 2; another head keeps none, as written.
bool time_kept(const SourceRecord& r) {
    const std::optional<std::int64_t> type =
        written_number(r, field_index(RecordKind::kSignal, "sx"));
    return type && *type == 2;
}

}  // namespace

std::vector<Diagnostic> stored_value_errors(const Run& run) {
    std::vector<Diagnostic> found;
    for (const SourceRecord& r : run.records) {
        for (const RecordKind kind : r.kinds) {
            const RecordFormat* format = record_format(kind);
            if (format == nullptr) continue;
            for (std::size_t i = 0; i < format->fields.size() && i < r.fields.size(); ++i) {
                const FieldFormat& field = format->fields[i];
                const std::optional<std::int64_t> written = r.fields[i].number;
                if (field.storage == Storage::kAsRead || !written) continue;
                if (field.storage == Storage::kSignalTime && !time_kept(r)) continue;
                const std::optional<std::int64_t> kept = stored_value(field.storage, *written);
                const std::string rule(storage_rule(field.storage));
                // "gradient", "speed", but "adhesion value", "signal s1".
                const std::string what =
                    format->title.find(field.name) != std::string_view::npos
                        ? std::string(field.name)
                        : std::string(format->title) + " " + std::string(field.name);
                if (!kept) {
                    found.push_back(warning("value", r.field_location(i),
                                            what + " " + with_unit(*written, field.unit) +
                                                " cannot be kept as written: " + rule));
                } else if (*kept != *written) {
                    found.push_back(warning("value", r.field_location(i),
                                            what + " " + with_unit(*written, field.unit) +
                                                " is written as " + with_unit(*kept, field.unit) +
                                                ": " + rule));
                } else if (field.storage == Storage::kGradient &&
                           std::llabs(*written) > kSteepestGradient) {
                    found.push_back(warning("steep", r.field_location(i),
                                            "a gradient of " + with_unit(*written, field.unit) +
                                                " is steeper than adhesion railways are built (" +
                                                std::to_string(kSteepestGradient) +
                                                " per mille at most)"));
                }
            }
        }
    }
    return found;
}

}  // namespace railscen::analysis
