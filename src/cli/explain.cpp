// railscen explain N: what a code means, what raises it and how to mend it. railscen explain
// RECORD: a record of the description texts, field by field, from the format table.

#include <CLI/CLI.hpp>
#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "model/cell_index.h"
#include "model/diagnostic.h"
#include "model/edit_distance.h"
#include "model/error_codes.h"
#include "model/record_format.h"
#include "model/rolling_stock_keys.h"
#include "warnings/kinds.h"

namespace railscen::cli {
namespace {

// Writes a range as "first to last", e.g. {100, 149} as "100 to 149".
std::string metres(cell_index::PositionRange r) {
    return std::to_string(r.first) + " to " + std::to_string(r.last);
}

// The positions that put each kind of object into cell 1, by the rule that kind's writer uses.
std::string positions_in_cell_one() {
    using cell_index::positions_in;
    // Joins the ranges for kinds -2 to -5 as "A, B, C or D": nothing before the first, " or "
    // before the fourth, ", " otherwise.
    std::string approach;
    for (int b = 1; b <= 4; ++b) {
        approach += (b == 1 ? "" : b == 4 ? " or " : ", ") + metres(positions_in(1, -1 - b));
    }
    // A slowdown's warning cell lies 1200 m before its start, its four marker cells below the
    // cell of (start - 1200) / 50.
    const cell_index::PositionRange warning = positions_in(1, 1);
    // One range from the first position of cell 1 to the last of cell 4, both by the kind-0 rule.
    const cell_index::PositionRange markers{positions_in(1, 0).first, positions_in(4, 0).last};
    // The slowdown ranges are the cell-one ranges moved 1200 m later, since a start that far ahead
    // puts its warning or markers into cell 1.
    return ": signals, speed boards, sign boards, slowdown starts and ends at " +
           metres(positions_in(1, 1)) + " m; code rows at " + metres(positions_in(1, 0)) +
           " m; a station zone ending at " + metres(positions_in(1, -1)) + " m (its stop) or at " +
           approach + " m (its approach marks); a slowdown starting at " +
           metres({warning.first + 1200, warning.last + 1200}) + " m (its warning) or at " +
           metres({markers.first + 1200, markers.last + 1200}) + " m (its markers)";
}

// The codes just below and just above one the compile does not record.
std::string nearest_codes(std::int32_t code) {
    // One scan keeps the greatest code below and the smallest above; either stays null when the
    // code lies beyond the table's ends, and then only the other is named.
    const ErrorCodeInfo* below = nullptr;
    const ErrorCodeInfo* above = nullptr;
    for (const ErrorCodeInfo& info : error_code_table()) {
        if (info.code < code && (below == nullptr || info.code > below->code)) below = &info;
        if (info.code > code && (above == nullptr || info.code < above->code)) above = &info;
    }
    std::string out;
    if (below != nullptr) out += std::to_string(below->code);
    if (below != nullptr && above != nullptr) out += " and ";
    if (above != nullptr) out += std::to_string(above->code);
    return out;
}

// The records whose keyword or name, and the rolling-stock keys whose name, lie within a slip
// of the word: "stazoine" is "stazione", "tractive_efort" is "tractive_effort".
std::vector<std::string> near_records(const std::string& word) {
    std::vector<std::string> near;
    // Only distances up to max(2, length / 3) are kept: for "stazoine", 8 / 3 is 2, so best starts
    // at 3 and distance 2 qualifies.
    std::size_t best = std::max<std::size_t>(2, word.size() / 3) + 1;
    const auto consider = [&](std::string_view name, std::string_view meant) {
        const std::size_t d = edit_distance(word, name);
        // A strictly closer name drops all kept so far; an equal one is added unless already kept.
        if (d < best) {
            best = d;
            near.clear();
        }
        if (d == best && std::find(near.begin(), near.end(), meant) == near.end()) {
            near.emplace_back(meant);
        }
    };
    for (const RecordFormat& r : record_formats()) {
        // A record matched by keyword or by title is listed under its keyword, once.
        consider(r.keyword, r.keyword);
        consider(r.title, r.keyword);
    }
    for (const StockKey& k : stock_keys()) consider(k.name, k.name);
    return near;
}

// Every key of the rolling-stock file of that name (`id` and `name` stand in trains and
// vehicles); empty when none.
std::string stock_key_references(const std::string& word) {
    // Appends the reference of every key with that name, so a name used in several places gives
    // several references.
    std::string out;
    for (const StockKey& k : stock_keys()) {
        if (k.name == word) out += stock_key_reference(k);
    }
    return out;
}

}  // namespace

int run_explain(std::int32_t code, std::ostream& out) {
    // An unknown code is a usage error that names its nearest recorded neighbours.
    const ErrorCodeInfo* info = find_error_code(code);
    if (info == nullptr) {
        const std::string nearest = nearest_codes(code);
        throw UsageError(std::to_string(code) + " is not a code the compile records; the nearest " +
                         (nearest.find(' ') == std::string::npos ? "is " : "are ") + nearest);
    }
    out << code_heading(info->code) << '\n';
    // The two fatal codes get the fatal line and, after the remedy, the positions that put each
    // object kind into cell 1.
    if (info->code == kFatalMarkers || info->code == kFatalRaceCodes) {
        out << "  fatal: the compile ends and writes no binary file\n";
    } else if (info->has_position) {
        out << "  position: the report gives the record's position in metres\n";
    }
    out << "  raised by: " << info->raised_by << '\n';
    out << "  remedy: " << info->remedy;
    if (info->code == kFatalMarkers || info->code == kFatalRaceCodes)
        out << positions_in_cell_one();
    out << '\n';
    return kExitOk;
}

int run_explain_record(const std::string& word, std::ostream& out) {
    const RecordFormat* record = find_record_format(word);
    // A rolling-stock key is answered only when the word is not also a record; a record wins.
    if (const std::string keys = stock_key_references(word); record == nullptr && !keys.empty()) {
        out << keys;
        return kExitOk;
    }
    if (record == nullptr) {
        const std::vector<std::string> near = near_records(word);
        if (!near.empty()) {
            std::string message =
                "\"" + word +
                "\" is neither a code, a record nor a rolling-stock key; did you mean ";
            // Joins the suggestions as "a", "a" or "b", or "a", "b" or "c".
            for (std::size_t i = 0; i < near.size(); ++i) {
                message += (i == 0                 ? ""
                            : i + 1 == near.size() ? " or "
                                                   : ", ") +
                           ("\"" + near[i] + "\"");
            }
            throw UsageError(message + "?");
        }
        std::string message =
            "\"" + word +
            "\" is neither a code, a record nor a rolling-stock key; the records are:";
        for (const RecordFormat& r : record_formats()) {
            // The first record is told apart by its address, so it gets a space instead of a
            // comma.
            message += (&r == record_formats().data() ? " " : ", ") + std::string(r.keyword);
        }
        throw UsageError(message);
    }
    out << record_reference(*record);
    return kExitOk;
}

Command add_explain_command(CLI::App& parent) {
    // Shared pointers keep the parsed values alive for the run function after this returns.
    auto what = std::make_shared<std::string>();
    auto markdown = std::make_shared<bool>(false);
    CLI::App* app = parent.add_subcommand(
        "explain",
        "explain a code of the compile, a record of the description texts, or a key of the "
        "rolling-stock file");
    app->add_option("WHAT", *what,
                    "a code (15), a record's keyword (stazione, curva, ...) or a rolling-stock "
                    "key (tractive_effort, ...)");
    app->add_flag("--markdown", *markdown,
                  "the reference of every record, code, warning and rolling-stock key as Markdown "
                  "(the text of "
                  "docs/format.md)");
    return {app, [what, markdown](std::ostream& out, std::ostream&) {
                // --markdown is answered first and WHAT is then ignored.
                if (*markdown) {
                    out << analysis::reference_markdown();
                    return kExitOk;
                }
                if (what->empty()) {
                    throw UsageError("give a code or a record's keyword");
                }
                // Digits only, and at most nine of them, so std::stoi cannot overflow: 999999999
                // is below 2^31; "-5" or a longer number is looked up as a record.
                const bool number = !what->empty() && what->size() < 10 &&
                                    what->find_first_not_of("0123456789") == std::string::npos;
                if (number) return run_explain(std::stoi(*what), out);
                return run_explain_record(*what, out);
            }};
}

}  // namespace railscen::cli
