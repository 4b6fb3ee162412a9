#pragma once

// A tool failure as data: what kind of trouble stopped the command, what it concerns (a file,
// an option) and the message a person reads. One printer shows it and one table turns its
// kind into the exit status, for every command alike.

#include <stdexcept>
#include <string>
#include <utility>

namespace railscen {

enum class FailureKind {
    kScenario,  // the scenario has errors, or the train cannot run it
    kUsage,     // the command line cannot be used
    kInput,     // an input cannot be read or used
    kOutput,    // an output cannot be written
};

struct Failure {
    FailureKind kind = FailureKind::kInput;
    std::string subject;  // the file or option it concerns; empty when none
    std::string message;  // whole, naming the subject where it has one
};

// Thrown where a command cannot go on; carries the failure for the one printer.
class ToolFailure : public std::runtime_error {
  public:
    explicit ToolFailure(Failure failure)
        : std::runtime_error(failure.message), failure_(std::move(failure)) {}
    ToolFailure(FailureKind kind, std::string subject, std::string message)
        : ToolFailure(Failure{kind, std::move(subject), std::move(message)}) {}

    const Failure& failure() const { return failure_; }

  private:
    Failure failure_;
};

}  // namespace railscen
