#pragma once

#include <cstdint>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "cli/failures.h"
#include "compile/compile_step.h"
#include "compile/inputs.h"
#include "timing/speed_limits.h"
#include "timing/train_run.h"

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace railscen::cli {

// A subcommand added to the tool, and what runs it once the command line has been parsed:
// results go to out, messages to err.
struct Command {
    CLI::App* app;
    std::function<int(std::ostream& out, std::ostream& err)> run;
    // The inputs of a command that shows a compile's diagnostics: the tool sets their colour.
    CompileInputs* inputs = nullptr;
};

// The whole tool on the arguments after the program's name; returns the exit status.
// LINE_FILE TRAIN_FILE [--line-name NAME] [--train-name NAME] [--no-plan] [-w]
// [--warnings-as-errors] [--format text|json|sarif] [--from-utf8]
void add_compile_inputs(CLI::App& command, CompileInputs& inputs);
// --line-name and --train-name alone, for a command whose other inputs differ.
void add_name_options(CLI::App& command, CompileInputs& inputs);

// -o,--output DIR: the folder a command writes into, the working folder by default; it must
// exist (require_output_folder), so a mistyped name is not made into a new folder.
void add_output_folder(CLI::App& command, std::string& folder, const std::string& what);

// --rank A|B|C and --side left|right: which of a speed board's speeds hold for the train.
void add_limit_rule(CLI::App& command, analysis::LimitRule& rule);

// --rolling-stock FILE (what the command does with it in `use`) and --train ID, which needs it;
// returns the first, for other options that need it too.
CLI::Option* add_train_choice(CLI::App& command, analysis::TrainChoice& train,
                              const std::string& use);

int run_tool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The compile a command needs clean before it goes on: where it recorded a code, its
// diagnostics go to err and the command stops, a scenario failure saying "no WHAT".
void require_clean(const Compiled& compiled, const CompileInputs& inputs, std::ostream& err,
                   const std::string& what);

// What check and explain do once their arguments are parsed; messages go to the streams.
// JSON (--format json) goes to out, which defaults to standard output.
int run_check(const CompileInputs& inputs, std::ostream& err, std::ostream& out = std::cout);
// The same with the warnings on the timed legs a rolling-stock file's train cannot keep.
int run_check(const CompileInputs& inputs, const analysis::TrainChoice& train, std::ostream& err,
              std::ostream& out);
int run_explain(std::int32_t code, std::ostream& out);
int run_explain_record(const std::string& word, std::ostream& out);

// The table of commands, in the order the tool's help lists them: a command is its own file,
// which defines add_NAME_command, and one line here. run needs the train's dynamics.
#ifdef RAILSCEN_RUN_COMMAND
#define RAILSCEN_RUN_ENTRY(X) X(run)
#else
#define RAILSCEN_RUN_ENTRY(X)
#endif
// import needs libosmium to read an extract.
#ifdef RAILSCEN_IMPORT_COMMAND
#define RAILSCEN_IMPORT_ENTRY(X) X(import)
#else
#define RAILSCEN_IMPORT_ENTRY(X)
#endif
#define RAILSCEN_COMMANDS(X) \
    X(sources)               \
    X(compile)               \
    X(check)                 \
    X(explain)               \
    X(inspect)               \
    X(render)                \
    X(lsp)                   \
    X(watch)                 \
    X(diff)                  \
    X(timetable)             \
    X(documents)             \
    X(new)                   \
    RAILSCEN_IMPORT_ENTRY(X) \
    X(fmt)                   \
    RAILSCEN_RUN_ENTRY(X)    \
    X(completion)

#define RAILSCEN_DECLARE_COMMAND(name) Command add_##name##_command(CLI::App& parent);
RAILSCEN_COMMANDS(RAILSCEN_DECLARE_COMMAND)
#undef RAILSCEN_DECLARE_COMMAND

}  // namespace railscen::cli
