#pragma once

// The one compile step every front end takes: the texts compiled (in memory, or with the
// binary files written into a folder), handing back the run, which holds the binaries and the
// problems, and the scenario's face built on it.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "compile/inputs.h"
#include "compile/scenario.h"
#include "loader/description_source.h"
#include "model/run.h"

namespace railscen {

struct Compiled {
    std::unique_ptr<Run> run;           // the slots, cells, plan, records and diagnostics
    std::optional<std::int32_t> fatal;  // 1250 or 1251: the compile ended early
    std::vector<std::string> written;   // the binary files written, in order
    Scenario scenario;                  // the face; it points into *run

    // A recorded code or a fatal marker error: nothing the simulator should be given.
    bool has_errors() const { return run->error_code != 0 || fatal.has_value(); }
};

// Compiles what source holds into run (named as it is): in memory, or writing the binary
// files into `into`. with_plan 1 builds the plan. Throws FileError when a file cannot be
// written.
Compiled compile_scenario(Run run, DescriptionSource& source, std::int32_t with_plan,
                          const std::optional<std::filesystem::path>& into = std::nullopt);

// The same for a command's inputs: both texts read whole first (a FileError naming a text that
// cannot be read), the run named as the options and the files' names say. with_plan defaults
// to the inputs' own --no-plan.
Compiled compile_inputs(const CompileInputs& inputs,
                        const std::optional<std::filesystem::path>& into = std::nullopt,
                        std::optional<std::int32_t> with_plan = std::nullopt);

}  // namespace railscen
