/*
 * Compiles a single description text. It decides whether the text is the line or the train, looks
 * in its folder for a readable partner of the other kind, and falls back to a minimal built-in
 * text of that kind when none reads. The result holds the kind, the partner's path (empty when
 * none was used) and the compile.
 */
#include "compile/one_text.h"

#include <algorithm>

#include "compile/scenario_folder.h"
#include "description_text/field_reader.h"
#include "loader/description_source.h"
#include "model/file_io.h"
#include "model/file_names.h"
#include "model/utf8_path.h"

namespace railscen {
namespace {

constexpr std::string_view kLineSuffix = "_linea.txt";
constexpr std::string_view kTrainSuffix = "-.txt";

bool ends_with(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

}  // namespace

// The file name decides first: "x_linea.txt" is a line and "x-.txt" is a train. Otherwise a text
// that holds both words, in any case, counts as a line, and anything else as a train.
SourceFile text_kind(const std::filesystem::path& path, std::string_view bytes) {
    const std::string name = utf8_name(path.filename());
    if (ends_with(name, kLineSuffix)) return SourceFile::kLine;
    if (ends_with(name, kTrainSuffix)) return SourceFile::kTrain;
    return contains_any_case(bytes, "lunghezza") && contains_any_case(bytes, "percorso")
               ? SourceFile::kLine
               : SourceFile::kTrain;
}

std::string_view stand_in_text(SourceFile missing) {
    return missing == SourceFile::kLine
               ? "[generale]\r\nlunghezza percorso,    1000000\r\n[curve]\r\n[fine]\r\n"
               : "[generale]\r\n[fine]\r\n";
}

std::vector<std::filesystem::path> partner_candidates(const std::filesystem::path& text,
                                                      std::vector<std::string> held) {
    // A bare file name is listed in the current folder, and joining an empty parent_path below
    // keeps the candidates relative to that folder too.
    const std::filesystem::path folder =
        text.has_parent_path() ? text.parent_path() : std::filesystem::path(".");
    std::vector<std::string> on_disk;
    std::error_code ec;
    // A folder that cannot be listed, or an error partway through, ends the listing with what has
    // been gathered so far and throws nothing.
    for (auto it = std::filesystem::directory_iterator(folder, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        on_disk.push_back(utf8_name(it->path().filename()));
    }
    // The names passed in come before the sorted listing, so the candidate order does not depend
    // on the order the system lists files in; repeats are dropped below.
    std::sort(on_disk.begin(), on_disk.end());
    held.insert(held.end(), on_disk.begin(), on_disk.end());
    std::vector<std::filesystem::path> out;
    for (const std::string& name : partner_names(utf8_name(text.filename()), held)) {
        const std::filesystem::path path = text.parent_path() / utf8_path(name);
        if (std::find(out.begin(), out.end(), path) == out.end()) out.push_back(path);
    }
    return out;
}

OneText compile_one_text(const std::filesystem::path& path, const std::string& bytes) {
    OneText one;
    one.kind = text_kind(path, bytes);
    const SourceFile other = one.kind == SourceFile::kLine ? SourceFile::kTrain : SourceFile::kLine;
    std::string partner(stand_in_text(other));
    // The first candidate that reads wins. If none reads, the partner stays the minimal text and
    // one.partner stays empty.
    for (const std::filesystem::path& candidate : partner_candidates(path)) {
        try {
            partner = read_input_file(candidate);
            one.partner = candidate;
            break;
        } catch (const FileError&) {
            // a partner that cannot be read (a folder, no permission) is passed over
        }
    }
    // A stand-in line has no curves to check against a plan.
    const std::int32_t with_plan = one.partner.empty() && one.kind == SourceFile::kTrain ? 0 : 1;
    Run run = make_run(kScenarioLineName, kScenarioTrainName, with_plan);
    if (!one.partner.empty()) {
        const std::filesystem::path& line = one.kind == SourceFile::kLine ? path : one.partner;
        const std::filesystem::path& train = one.kind == SourceFile::kLine ? one.partner : path;
        // When the partner's file names follow the pattern, they name the run; otherwise the run
        // keeps the stored scenario's names.
        if (auto names = names_from_files(line.filename().string(), train.filename().string())) {
            run.line_name = names->line_name;
            run.train_name = names->train_name;
        }
    }
    // MemorySource takes the line text first, so the kind decides which slot this text fills.
    MemorySource source(one.kind == SourceFile::kLine ? bytes : partner,
                        one.kind == SourceFile::kLine ? partner : bytes);
    one.compiled = compile_scenario(std::move(run), source, with_plan);
    return one;
}

}  // namespace railscen
