// railscen fmt FILE... [--check]: the description texts laid out in columns; --check only says
// which are not. A text is written only when the reader takes the same fields from it after.
// The errors a text holds are named after it, compiled with the partner beside it (or alone),
// so that a tidy text is not taken for a sound one; the exit status stays the layout's.

#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>

#include "analysis/shown.h"
#include "cli/commands.h"
#include "compile/one_text.h"
#include "description_text/text_layout.h"
#include "model/file_io.h"
#include "model/utf8_path.h"
#include "warnings/warnings.h"

namespace railscen::cli {
namespace {

struct FmtOptions {
    std::vector<std::string> files;
    bool check = false;
};

// The errors in the text as it now stands (the compile's and the findings that are errors), in
// compiler form, then what it was compiled with. The partner's own errors are its own.
void name_errors(const std::string& file, const std::filesystem::path& path,
                 const std::string& bytes, std::ostream& err) {
    const OneText one = compile_one_text(path, bytes);
    const Run& run = *one.compiled.run;
    SourceNames names;
    const std::string partner = one.partner.empty() ? "(no partner)" : utf8_name(one.partner);
    names.line = one.kind == SourceFile::kLine ? file : partner;
    names.train = one.kind == SourceFile::kLine ? partner : file;
    std::size_t count = 0;
    for (const Diagnostic& d : analysis::shown_diagnostics(run, analysis::check_warnings(run))) {
        if (d.severity != Severity::kError) continue;
        // Without a partner, what points at no text is the stand-in's doing.
        if (d.at ? d.at->file != one.kind : one.partner.empty()) continue;
        err << compiler_message(d, run.texts, names);
        ++count;
    }
    if (count == 0) return;
    err << "railscen: " << file << ": holds " << count << (count == 1 ? " error" : " errors")
        << (one.partner.empty() ? " (checked alone: no partner text beside it)"
                                : " (checked with " + partner + ")")
        << '\n';
}

int run_fmt(const FmtOptions& o, std::ostream& out, std::ostream& err) {
    int status = kExitOk;
    for (const std::string& file : o.files) {
        const std::filesystem::path path = utf8_path(file);
        const std::string text = read_input_file(path);
        const std::string laid_out = laid_out_text(text);
        if (laid_out == text) {
            name_errors(file, path, text, err);
            continue;
        }
        if (!same_fields(text, laid_out)) {
            err << "railscen: " << file
                << ": left as it is: laid out, the reader would take other fields from it\n";
            status = exit_status(FailureKind::kInput);
            continue;
        }
        if (o.check) {
            out << file << ": not laid out\n";
            if (status == kExitOk) status = kExitProblem;
            name_errors(file, path, text, err);
            continue;
        }
        // fmt lays out what its user may edit, and nothing of anyone else's.
        if (const std::string refusal = replacement_refusal(path); !refusal.empty()) {
            err << "railscen: " << file << ": left as it is: " << refusal << '\n';
            status = exit_status(FailureKind::kOutput);
            name_errors(file, path, text, err);
            continue;
        }
        write_file(path, laid_out);
        out << file << '\n';
        name_errors(file, path, laid_out, err);
    }
    return status;
}

}  // namespace

Command add_fmt_command(CLI::App& parent) {
    auto o = std::make_shared<FmtOptions>();
    CLI::App* app = parent.add_subcommand(
        "fmt", "lay out description texts: fields in columns per section, blanks normalised");
    app->add_option("FILE", o->files, "line or train description texts")->required();
    app->add_flag("--check", o->check,
                  "write nothing; exit 1 when a text is not laid out, naming it");
    return {app, [o](std::ostream& out, std::ostream& err) { return run_fmt(*o, out, err); }};
}

}  // namespace railscen::cli
