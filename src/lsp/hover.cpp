/*
 * Describes in words what the compiled run made of the record on one line of the line or train
 * text, for the editor's hover. hover_text picks the run's records by file and keyword line and
 * sends each of their kinds to general_hover, object_hover or train_hover. Those read the record's
 * leading numbers, map metres to grid cells through cell_index, and check the grid with cell_at so
 * a hover names what a cell really holds. Slots, clocks and speed limits are read from the same
 * run, and the non-empty parts are joined by blank lines.
 */
#include "lsp/hover.h"

#include "compile/record_fields.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "description_text/keywords.h"
#include "loader/record_kinds.h"
#include "lsp/records.h"
#include "model/cell_index.h"
#include "model/text_encoding.h"
#include "model/track_cell.h"
#include "model/units_text.h"
#include "output/binary_decode.h"
#include "timing/speed_limits.h"

namespace railscen::lsp {
namespace {

const char* const kArrow = " \xe2\x86\x92 ";  // " → "

// Joins cell numbers as "120, 118"; an empty list gives an empty string, so callers test for
// emptiness before adding their lead-in words.
std::string cells_list(const std::vector<std::int64_t>& cells) {
    std::string out;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) out += ", ";
        out += std::to_string(cells[i]);
    }
    return out;
}

// Null both when the run has no grid and when the index lies outside it, so every caller tests the
// pointer before reading the cell.
const TrackCell* cell_at(const Run& run, std::int64_t i) {
    return run.cells && run.cells->contains(i) ? &(*run.cells)[i] : nullptr;
}

// kFree reads "free" with no article; any other kind is "a" followed by its name from
// cell_kind_name.
std::string kind_words(std::uint8_t kind) {
    if (kind == kFree) return "free";
    return "a " + std::string(cell_kind_name(kind));
}

// "cell 122" and, when the grid does not hold the expected object there, what it holds.
std::string object_cell(const Run& run, std::int64_t i, std::uint8_t expected) {
    std::string out = "cell " + std::to_string(i);
    const TrackCell* c = cell_at(run, i);
    if (c == nullptr) return out + " (outside the grid)";
    // A cell that exists but holds another kind is still named, so the hover shows the clash
    // instead of hiding the cell.
    if (c->kind != expected) out += " (holds " + kind_words(c->kind) + ", not this record)";
    return out;
}

// The cells of a signal's approach marks that hold them, nearest to the signal first.
std::vector<std::int64_t> signal_approach_cells(const Run& run, std::int64_t signal) {
    std::vector<std::int64_t> found;
    for (int b = 1; b <= 4; ++b) {
        const std::int64_t a = cell_index::signal_approach(signal, b);
        const TrackCell* c = cell_at(run, a);
        // Mark b counts only when the cell's approach value ends in the digit b (12 passes for b =
        // 2), so the list can have gaps or be empty.
        if (c != nullptr && c->approach % 10 == b) found.push_back(a);
    }
    return found;
}

// The numeric fields the loader read, up to count of them or to the first that is no number.
std::vector<std::int64_t> numbers(const SourceRecord& r, std::size_t count) {
    std::vector<std::int64_t> out;
    for (const RecordField& f : r.fields) {
        // Stops at the first text field even when later fields are numbers, so a caller asking for
        // 2 may get fewer; every hover below then returns empty.
        if (out.size() == count || !f.number) break;
        out.push_back(*f.number);
    }
    return out;
}

// A record's scenario slot among the records of its kind before it: stations up from 1, sign
// texts down from 80.
int slot_of(const Run& run, const SourceRecord& record, RecordKind kind) {
    // Records are matched by address, so record must be an element of run.records, and only
    // same-file records of the same kind above it are counted: the third station gets
    // kFirstStationSlot + 2, the third sign text kFirstSignSlot - 2.
    int before = 0;
    for (const SourceRecord& r : run.records) {
        if (&r == &record) break;
        if (r.file == record.file && r.is(kind)) ++before;
    }
    return kind == RecordKind::kStation ? kFirstStationSlot + before : kFirstSignSlot - before;
}

std::string metres(std::int64_t m) {
    return std::to_string(m) + " m";
}

// The limit in force at a metre by the one rule the route sheet and the timetable's bound
// use, on a line of its own; empty without a grid.
std::string limit_in_force(const Run& run, std::int64_t m) {
    // The limits are computed from the whole run; no stretch at m, or one of 0 km/h, adds nothing.
    // The leading blank line sets the limit off as its own paragraph after the record's line.
    if (!run.cells) return {};
    const std::vector<analysis::SpeedStretch> limits = analysis::speed_limits(run);
    const analysis::SpeedStretch* s = analysis::stretch_at(limits, m);
    if (s == nullptr || s->kmh == 0) return {};
    return "\n\nin force at " + metres(m) + ": " + analysis::stretch_text(*s) + " (" +
           analysis::limit_source_words(s->sources) + ")";
}

// A record with nothing more to tell than its fields: each by the format table's name, unit and
// range, with the value read from it.
std::string fields_hover(const RecordInfo& info, const SourceRecord& r) {
    const RecordFormat& format = format_of(info);
    std::string out = std::string(info.name) + ": " + std::string(format.about);
    // Walks the format table rather than the record, so every documented field is listed; a field
    // the record lacks shows its name and range with no value, and text values are converted from
    // Windows-1252 for the editor.
    for (std::size_t i = 0; i < format.fields.size(); ++i) {
        const FieldFormat& f = format.fields[i];
        out += "\n" + std::to_string(i + 1) + ". " + std::string(f.name);
        if (!f.unit.empty()) out += " (" + std::string(f.unit) + ")";
        if (i < r.fields.size()) {
            const RecordField& read = r.fields[i];
            out += " = " + (read.number ? std::to_string(*read.number)
                                        : "\"" + utf8_from_1252(read.text) + "\"");
        }
        out += ": " + std::string(f.range);
    }
    return out;
}

std::string signal_hover(const Run& run, const std::vector<std::int64_t>& n) {
    // Without a first number there is no position to place, and the empty result is dropped by
    // hover_text.
    if (n.empty()) return {};
    const std::int64_t c = cell_index::signal(n[0]);
    std::string out = "signal at " + metres(n[0]) + kArrow + object_cell(run, c, kSignal);
    const std::vector<std::int64_t> marks = signal_approach_cells(run, c);
    if (!marks.empty()) out += "; approach marks in cells " + cells_list(marks);
    // Heads and aspects are unpacked only from a cell that really holds a signal; otherwise
    // object_cell has already said what is there. param[3] is printed as the heads, ahead of the
    // three aspects.
    if (const TrackCell* cell = cell_at(run, c); cell != nullptr && cell->kind == kSignal) {
        const PackedParams p = packed_params(*cell);
        out += "; packed heads " + std::to_string(p.param[3]) + ", aspects " +
               std::to_string(p.param[0]) + ", " + std::to_string(p.param[1]) + ", " +
               std::to_string(p.param[2]);
        if (cell->signal_time != 0) out += ", time " + std::to_string(cell->signal_time);
    }
    return out;
}

std::string station_hover(const Run& run, const SourceRecord& r) {
    const int slot_number = slot_of(run, r, RecordKind::kStation);
    const std::vector<std::int64_t> n = numbers(r, 1);
    // Slot numbers of 0 or less, or at or past kSlotCount, fall outside run.slots and give no
    // hover.
    if (slot_number <= 0 || slot_number >= kSlotCount || n.empty()) return {};
    const ScenarioSlot& slot = run.slots[static_cast<std::size_t>(slot_number)];
    const std::string name = station_name(r);
    std::string out =
        "station \"" + utf8_from_1252(name) + "\" (slot " + std::to_string(slot_number) + ")";
    // The slot is this station's only when both its position and its name match the record; a
    // mismatch means the slot was never filled from this record.
    if (slot.position != n[0] || slot.text != name) {
        return out + ": not loaded (the compile stopped before it)";
    }
    out += ": zone " + std::to_string(slot.start) + " to " + metres(slot.finish);
    const std::int64_t stop = cell_index::station_stop(slot.finish);
    const TrackCell* stop_cell = cell_at(run, stop);
    // The stop cell is claimed only when it holds a station stop pointing back to this slot
    // number, so another station's stop is not reported as this one's.
    if (stop_cell != nullptr && stop_cell->kind == kStationStop &&
        stop_station_slot(*stop_cell) == slot_number) {
        out += kArrow + std::string("stop cell ") + std::to_string(stop);
        std::vector<std::int64_t> marks;
        for (int b = 1; b <= 4; ++b) {
            const std::int64_t a = cell_index::station_approach(slot.finish, b);
            const TrackCell* c = cell_at(run, a);
            // Station marks are matched by the exact value 80 + b, not by the last digit as signal
            // marks are.
            if (c != nullptr && c->approach == 80 + b) marks.push_back(a);
        }
        if (!marks.empty()) out += "; approach marks in cells " + cells_list(marks);
    } else {
        out += "; no stop cell (category " + std::to_string(slot.category) + ")";
    }
    if (slot.time != 0) out += "; timed " + clock_text(slot.time);
    return out;
}

// A step profile row at p: the value holds from the cell of p on.
std::string profile_hover(const Run& run, std::string_view what, const std::vector<std::int64_t>& n,
                          std::string_view unit, std::uint8_t TrackCell::*layer) {
    // layer points at the TrackCell member holding this profile (gradient, speed_limit or
    // adhesion), so one function serves all three rows; fewer than two numbers gives nothing.
    if (n.size() < 2) return {};
    const std::int64_t c = cell_index::profile_break(n[0]);
    std::string out = std::string(what) + " " + std::to_string(n[1]) + std::string(unit) +
                      " from " + metres(n[0]) + kArrow + "from cell " + std::to_string(c);
    if (const TrackCell* cell = cell_at(run, c)) {
        out += " (layer value " + std::to_string((*cell).*layer) + ")";
    } else {
        out += " (outside the grid)";
    }
    return out;
}

std::string object_hover(const Run& run, const SourceRecord& r, ObjectRecord o) {
    switch (o) {
        case ObjectRecord::kGradient:
            return profile_hover(run, "gradient", numbers(r, 2), " \xe2\x80\xb0",
                                 &TrackCell::gradient);
        case ObjectRecord::kCurve: {
            const auto n = numbers(r, 2);
            if (n.size() < 2) return {};
            // The curvature comes from the keyword's text, not the fields: the radius is the
            // rounded reciprocal of its magnitude and the sign gives the side, so -0.002 gives ",
            // left, radius 500 m". Without a curvature both are left out.
            const std::optional<double> k = curve_curvature(r.keyword.text);
            std::string out = "curve from " + metres(n[0]) + " to " + metres(n[0] + n[1]);
            if (k) {
                std::ostringstream radius;
                radius << std::lround(1.0 / std::fabs(*k));
                out +=
                    std::string(*k < 0 ? ", left" : ", right") + ", radius " + radius.str() + " m";
            }
            return out + kArrow + "cells " + std::to_string(cell_index::after(n[0])) + " to " +
                   std::to_string(cell_index::after(n[0] + n[1]));
        }
        case ObjectRecord::kMountain: {
            const auto n = numbers(r, 3);
            if (n.size() < 3) return {};
            return "mountain of kind " + std::to_string(n[2]) + " from " + metres(n[0]) + " to " +
                   metres(n[1]) + kArrow + "cells " +
                   std::to_string(cell_index::mountain_first(n[0])) + " to " +
                   std::to_string(cell_index::mountain_last(n[1])) +
                   (n[2] > 10 ? ", a spacer in every fourth" : "");
        }
        case ObjectRecord::kSpeedBoard: {
            const auto n = numbers(r, 1);
            if (n.empty()) return {};
            const std::int64_t c = cell_index::speed_board(n[0]);
            std::string out =
                "speed board at " + metres(n[0]) + kArrow + object_cell(run, c, kSpeedBoard);
            // As for signals, the packed parameters are read only from a cell that holds a speed
            // board.
            if (const TrackCell* cell = cell_at(run, c);
                cell != nullptr && cell->kind == kSpeedBoard) {
                const PackedParams p = packed_params(*cell);
                out += "; packed value " + std::to_string(p.param[0]) + " (first speeds), " +
                       std::to_string(p.param[1]) + " (second), " + std::to_string(p.param[2]) +
                       " (third); stripes " + std::to_string(p.param[3]);
            }
            return out + limit_in_force(run, n[0]);
        }
        case ObjectRecord::kSignBoard: {
            const auto n = numbers(r, 1);
            if (n.empty()) return {};
            const std::int64_t c = cell_index::sign_board(n[0]);
            // The text slot counts down from kFirstSignSlot by the sign boards above this one in
            // the same file.
            return "sign board at " + metres(n[0]) + kArrow + object_cell(run, c, kSignBoard) +
                   "; text in slot " + std::to_string(slot_of(run, r, RecordKind::kSignBoard));
        }
    }
    return {};
}

std::string general_hover(const Run& run, const SourceRecord& r, GeneralRecord g) {
    if (g == GeneralRecord::kLength) {
        const auto n = numbers(r, 1);
        if (n.empty()) return {};
        std::string out = "line length " + metres(n[0]);
        // The grid's extent is added only when the compile built a grid.
        if (run.cells) {
            out += kArrow + std::string("grid of cells 0 to ") +
                   std::to_string(run.cells->upper_bound()) + " (7000 m beyond the end)";
        }
        return out;
    }
    return fields_hover(info(g), r);
}

// The clock in force is the last one the compile read; an earlier one is overridden by it.
std::string clock_hover(const Run& run, const Clock& clock, const SourceRecord& r) {
    // The pointer difference gives r's index, so r must be an element of run.records.
    const auto index = static_cast<std::size_t>(&r - run.records.data());
    if (!clock.source || !clock_start(r)) return fields_hover(info(TrainRecord::kClock), r);
    // Only the record the compile took the clock from is shown as in force; any other clock record
    // names the line of the one that prevailed.
    if (clock.source->record != index) {
        return "clock overridden by the one on line " + std::to_string(clock.source->at.line);
    }
    return "clock at the start of the run: " + clock_text(clock.start_seconds) + kArrow +
           "scenario slot 86, words 3 to 5";
}

std::string train_hover(const Compiled& compiled, const SourceRecord& r, TrainRecord t) {
    const Run& run = *compiled.run;
    switch (t) {
        case TrainRecord::kSignal:
            return signal_hover(run, numbers(r, 1));
        case TrainRecord::kStation:
            return station_hover(run, r);
        case TrainRecord::kSpeedLimit: {
            const auto n = numbers(r, 2);
            if (n.size() < 2) return {};
            return profile_hover(run, "speed limit", n, " km/h", &TrackCell::speed_limit) +
                   limit_in_force(run, n[0]);
        }
        case TrainRecord::kAdhesion:
            return profile_hover(run, "adhesion", numbers(r, 2), "", &TrackCell::adhesion);
        case TrainRecord::kSlowdown: {
            const auto n = numbers(r, 3);
            if (n.size() < 3) return {};
            // Start, end and warning cells are each checked against the kind expected there; the
            // warning is told only when the start lies beyond 1500 m.
            return "slowdown to " + std::to_string(n[1]) + " km/h from " + metres(n[0]) + " over " +
                   metres(n[2]) + kArrow + "start " +
                   object_cell(run, cell_index::slowdown_start(n[0]), kSlowdownStart) + ", end " +
                   object_cell(run, cell_index::slowdown_end(n[0], n[2]), kSlowdownEnd) +
                   (n[0] > 1500
                        ? ", warning " +
                              object_cell(run, cell_index::slowdown_warning(n[0]), kSlowdownWarning)
                        : std::string()) +
                   limit_in_force(run, n[0]);
        }
        case TrainRecord::kClock:
            return clock_hover(run, compiled.scenario.train.clock, r);
        case TrainRecord::kCodeRow: {
            const auto n = numbers(r, 2);
            if (n.size() < 2) return {};
            const std::int64_t c = cell_index::code_row(n[0]);
            // A positive second number expects kCodeDrop and any other kCodeDropNoValue, so the
            // cell check follows the row's value.
            return "drop point at " + metres(n[0]) + kArrow +
                   object_cell(run, c, n[1] > 0 ? kCodeDrop : kCodeDropNoValue);
        }
        default:
            // Train records with nothing placed on the grid fall back to their field table.
            return fields_hover(info(t), r);
    }
}

}  // namespace

std::optional<std::string> hover_text(const Compiled& compiled, SourceFile file, int line) {
    const Run& run = *compiled.run;
    std::vector<std::string> parts;
    for (const SourceRecord& r : run.records) {
        // line is compared directly with keyword.line, so only a record whose keyword sits on that
        // line is described, not one merely continuing onto it.
        if (r.file != file || r.keyword.line != line) continue;
        // One record can carry several kinds, and each adds its own part.
        for (const RecordKind kind : r.kinds) {
            const auto k = static_cast<int>(kind);
            if (kind == RecordKind::kLength || kind == RecordKind::kProgressive ||
                kind == RecordKind::kBackground || kind == RecordKind::kSignalRepetition) {
                // The general records are told apart by their keyword's words.
                for (const GeneralRecord g : general_matches(r.keyword.text)) {
                    if (record_kind(g) == kind) parts.push_back(general_hover(run, r, g));
                }
            } else if (kind <= RecordKind::kSignBoard) {
                parts.push_back(object_hover(
                    run, r,
                    static_cast<ObjectRecord>(k - static_cast<int>(RecordKind::kGradient))));
            } else {
                parts.push_back(train_hover(
                    compiled, r,
                    static_cast<TrainRecord>(k - static_cast<int>(RecordKind::kBrakedMass))));
            }
        }
    }
    // Empty parts are dropped and the rest joined by blank lines; when every part is empty the
    // line has no hover.
    std::string out;
    for (const std::string& p : parts) {
        if (p.empty()) continue;
        if (!out.empty()) out += "\n\n";
        out += p;
    }
    if (out.empty()) return std::nullopt;
    return out;
}

}  // namespace railscen::lsp
