/*
 * Compiles a description source into a run held on the heap, writing the binary files through
 * memorizza_percorso when a folder is given and compiling in memory otherwise, then builds the
 * scenario over that run.
 */
#include "compile/compile_step.h"

#include <utility>

#include "compile/memorizza_percorso.h"

namespace railscen {

Compiled compile_scenario(Run run, DescriptionSource& source, std::int32_t with_plan,
                          const std::optional<std::filesystem::path>& into) {
    Compiled c;
    // The run sits behind a pointer so that the scenario, which points into it, stays valid when
    // Compiled is moved.
    c.run = std::make_unique<Run>(std::move(run));
    if (into) {
        CompileOutcome outcome = memorizza_percorso(*c.run, with_plan, source, *into);
        c.fatal = outcome.fatal;
        c.written = std::move(outcome.written);
    } else {
        c.fatal = compile_in_memory(*c.run, with_plan, source);
    }
    c.scenario = scenario_of(*c.run);
    return c;
}

Compiled compile_inputs(const CompileInputs& inputs,
                        const std::optional<std::filesystem::path>& into,
                        std::optional<std::int32_t> with_plan) {
    Run run = named_run(inputs);
    InputTexts texts(inputs);
    return compile_scenario(std::move(run), texts, with_plan.value_or(inputs.with_plan()), into);
}

}  // namespace railscen
