// railscen documents LINE_FILE TRAIN_FILE: the driver's timetable sheet and slowdown order form
// of an author's scenario, in the pack's own layout, beside where compile puts its files.

#include <CLI/CLI.hpp>
#include <cmath>
#include <filesystem>
#include <memory>

#include "cli/commands.h"
#include "compile/inputs.h"
#include "model/text_encoding.h"
#include "model/utf8_path.h"
#include "paper/documents.h"
#include "report/diagnostics.h"
#ifdef RAILSCEN_RUN_COMMAND
#include "paper/run_times.h"
#include "timing/chosen_train.h"
#endif

namespace railscen::cli {
namespace {

// Options of documents: the compile inputs, the folder written into, and an optional rolling-stock
// choice for passing times.
struct DocumentsOptions {
    CompileInputs inputs;
    std::string out_folder = ".";
    analysis::TrainChoice train;
};

// Checks the paths, compiles the scenario, requires it clean, then writes the documents; warnings
// from writing go to err and still end in kExitOk.
int run_documents(const DocumentsOptions& o, std::ostream& err) {
    const ScenarioNames names = resolved_names(o.inputs);
    const std::filesystem::path folder = utf8_path(o.out_folder);
    // The rolling-stock file joins the two texts among the inputs handed to guard_outputs with the
    // document paths.
    std::vector<std::filesystem::path> inputs = {utf8_path(o.inputs.line_file),
                                                 utf8_path(o.inputs.train_file)};
    if (!o.train.rolling_stock.empty()) inputs.push_back(utf8_path(o.train.rolling_stock));
    const std::vector<std::filesystem::path> outputs =
        paper::document_paths(folder, names.line_name, names.train_name);
    guard_outputs(outputs, inputs);

#ifdef RAILSCEN_RUN_COMMAND
    std::optional<dynamics::TrainDynamics> train;
    if (!o.train.rolling_stock.empty()) {
        // A note from choosing the train is shown to the user but does not stop the command.
        analysis::ChosenTrain chosen = analysis::choose_train(o.train);
        if (!chosen.note.empty()) err << "railscen: note: " << terminal_utf8(chosen.note) << '\n';
        train = std::move(chosen.train);
    }
#else
    // In a build without train dynamics, --rolling-stock fails as a usage error before any
    // compile.
    if (!o.train.rolling_stock.empty()) {
        throw UsageError("this build has no train dynamics; --rolling-stock cannot be used",
                         "--rolling-stock");
    }
#endif

    // The compile runs before the output folder is checked, so a scenario error is reported first.
    const Compiled compiled = compile_inputs(o.inputs, std::nullopt, 1);
    require_clean(compiled, o.inputs, err, "documents");
    // Kept mutable so the train's mass and run times can be added to it.
    paper::TimetableSheet sheet = paper::timetable_sheet(compiled.scenario);
#ifdef RAILSCEN_RUN_COMMAND
    if (train) {
        // The train's mass divided by 1000 and rounded: 412600 gives 413.
        sheet.header.mass_tonnes = static_cast<std::int64_t>(std::lround(train->mass / 1000));
        paper::add_run_times(sheet, *compiled.run, *train);
    }
#endif
    // Checked just before writing, after the compile has succeeded.
    require_output_folder(folder, outputs.front());
    for (const std::string& w : paper::write_documents(folder, compiled.scenario, sheet)) {
        err << "railscen documents: warning: " << w << '\n';
    }
    return kExitOk;
}

}  // namespace

Command add_documents_command(CLI::App& parent) {
    auto o = std::make_shared<DocumentsOptions>();
    CLI::App* app = parent.add_subcommand(
        "documents", "write the driver's timetable sheet and slowdown order form");
    add_compile_inputs(*app, o->inputs);
    add_output_folder(*app, o->out_folder, "folder for the documents");
    add_train_choice(*app, o->train, "the passing times from the train's fastest run");
    // Only err is used; the documents go to files, not out.
    return {app, [o](std::ostream&, std::ostream& err) { return run_documents(*o, err); }};
}

}  // namespace railscen::cli
