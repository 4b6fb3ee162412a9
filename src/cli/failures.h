#pragma once

// The tool's exit statuses, one table for every command, and the one printer of a failure.

#include <ostream>
#include <string>

#include "model/failure.h"

namespace railscen::cli {

// 0: the command did its work; the scenario is clean or has warnings only.
inline constexpr int kExitOk = 0;

// The exit status of each kind of failure:
//   1  the scenario has errors (or, with --warnings-as-errors, warnings); the train cannot
//      run it; diff: the two sides differ
//   2  the command line, or an input, cannot be used: a bad option, a text or rolling-stock
//      file that cannot be read or parsed, compiled files that do not decode
//   3  an output cannot be written: a missing or unwritable folder, a full disk, an output
//      that would replace an input
int exit_status(FailureKind kind);

// The table in words, for --help and the manual page.
std::string exit_status_text();

// A scenario with errors: the diagnostics have been printed, the command stops.
inline const int kExitProblem = exit_status(FailureKind::kScenario);

// "railscen: MESSAGE" on the error stream, and the failure's exit status.
int report_failure(const Failure& failure, std::ostream& err);

}  // namespace railscen::cli
