/*
 * Turns a command's inputs into what a compile needs: the scenario names (taken from the options
 * or the file names, checked and converted to Windows-1252), both texts read whole, and the output
 * paths. run_watch calls resolved_names, written_paths, guard_outputs and require_output_folder in
 * that order before anything is written, so a bad name, an output that is an input, or a missing
 * folder ends the command with nothing on disk.
 */
#include "compile/inputs.h"

#include "compile/scenario_names.h"
#include "model/file_io.h"
#include "model/text_encoding.h"
#include "model/utf8_path.h"

namespace railscen {

// The path check runs before the conversion, so a name that has both a separator and a character
// outside Windows-1252 is reported for the separator.
std::string stored_name(const std::string& name, std::string_view label, std::string_view hint) {
    // A name becomes part of file names: it may lead into no other folder, on either system
    // ("..\\..\\evil_linea.txt").
    if (const std::string problem = name_problem(name); !problem.empty()) {
        throw UsageError(std::string(label) + ": " + problem + std::string(hint));
    }
    Cp1252Result converted = cp1252_from_utf8(name);
    if (!converted.ok()) {
        throw UsageError(std::string(label) + " cannot be stored in Windows-1252: " +
                         converted.problem + std::string(hint));
    }
    return std::move(converted.bytes);
}

ScenarioNames resolved_names(const CompileInputs& inputs) {
    ScenarioNames names{inputs.line_name, inputs.train_name};
    // What each name is called in a message: its option, or the file it was read from.
    std::string line_label = "--line-name";
    std::string train_label = "--train-name";
    // File names are consulted only when an option is missing. A given option always wins for its
    // own name, and only the missing name takes its label from the file, so a later stored_name
    // error names the file rather than the option.
    if (names.line_name.empty() || names.train_name.empty()) {
        const std::string line = utf8_name(utf8_path(inputs.line_file).filename());
        const std::string train = utf8_name(utf8_path(inputs.train_file).filename());
        const std::optional<ScenarioNames> from_files = names_from_files(line, train);
        // A command that writes nothing compiles under the stored scenario's names, which do not
        // pass through stored_name.
        if (!from_files && !inputs.writes_files) {
            return {std::string(kScenarioLineName), std::string(kScenarioTrainName)};
        }
        // A specific mismatch found by names_mismatch is reported in place of the general message
        // below.
        if (!from_files) {
            // Files given in each other's place, or two names that disagree, are said as such.
            if (const std::optional<std::string> why = names_mismatch(line, train)) {
                throw UsageError(*why);
            }
            // Both options are named when both are empty; otherwise only the missing one is named.
            const std::string missing = names.line_name.empty() && names.train_name.empty()
                                            ? "--line-name and --train-name"
                                        : names.line_name.empty() ? "--line-name"
                                                                  : "--train-name";
            throw UsageError("give " + missing + ": the file names \"" + line + "\" and \"" +
                             train +
                             "\" do not follow the pattern NAME_linea.txt and NAME_TRAIN-.txt");
        }
        if (names.line_name.empty()) {
            names.line_name = from_files->line_name;
            line_label = "the line name of \"" + line + "\"";
        }
        if (names.train_name.empty()) {
            names.train_name = from_files->train_name;
            train_label = "the train name of \"" + train + "\"";
        }
    }
    // Names given by option also pass through stored_name, so a typed separator is refused just
    // like one read from a file name.
    return {stored_name(names.line_name, line_label), stored_name(names.train_name, train_label)};
}

// Resolves the names again on every call, so it throws the same UsageError that resolved_names
// throws.
Run named_run(const CompileInputs& inputs) {
    const ScenarioNames names = resolved_names(inputs);
    return make_run(names.line_name, names.train_name, inputs.with_plan());
}

namespace {

// Without --from-utf8 the bytes pass through unchanged. With it, text that converts is returned
// converted, and text that fails and does not look like UTF-8 is kept as it is. Text that is UTF-8
// but holds a character Windows-1252 lacks is refused.
std::string input_text(const std::string& file, bool from_utf8) {
    std::string text = read_input_file(utf8_path(file));
    if (!from_utf8) return text;
    Cp1252Result converted = cp1252_from_utf8(text);
    // A text that is not UTF-8 at all is taken for Windows-1252 already: it needs no converting.
    if (!converted.ok() && !looks_like_utf8(text)) return text;
    if (!converted.ok()) {
        throw UsageError("--from-utf8: \"" + file +
                         "\" cannot be held in Windows-1252: " + converted.problem);
    }
    return std::move(converted.bytes);
}

}  // namespace

// The line text is read first, so when both texts are unreadable the error names the line file.
InputTexts::InputTexts(const CompileInputs& inputs)
    : line_(input_text(inputs.line_file, inputs.from_utf8)),
      train_(input_text(inputs.train_file, inputs.from_utf8)) {}

// run_watch passes front() to require_output_folder, so the first path in this order is the one a
// missing folder is reported against.
std::vector<std::filesystem::path> written_paths(const std::filesystem::path& folder,
                                                 const FileNames& names, const WrittenFiles& what) {
    std::vector<std::filesystem::path> paths;
    if (what.plan) paths.push_back(folder / names.plan_file);
    if (what.binaries) {
        paths.push_back(folder / names.scenario_file);
        paths.push_back(folder / names.cell_file);
    }
    paths.insert(paths.end(), what.named.begin(), what.named.end());
    if (what.documents) {
        paths.push_back(folder / names.timetable_sheet);
        paths.push_back(folder / names.slowdown_form);
    }
    return paths;
}

void guard_outputs(const std::vector<std::filesystem::path>& outputs,
                   const std::vector<std::filesystem::path>& inputs) {
    // Inputs for which file_identity gives nothing are left out and can match no output.
    std::vector<std::pair<std::filesystem::path, FileIdentity>> read;
    for (const std::filesystem::path& input : inputs) {
        if (const auto id = file_identity(input)) read.emplace_back(input, *id);
    }
    for (const std::filesystem::path& output : outputs) {
        std::error_code ec;
        if (std::filesystem::is_directory(output, ec)) {
            throw ToolFailure(FailureKind::kOutput, utf8_name(output),
                              "cannot write \"" + utf8_name(output) + "\": a folder has that name");
        }
        const std::optional<FileIdentity> id = file_identity(output);
        // An output without an identity is passed over, since no input can match it.
        if (!id) continue;
        for (const auto& [input, input_id] : read) {
            if (*id == input_id) {
                throw ToolFailure(FailureKind::kOutput, utf8_name(output),
                                  "the output \"" + utf8_name(output) + "\" is the input \"" +
                                      utf8_name(input) +
                                      "\"; railscen never writes over what it reads");
            }
        }
    }
}

void require_output_folder(const std::filesystem::path& folder,
                           const std::filesystem::path& first_output) {
    std::error_code ec;
    // The error code keeps a failing status from throwing. A missing folder gets its own message,
    // and any other failure reports the system's message.
    const std::filesystem::file_type type = std::filesystem::status(folder, ec).type();
    if (type == std::filesystem::file_type::directory) return;
    const std::string reason =
        type == std::filesystem::file_type::not_found
            ? "the folder \"" + utf8_name(folder) +
                  "\" does not exist (no folder is made, so that a mistyped name is not)"
        : ec ? ec.message()
             : "\"" + utf8_name(folder) + "\" is not a folder";
    throw write_error(first_output, reason);
}

}  // namespace railscen
