// railscen diff A B: what changed between two versions of a scenario. A and B are each a folder
// (holding the two description texts, or a compiled scenario), or, given as four files, the
// two texts of each: diff A_LINE A_TRAIN B_LINE B_TRAIN. Exit status 0 when alike, 1 when they
// differ, 2 on trouble, as diff(1) does.

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>

#include "cli/commands.h"
#include "compile/compile_step.h"
#include "compile/inputs.h"
#include "compile/scenario_folder.h"
#include "compile/scenario_names.h"
#include "compiled/compiled_diff.h"
#include "compiled/compiled_files.h"
#include "model/file_io.h"
#include "model/utf8_path.h"
#include "report/diagnostics.h"
#include "text_diff/text_diff.h"

namespace railscen::cli {
namespace {

// Options of diff: the two or four paths, the output format, and whether texts are compiled and
// compared as compiled scenarios.
struct DiffOptions {
    std::vector<std::string> paths;
    std::string format = "text";
    bool compiled = false;
    bool from_utf8 = false;
};

// One side of the comparison as given: its texts, its compiled scenario file, or both.
struct Side {
    // The side as the user wrote it, used in messages: a folder name, or the two file names joined
    // by a space.
    std::string given;
    // The line and train texts, in that order, when the side has them.
    std::optional<std::pair<std::filesystem::path, std::filesystem::path>> texts;
    // The compiled scenario file, when the side's folder holds one.
    std::optional<std::filesystem::path> sim;
};

// A line for the terminal: the authors' texts in it may hold control bytes, shown as escapes.
std::string shown(const std::string& line) {
    // Copies the line byte by byte, so multi-byte UTF-8 text passes through unchanged.
    std::string out;
    for (const char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes 0x00 to 0x1F and 0x7F become four-character escapes: a tab (9) is shown as \x09;
        // eight bytes hold those four and the terminator.
        if (byte < 0x20 || byte == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02x", byte);
            out += escape;
        } else {
            out += c;
        }
    }
    return out;
}

// Reads one side given as a folder; anything that is not an existing folder is a usage error
// naming both accepted forms.
Side folder_side(const std::string& given) {
    const std::filesystem::path folder = utf8_path(given);
    std::error_code ec;
    // An error from the filesystem check counts the same as "not a folder".
    if (!std::filesystem::is_directory(folder, ec)) {
        throw UsageError("\"" + given +
                         "\" is no folder; give two folders, or the line and train texts of "
                         "each side (four files)");
    }
    const FolderScenario one = one_scenario(scenarios_in(folder), "\"" + given + "\"",
                                            "give the texts of each side as files");
    // A folder may yield texts, a compiled scenario or both; each found one is kept on the side.
    Side side{given, {}, one.compiled};
    if (one.texts) side.texts = {one.texts->line_file, one.texts->train_file};
    return side;
}

// The compiler's run over one side's texts; trouble when it records a code.
Compiled compiled_run(const Side& side, bool from_utf8, std::ostream& err) {
    // Starts from the reading defaults, then points them at this side's two texts.
    CompileInputs inputs = CompileInputs::for_reading();
    inputs.line_file = utf8_name(side.texts->first);
    inputs.train_file = utf8_name(side.texts->second);
    inputs.from_utf8 = from_utf8;
    // The names only name files; the pack's pattern gives them when the files follow it.
    if (const auto names = names_from_files(utf8_name(side.texts->first.filename()),
                                            utf8_name(side.texts->second.filename()))) {
        // Only when both file names fit the pack's pattern are the names taken from them;
        // otherwise the defaults from for_reading stay.
        inputs.line_name = names->line_name;
        inputs.train_name = names->train_name;
    }
    Compiled compiled = compile_inputs(inputs, std::nullopt, 1);
    // The diagnostics are printed before the throw so the user sees why the side failed.
    if (compiled.has_errors()) {
        err << report::format_diagnostics(*compiled.run, inputs);
        // diff's status 1 says the sides differ: a side it cannot compare is an input failure.
        throw ToolFailure(FailureKind::kInput, side.given,
                          "\"" + side.given + "\" does not compile; nothing compared");
    }
    return compiled;
}

// Yields one side as a compiled scenario: a side with a compiled file is read directly, otherwise
// its texts are compiled here.
analysis::CompiledScenario compiled_side(const Side& side, bool from_utf8, std::ostream& err) {
    if (side.sim) return analysis::read_compiled_files(*side.sim).scenario;
    const Compiled compiled = compiled_run(side, from_utf8, err);
    Run& run = *compiled.run;
    analysis::CompiledScenario scenario{
        run.slots, run.cells ? run.cells->all() : std::vector<TrackCell>{}, {}};
    if (run.plan.exists()) scenario.plan = std::move(run.plan);
    return scenario;
}

// Lists text changes as JSON; a change with no metre position gets null for metres or end_metres.
nlohmann::json text_json(const std::vector<analysis::TextChange>& changes) {
    nlohmann::json list = nlohmann::json::array();
    for (const analysis::TextChange& c : changes) {
        list.push_back(
            {{"metres", c.metres ? nlohmann::json(*c.metres) : nlohmann::json()},
             {"end_metres", c.end_metres ? nlohmann::json(*c.end_metres) : nlohmann::json()},
             {"subject", c.subject},
             {"what", c.what},
             {"detail", c.detail},
             {"text", c.line()}});
    }
    // The sides are equal exactly when no change was found.
    return {{"compared", "texts"}, {"equal", changes.empty()}, {"changes", list}};
}

nlohmann::json compiled_json(const analysis::CompiledDiff& diff) {
    nlohmann::json slots = nlohmann::json::array();
    for (const analysis::SlotChange& s : diff.slots) {
        nlohmann::json fields = nlohmann::json::array();
        for (const analysis::FieldChange& f : s.fields) {
            fields.push_back({{"field", f.field}, {"before", f.before}, {"after", f.after}});
        }
        slots.push_back({{"slot", s.slot}, {"label", s.label}, {"fields", fields}});
    }
    nlohmann::json stretches = nlohmann::json::array();
    for (const analysis::CellStretch& c : diff.cells) {
        stretches.push_back({{"first_cell", c.first_cell},
                             {"last_cell", c.last_cell},
                             {"from_metres", c.from_metres},
                             {"to_metres", c.to_metres},
                             {"changed_cells", c.changed_cells},
                             {"layers", c.layers},
                             {"details", c.details}});
    }
    // Stays JSON null when the diff holds no plan comparison.
    nlohmann::json plan;
    if (diff.plan) {
        plan = {{"rows_a", diff.plan->rows_a},
                {"rows_b", diff.plan->rows_b},
                {"differing_rows", diff.plan->differing_rows},
                {"largest_deviation_metres", diff.plan->largest_deviation},
                {"at_row", diff.plan->at_row}};
    }
    return {
        {"compared", "compiled"},
        {"equal", diff.equal()},
        {"slots", slots},
        {"cells", {{"count_a", diff.cells_a}, {"count_b", diff.cells_b}, {"stretches", stretches}}},
        {"plan", plan},
        {"lines", analysis::compiled_lines(diff)}};
}

// Picks text or compiled comparison from what both sides hold, prints it, and returns kExitOk when
// alike and kExitProblem otherwise.
int run_diff(const DiffOptions& o, std::ostream& out, std::ostream& err) {
    Side a;
    Side b;
    // Four paths are two text pairs: paths 0 and 1 are side A's line and train, paths 2 and 3 side
    // B's.
    if (o.paths.size() == 4) {
        a = {o.paths[0] + " " + o.paths[1], std::pair{o.paths[0], o.paths[1]}, {}};
        b = {o.paths[2] + " " + o.paths[3], std::pair{o.paths[2], o.paths[3]}, {}};
    } else if (o.paths.size() == 2) {
        a = folder_side(o.paths[0]);
        b = folder_side(o.paths[1]);
    } else {
        // The parser accepts two to four paths, so three paths arrive here and are refused.
        throw UsageError("give two folders (A B) or four texts (A_LINE A_TRAIN B_LINE B_TRAIN)");
    }
    // Texts are compared only when both sides have them and --compiled is not given; a side
    // holding only a compiled file sends both sides to the compiled comparison.
    if (a.texts && b.texts && !o.compiled) {
        // A failing side A throws before side B is compiled.
        const Compiled run_a = compiled_run(a, o.from_utf8, err);
        const Compiled run_b = compiled_run(b, o.from_utf8, err);
        const std::vector<analysis::TextChange> changes =
            analysis::text_changes(*run_a.run, *run_b.run);
        if (o.format == "json") {
            out << text_json(changes).dump(2) << '\n';
        } else {
            for (const analysis::TextChange& c : changes) out << shown(c.line()) << '\n';
        }
        return changes.empty() ? kExitOk : kExitProblem;
    }
    // C++ leaves the evaluation order of these two arguments unspecified, so which side is read or
    // compiled first is not fixed.
    const analysis::CompiledDiff diff =
        compiled_changes(compiled_side(a, o.from_utf8, err), compiled_side(b, o.from_utf8, err));
    if (o.format == "json") {
        out << compiled_json(diff).dump(2) << '\n';
    } else {
        for (const std::string& line : analysis::compiled_lines(diff)) out << shown(line) << '\n';
    }
    return diff.equal() ? kExitOk : kExitProblem;
}

}  // namespace

Command add_diff_command(CLI::App& parent) {
    auto o = std::make_shared<DiffOptions>();
    CLI::App* app = parent.add_subcommand(
        "diff",
        "what changed between two versions of a scenario, by metre; exit 0 alike, 1 differ, "
        "2 trouble");
    // Accepts two to four values; the count itself is checked in run_diff.
    app->add_option("PATHS", o->paths,
                    "two folders, each holding the two description texts (NAME_linea.txt and "
                    "NAME_TRAIN-.txt) or a compiled scenario (.sim and its cell and plan files); "
                    "or four files: A_LINE A_TRAIN B_LINE B_TRAIN")
        ->required()
        ->type_name("FOLDER|FILE")
        ->expected(2, 4);
    app->add_flag("--compiled", o->compiled,
                  "compare the compiled scenarios (texts are compiled first) instead of the texts");
    // Only text and json are accepted, and the help shows text as the default.
    app->add_option("--format", o->format, "text: one change a line; json: the same as JSON")
        ->check(CLI::IsMember({"text", "json"}))
        ->capture_default_str();
    app->add_flag("--from-utf8", o->from_utf8,
                  "the texts are UTF-8: convert them to Windows-1252 before the compile");
    // No CompileInputs are given back: diff builds its own per side inside compiled_run.
    return {app, [o](std::ostream& out, std::ostream& err) { return run_diff(*o, out, err); }};
}

}  // namespace railscen::cli
