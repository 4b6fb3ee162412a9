/*
 * Maps each kind of failure to the process exit status through one constant table, which both
 * exit_status and the help text read, so the numbers returned and the meanings printed come from
 * the same rows. report_failure prints the message with the tool's prefix and hands back the
 * status for the caller to return.
 */
#include "cli/failures.h"

#include <array>
#include <string_view>

namespace railscen::cli {
namespace {

struct ExitStatus {
    FailureKind kind;
    int status;
    std::string_view meaning;
};

constexpr std::array<ExitStatus, 4> kStatuses = {{
    {FailureKind::kScenario, 1,
     "the scenario has errors (with --warnings-as-errors, warnings), the train cannot run it, "
     "or diff found the two sides different"},
    {FailureKind::kUsage, 2, "the command line cannot be used"},
    {FailureKind::kInput, 2,
     "an input cannot be read or used: a description text, a rolling-stock file, a compiled "
     "file"},
    {FailureKind::kOutput, 3,
     "an output cannot be written: a missing or read-only folder, a full disk, a file there "
     "already, an output that would replace an input"},
}};

}  // namespace

int exit_status(FailureKind kind) {
    for (const ExitStatus& s : kStatuses) {
        if (s.kind == kind) return s.status;
    }
    // A kind with no row in the table falls back to 2, the status that usage and input failures
    // share.
    return 2;
}

std::string exit_status_text() {
    std::string out = "Exit status:\n  0  done; the scenario is clean or has warnings only\n";
    for (const ExitStatus& s : kStatuses) {
        // Rows print in table order, so status 2 appears on two lines, one for usage and one for
        // input.
        out += "  " + std::to_string(s.status) + "  " + std::string(s.meaning) + "\n";
    }
    return out;
}

int report_failure(const Failure& failure, std::ostream& err) {
    err << "railscen: " << failure.message << '\n';
    return exit_status(failure.kind);
}

}  // namespace railscen::cli
