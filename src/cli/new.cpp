// railscen new NAME DIR: a small commented scenario pair to begin from, NAME_linea.txt and
// NAME_TRAIN-.txt, with one record of every kind. Files already there are left alone.

#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <memory>

#include "cli/commands.h"
#include "description_text/starter.h"
#include "model/file_io.h"
#include "model/file_names.h"
#include "model/utf8_path.h"

namespace railscen::cli {
namespace {

struct NewOptions {
    std::string name;
    std::string folder;
    std::string train = "R 1";
};

// A name for a new scenario: not empty, the name alone rather than a file name built from it,
// and one the scenario can store (stored_name, the compile's own rule).
std::string new_name(const std::string& name, const std::string& option) {
    const std::string works =
        "; a name is the line's or train's own, such as VELARO-CUSTRA or R 1, in characters "
        "Windows-1252 holds, without / \\ < > : \" | ? * or a control byte";
    if (name.empty()) throw UsageError(option + ": a name may not be empty" + works, option);
    for (const std::string_view ending : {".txt", ".sim", ".dat"}) {
        if (name.ends_with(ending)) {
            throw UsageError(option + ": \"" + name +
                                 "\" is a file name; give the name alone (L writes L_linea.txt)" +
                                 works,
                             option);
        }
    }
    return stored_name(name, option, works);
}

int run_new(const NewOptions& o, std::ostream& out) {
    const std::filesystem::path dir = utf8_path(o.folder);
    const std::string line_name = new_name(o.name, "NAME");
    const std::string train_name = new_name(o.train, "--train-name");
    const FileNames names = file_names(line_name, train_name);
    const std::filesystem::path line = dir / names.line_description;
    const std::filesystem::path train = dir / names.train_description;
    for (const std::filesystem::path& file : {line, train}) {
        std::error_code ec;
        if (std::filesystem::symlink_status(file, ec).type() !=
            std::filesystem::file_type::not_found) {
            throw ToolFailure(FailureKind::kOutput, file.string(),
                              file.string() + " is there already; left as it is");
        }
    }
    std::filesystem::create_directories(dir);
    const StarterTexts texts = starter_scenario(line_name, train_name);
    write_text_pair(line, texts.line_text, train, texts.train_text);
    out << line.string() << '\n' << train.string() << '\n';
    return kExitOk;
}

}  // namespace

Command add_new_command(CLI::App& parent) {
    auto o = std::make_shared<NewOptions>();
    CLI::App* app = parent.add_subcommand(
        "new", "write a small commented scenario pair to begin from, one record of every kind");
    app->add_option("NAME", o->name, "the line's name: NAME_linea.txt")->required();
    app->add_option("DIR", o->folder, "folder to write into (created when missing)")->required();
    app->add_option("--train-name", o->train, "the train's name: NAME_TRAIN-.txt")
        ->capture_default_str();
    return {app, [o](std::ostream& out, std::ostream&) { return run_new(*o, out); }};
}

}  // namespace railscen::cli
