// railscen check LINE_FILE TRAIN_FILE: the compile without writing anything, and warnings on
// what the compile accepts but the author most likely did not mean; with a rolling-stock file,
// on the timed legs its train cannot keep.

#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>

#include "cli/commands.h"
#include "compile/compile_step.h"
#include "compile/inputs.h"
#include "loader/description_source.h"
#include "model/file_io.h"
#include "report/diagnostics.h"
#include "warnings/warnings.h"

namespace railscen::cli {

int run_check(const CompileInputs& inputs, std::ostream& err, std::ostream& out) {
    return run_check(inputs, {}, err, out);
}

int run_check(const CompileInputs& inputs, const analysis::TrainChoice& train, std::ostream& err,
              std::ostream& out) {
    const Compiled compiled = compile_inputs(inputs);
    const Run& run = *compiled.run;

    std::vector<Diagnostic> warnings = analysis::wanted_warnings(run, inputs.no_warnings);
    if (!train.rolling_stock.empty() && !compiled.has_errors() && !inputs.no_warnings) {
        for (Diagnostic& d : analysis::train_run_warnings(run, train)) {
            warnings.push_back(std::move(d));
        }
    }
    report::print_diagnostics(run, inputs, warnings, out, err);
    if (compiled.has_errors() || analysis::has_error(warnings)) return kExitProblem;
    return inputs.warnings_as_errors && !warnings.empty() ? kExitProblem : kExitOk;
}

Command add_check_command(CLI::App& parent) {
    struct CheckOptions {
        CompileInputs inputs;
        analysis::TrainChoice train;
    };
    auto o = std::make_shared<CheckOptions>();
    CLI::App* app = parent.add_subcommand(
        "check", "compile without writing anything, and warn on likely mistakes");
    add_compile_inputs(*app, o->inputs);
    add_train_choice(*app, o->train, "warn on each timed leg its train's fastest run cannot keep");
    return {app,
            [o](std::ostream& out, std::ostream& err) {
                return run_check(o->inputs, o->train, err, out);
            },
            &o->inputs};
}

}  // namespace railscen::cli
