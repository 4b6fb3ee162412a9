/*
 * Reads a compiled scenario back from disk: it decodes the scenario file first, takes the line and
 * train names from its line and train slots, and builds the cell and plan file paths beside it
 * from those names. The cell file is then decoded, and the plan file too if with_plan is set and
 * the file exists. A pointer follows the file being read, so a DecodeError from any stage is
 * thrown again as a CompiledFilesError that names that file. Each read is capped by the size limit
 * of its format.
 */
#include "compiled/compiled_files.h"

#include "model/file_io.h"
#include "model/file_names.h"
#include "model/text_encoding.h"
#include "output/binary_decode.h"

namespace railscen::analysis {
namespace {

// Existence is checked first so a missing file gets its own "no such file" error. The error_code
// overload does not throw, and it reports false when the check itself fails, so such a file is
// also reported as missing. Errors from reading itself come from read_input_file.
std::string must_read(const std::filesystem::path& file, std::size_t max_bytes) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        throw CompiledFilesError(file, file.string() + ": no such file");
    }
    return read_input_file(file, max_bytes);
}

// The names that lead from the scenario file to the other two come from the file itself: a
// crafted one may not lead out of the folder.
void check_name(const std::filesystem::path& sim, const std::string& name, const char* what) {
    // An empty problem string means the name is acceptable.
    const std::string problem = name_problem(name);
    if (!problem.empty()) {
        // The name is escaped with terminal_text before it goes into the message, because it comes
        // from the file's bytes.
        throw CompiledFilesError(sim, sim.string() + ": the " + what + " name \"" +
                                          terminal_text(name) +
                                          "\" cannot make a file name: " + problem);
    }
}

}  // namespace

CompiledFiles read_compiled_files(const std::filesystem::path& scenario_file, bool with_plan) {
    CompiledFiles files;
    files.scenario_file = scenario_file;
    // Starts at the scenario file and is moved to each later file just before that file is
    // decoded, so the catch below blames the right one.
    const std::filesystem::path* reading = &files.scenario_file;
    try {
        files.scenario.slots =
            decode_scenario_file(must_read(scenario_file, kMaxScenarioFileBytes));
        const std::string& line = files.scenario.slots[kLineSlot].text;
        const std::string& train = files.scenario.slots[kTrainSlot].text;
        // Both names are checked before any path is built from them, so a refused name never opens
        // a file.
        check_name(scenario_file, line, "line");
        check_name(scenario_file, train, "train");
        const FileNames names = file_names(line, train);
        const std::filesystem::path folder = scenario_file.parent_path();
        files.cell_file = folder / names.cell_file;
        files.plan_file = folder / names.plan_file;
        reading = &files.cell_file;
        files.scenario.cells = decode_cell_file(must_read(files.cell_file, kMaxCellFileBytes));
        std::error_code ec;
        // An absent plan file is not an error: the plan stays empty. A failed existence check
        // counts as absent too.
        if (with_plan && std::filesystem::exists(files.plan_file, ec)) {
            reading = &files.plan_file;
            files.scenario.plan =
                decode_plan_file(read_input_file(files.plan_file, kMaxPlanFileBytes));
        }
    } catch (const DecodeError& e) {
        throw CompiledFilesError(*reading, reading->string() + ": " + e.what());
    }
    return files;
}

}  // namespace railscen::analysis
