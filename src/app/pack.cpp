#include "app/pack.h"

#include "compile/compile_step.h"
#include "description_text/description_writers.h"
#include "model/diagnostic.h"
#include "model/file_io.h"
#include "model/file_names.h"
#include "model/run.h"
#include "paper/stored_documents.h"

namespace railscen {

PackResult run_pack(const std::filesystem::path& folder, const std::function<void()>& show_window) {
    Run run = make_run();
    show_window();
    // A second pack started in the same folder waits here until this run has ended.
    const FolderLock lock(folder);

    const FileNames names = file_names(run.line_name, run.train_name);
    const std::filesystem::path line_file = folder / names.line_description;
    const std::filesystem::path train_file = folder / names.train_description;
    int descriptions_written = 0;
    Compiled compiled;
    try {
        dati_linea(folder, run.line_name, run.train_name);
        ++descriptions_written;
        dati_treno(folder, run.line_name, run.train_name);
        ++descriptions_written;
        dati_note(folder, run.line_name, run.train_name);
        dati_rallentamenti(folder, run.line_name, run.train_name);
        dati_scheda(folder, run.line_name, run.train_name);
        FolderSource source(line_file, train_file);
        compiled = compile_scenario(std::move(run), source, 1, folder);
    } catch (const FileError&) {
        // A failed run takes away the description texts it wrote (a complete run deletes them
        // too); the files written before the failure stay whole.
        std::error_code ignored;
        if (descriptions_written > 0) std::filesystem::remove(line_file, ignored);
        if (descriptions_written > 1) std::filesystem::remove(train_file, ignored);
        throw;
    }

    PackResult result;
    const Run& compiled_run = *compiled.run;
    if (compiled.fatal) {
        result.status = kExitFatal;
        result.fatal = compiled.fatal;
    } else if (compiled_run.error_code != 0) {
        result.status = kExitScenarioCode;
        const Diagnostic* recorded = recorded_diagnostic(compiled_run);
        result.message =
            "scenario-pack: " +
            (recorded != nullptr ? one_line(*recorded) : code_heading(compiled_run.error_code));
    }
    return result;
}

}  // namespace railscen
