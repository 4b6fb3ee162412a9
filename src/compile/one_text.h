#pragma once

// One description text compiled as far as it can be without its partner being named: with the
// partner that lies beside it on disk, else with a neutral stand-in in its place. The editor and
// fmt, which each hold one text, check it so.

#include <filesystem>
#include <string>
#include <string_view>

#include "compile/compile_step.h"
#include "model/diagnostic.h"

namespace railscen {

// Which of the two formats a text is: by its name ("NAME_linea.txt" is a line description,
// "NAME_TRAIN-.txt" a train description), else by whether it holds the line length record.
SourceFile text_kind(const std::filesystem::path& path, std::string_view bytes);

// A neutral partner for a text compiled alone: a line long enough for any train record and free
// of objects, or a train with no records.
std::string_view stand_in_text(SourceFile missing);

// The text's partners in its folder by name, in the order to try them (partner_names): the
// paths alone, for a caller that may hold one of them in memory. `held` names texts of that
// folder the caller holds (an editor's open ones), which come before those on disk.
std::vector<std::filesystem::path> partner_candidates(const std::filesystem::path& text,
                                                      std::vector<std::string> held = {});

struct OneText {
    SourceFile kind = SourceFile::kLine;
    std::filesystem::path partner;  // empty: compiled against the stand-in
    Compiled compiled;
};

// The text (its bytes as they are now) compiled with the first partner beside it that can be
// read, or with the stand-in.
OneText compile_one_text(const std::filesystem::path& path, const std::string& bytes);

}  // namespace railscen
