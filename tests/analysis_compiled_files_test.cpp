// A compiled scenario read back from its three files, as render and diff read it.

#include "compiled/compiled_files.h"

#include <gtest/gtest.h>

#include <functional>

#include "compile/memorizza_percorso.h"
#include "description_text/scrivi_righe.h"
#include "model/file_io.h"
#include "model/file_names.h"
#include "model/line_list.h"
#include "output/binary_files.h"
#include "stored_scenario/stored_scenario.h"
#include "support/test_support.h"

namespace railscen::analysis {
namespace {

using testing::TempFolder;

// The three file names the compile derives from the scenario's line and train names; each test
// joins them onto its own temporary folder.
const FileNames kNames = file_names(kScenarioLineName, kScenarioTrainName);

const Run& stored_run() {
    // Compiled once, in memory, from the stored descriptions; the static is shared by every test
    // here, which checks error_code before writing its files.
    static const Run run = [] {
        Run r = make_run();
        MemorySource source(list_bytes(stored_line_description()),
                            list_bytes(stored_train_description()));
        compile_in_memory(r, 1, source);
        return r;
    }();
    return run;
}

// Builds a scenario file from slots alone, with only the line and train texts set, so the reader's
// file-name check on the line name is reached without a compile.
std::string scenario_file_with_line_name(const std::string& line) {
    Slots slots{};
    slots[kLineSlot].text = line;
    slots[kTrainSlot].text = "T";
    const Bytes bytes = encode_scenario_file(slots);
    return std::string(bytes.begin(), bytes.end());
}

// Round trip: write_binary_files puts the three files in the folder, and reading the scenario file
// must give back the same slots, cells and plan as the run holds.
TEST(CompiledFiles, ReadsBackWhatTheCompileWrote) {
    ASSERT_EQ(stored_run().error_code, 0);
    TempFolder folder;
    write_binary_files(stored_run(), folder.path());

    const CompiledFiles files = read_compiled_files(folder.path() / kNames.scenario_file);
    EXPECT_EQ(files.scenario_file, folder.path() / kNames.scenario_file);
    EXPECT_EQ(files.cell_file, folder.path() / kNames.cell_file);
    EXPECT_EQ(files.plan_file, folder.path() / kNames.plan_file);
    EXPECT_EQ(files.scenario.slots, stored_run().slots);
    EXPECT_EQ(files.scenario.cells, stored_run().cells->all());
    ASSERT_TRUE(files.scenario.plan);
    EXPECT_TRUE(*files.scenario.plan == stored_run().plan);

    // Without the plan: the file is still named, so that no output lands on it.
    const CompiledFiles no_plan = read_compiled_files(folder.path() / kNames.scenario_file, false);
    // With plan reading off, no plan comes back, yet plan_file is still filled in.
    EXPECT_FALSE(no_plan.scenario.plan);
    EXPECT_EQ(no_plan.plan_file, folder.path() / kNames.plan_file);
    // Once the plan file is deleted, the default read gives an empty plan rather than an error.
    std::filesystem::remove(folder.path() / kNames.plan_file);
    EXPECT_FALSE(read_compiled_files(folder.path() / kNames.scenario_file).scenario.plan);
}

// Each case starts from a fresh folder of good files, spoils one of them, and expects
// CompiledFilesError whose text names that file and the reason.
TEST(CompiledFiles, SaysWhichFileCannotBeReadAndWhy) {
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> spoil;
        std::string message;  // {F} stands for the folder
    };
    const std::string sim = kNames.scenario_file.string();
    const std::string dat = kNames.cell_file.string();
    // The cut-short cases hold sizes the readers reject: 20 bytes is not a multiple of 15-byte
    // cells, and 40 bytes is below the 68 the first slot needs.
    const Case cases[] = {
        {"no scenario file", [&](const auto& f) { std::filesystem::remove(f / sim); },
         "{F}/" + sim + ": no such file"},
        {"no cell file", [&](const auto& f) { std::filesystem::remove(f / dat); },
         "{F}/" + dat + ": no such file"},
        {"a cell file cut short",
         [&](const auto& f) { write_file(f / dat, std::string(20, '\0')); },
         "{F}/" + dat + ": cell file: holds 20 bytes, not a whole number of 15-byte cells"},
        {"a scenario file cut short",
         [&](const auto& f) { write_file(f / sim, std::string(40, '\0')); },
         "{F}/" + sim +
             ": scenario file: holds 40 bytes and ends inside slot 1 of 87 (at least 68 bytes "
             "needed)"},
        {"a line name that leads out of the folder",
         [&](const auto& f) { write_file(f / sim, scenario_file_with_line_name("../x")); },
         "{F}/" + sim +
             ": the line name \"../x\" cannot make a file name: a path separator (/ or \\) may "
             "not stand in a name"},
        {"a line name holding an escape",
         [&](const auto& f) { write_file(f / sim, scenario_file_with_line_name("A\x1b")); },
         "{F}/" + sim +
             ": the line name \"A\\x1b\" cannot make a file name: a control byte may not stand "
             "in a name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        write_binary_files(stored_run(), folder.path());
        c.spoil(folder.path());
        std::string expected = c.message;
        // Every message opens with "{F}", so a single replace puts the folder path in its place.
        expected.replace(expected.find("{F}"), 3, folder.path().string());
        try {
            read_compiled_files(folder.path() / sim);
            // Reached only when the read returns instead of throwing.
            ADD_FAILURE() << "read";
        } catch (const CompiledFilesError& e) {
            EXPECT_EQ(std::string(e.what()), expected);
        }
    }
}

}  // namespace
}  // namespace railscen::analysis
