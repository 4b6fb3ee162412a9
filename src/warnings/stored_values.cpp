// Numbers the compiled files keep as other values: every numeric field is held against the form
// its record's table gives it (a byte, sixteen bits, a speed in fives, a digit packed beside
// another), and one that would come back otherwise is an error at that field. Gradients the
// form holds but no railway climbs are warned of.

#include <cstdlib>

#include "compile/record_fields.h"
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

// A value that cannot be kept where the record's position would be kept as it is, while the
// value looks like a position (a multiple of 50, beyond the position): the two fields swapped
// ("pendenza, 16, 12000").
std::string swapped_hint(const SourceRecord& r, const FieldFormat& field, std::int64_t written) {
    const std::optional<std::int64_t> written_position = written_number(r, 0);
    if (!written_position) return {};
    const std::int64_t position = *written_position;
    if (position < 0 || written <= position || written % 50 != 0) return {};
    if (stored_value(field.storage, position) != position) return {};
    return " (swapped with the position, " + std::to_string(position) + " m?)";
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
                const bool after_a_position = i > 0 && format->fields.front().unit == "m";
                const std::string swapped =
                    after_a_position ? swapped_hint(r, field, *written) : "";
                if (!kept) {
                    found.push_back(warning("value", r.field_location(i),
                                            what + " " + with_unit(*written, field.unit) +
                                                " cannot be kept as written: " + rule + swapped));
                } else if (*kept != *written) {
                    found.push_back(warning("value", r.field_location(i),
                                            what + " " + with_unit(*written, field.unit) +
                                                " is written as " + with_unit(*kept, field.unit) +
                                                ": " + rule + swapped));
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
