// railscen sources DIR: the stored scenario's description texts and documents, exactly as the
// pack writes them, without compiling or deleting anything. Files already there are an author's
// work: they are replaced only with --force.

#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <memory>

#include "cli/commands.h"
#include "model/file_io.h"
#include "model/file_names.h"
#include "model/text_encoding.h"
#include "model/utf8_path.h"
#include "paper/stored_documents.h"

namespace railscen::cli {
namespace {

// folder is the DIR argument as UTF-8 text, turned into a path by utf8_path.
struct SourcesOptions {
    std::string folder;
    bool force = false;
};

// Builds the five paths from the stored scenario's fixed names and refuses to write if any of them
// exists, unless --force is given. It then creates the folder, locks it, writes the files and
// prints each path on its own line.
int run_sources(const SourcesOptions& o, std::ostream& out) {
    const std::filesystem::path dir = utf8_path(o.folder);
    const FileNames names = file_names(kScenarioLineName, kScenarioTrainName);
    std::vector<std::filesystem::path> files;
    for (const std::filesystem::path& name :
         {names.line_description, names.train_description, names.notes_sheet, names.slowdown_form,
          names.timetable_sheet}) {
        files.push_back(dir / name);
    }
    if (!o.force) {
        std::vector<std::filesystem::path> taken;
        for (const std::filesystem::path& file : files) {
            std::error_code ec;
            // symlink_status does not follow links, so a dangling link also counts as taken, and
            // any status error other than not_found counts as taken too.
            if (std::filesystem::symlink_status(file, ec).type() !=
                std::filesystem::file_type::not_found) {
                taken.push_back(file);
            }
        }
        if (!taken.empty()) {
            std::string message =
                "these files are there already and are left as they are (--force replaces "
                "them):";
            for (const auto& file : taken) message += "\n  " + terminal_text(file.string());
            // The failure names the first taken file and its message lists all of them, so nothing
            // is written when even one exists.
            throw ToolFailure(FailureKind::kOutput, taken.front().string(), message);
        }
    }
    // The folder is made, with any missing parents, before the lock is taken on it.
    std::filesystem::create_directories(dir);
    const FolderLock lock(dir);
    write_sources_and_documents(dir, kScenarioLineName, kScenarioTrainName);
    for (const auto& file : files) out << file.string() << '\n';
    return kExitOk;
}

}  // namespace

Command add_sources_command(CLI::App& parent) {
    auto o = std::make_shared<SourcesOptions>();
    CLI::App* app = parent.add_subcommand(
        "sources", "write the stored scenario's line and train descriptions and documents");
    app->add_option("DIR", o->folder, "folder to write into (created when missing)")->required();
    app->add_flag("--force", o->force, "replace files that are there already");
    return {app, [o](std::ostream& out, std::ostream&) { return run_sources(*o, out); }};
}

}  // namespace railscen::cli
