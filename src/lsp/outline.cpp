/*
 * Builds the editor's document outline and the keyword list offered for completion, both named
 * from the record format tables. document_outline walks the lines classify_lines yields, turns
 * each section header into a section symbol and each record into a child of the latest section, or
 * a top-level entry before any section. Placed records carry their first number in metres in their
 * names. format_keywords lists every record kind of the line or train file with its field summary,
 * ranges and an insert text.
 */
#include "lsp/outline.h"

#include "compile/record_fields.h"

#include <string>

#include "lsp/positions.h"
#include "lsp/records.h"
#include "model/text_encoding.h"

namespace railscen::lsp {
namespace {

// Caps the records turned into entries; section headers after the cap are still listed.
constexpr std::size_t kMaxOutlineRecords = 20000;

TextRange line_range(const RecordLine& r, std::size_t from, std::size_t to) {
    // RecordLine lines are 1-based and the editor's 0-based; columns go through utf16_column on
    // the line's bytes.
    const int l = r.line - 1;
    return {l, utf16_column(r.text, from), l, utf16_column(r.text, to)};
}

OutlineSymbol symbol(const RecordLine& r, std::string name, std::string detail, SymbolKind kind) {
    // keyword_column is 1-based; the selection runs from the keyword to the first comma after it,
    // or to the line's end without one, while the full range covers the whole line.
    const auto first = static_cast<std::size_t>(r.keyword_column - 1);
    std::size_t last = r.text.find(',', first);
    if (last == std::string_view::npos) last = r.text.size();
    if (name.empty()) name = "?";  // an outline entry needs a name
    return {std::move(name),
            std::move(detail),
            kind,
            line_range(r, 0, r.text.size()),
            line_range(r, first, last),
            {}};
}

std::string record_name(const RecordLine& r, std::string_view name, std::size_t numbers,
                        bool with_metre) {
    std::string out(name);
    if (with_metre) {
        // A record whose first number is 6050 gets " 6050 m" after its name; with no number, or
        // with_metre unset, the bare name stays.
        const auto n = record_numbers(r.text, numbers);
        if (!n.empty()) out += " " + std::to_string(n[0]) + " m";
    }
    return out;
}

}  // namespace

std::vector<OutlineSymbol> document_outline(std::string_view text, SourceFile file) {
    std::vector<OutlineSymbol> out;
    // Points into out, which grows only by pushing a section (after which this is re-pointed to
    // it) or while this is null, so the pointer never survives a reallocation.
    OutlineSymbol* section = nullptr;
    std::size_t records = 0;
    for (const RecordLine& r : classify_lines(text, file)) {
        if (r.section && r.part != RecordLine::Part::kPreamble) {
            out.push_back(symbol(r, utf8_from_1252(r.keyword), "section", SymbolKind::kSection));
            section = &out.back();
            continue;
        }
        // A section line in the preamble is named "[generale]" rather than by its keyword.
        if (r.section) {  // "[generale]" itself
            out.push_back(symbol(r, "[generale]", "section", SymbolKind::kSection));
            section = &out.back();
            continue;
        }
        if (!r.is_record()) continue;
        // An outline of more records than anyone reads would only cost time to build and send.
        if (++records > kMaxOutlineRecords) continue;
        OutlineSymbol entry;
        // A line matching several kinds is shown by its first general match, else its first object
        // match, else its first train match.
        if (!r.general.empty()) {
            entry = symbol(r, std::string(info(r.general.front()).name), utf8_from_1252(r.keyword),
                           SymbolKind::kSetting);
        } else if (!r.objects.empty()) {
            const ObjectRecord o = r.objects.front();
            entry = symbol(r, record_name(r, info(o).name, 1, true), utf8_from_1252(r.keyword),
                           SymbolKind::kObject);
        } else {
            const TrainRecord t = r.train.front();
            if (t == TrainRecord::kStation) {
                const auto n = record_numbers(r.text, 1);
                entry = symbol(r, utf8_from_1252(station_name_in_row(r.text)),
                               "station" + (n.empty() ? "" : " at " + std::to_string(n[0]) + " m"),
                               SymbolKind::kStation);
            } else {
                // These train records sit at a position on the line, so they get a metre in their
                // name and the object symbol kind; the rest are settings.
                const bool placed = t == TrainRecord::kSignal || t == TrainRecord::kSlowdown ||
                                    t == TrainRecord::kCodeRow || t == TrainRecord::kSpeedLimit ||
                                    t == TrainRecord::kAdhesion;
                entry =
                    symbol(r, record_name(r, info(t).name, 1, placed), utf8_from_1252(r.keyword),
                           placed ? SymbolKind::kObject : SymbolKind::kSetting);
            }
        }
        if (section != nullptr) {
            // A section spans its records.
            section->range.end_line = entry.range.end_line;
            section->range.end_character = entry.range.end_character;
            section->children.push_back(std::move(entry));
        } else {
            out.push_back(std::move(entry));
        }
    }
    return out;
}

std::vector<KeywordEntry> format_keywords(SourceFile file) {
    std::vector<KeywordEntry> out;
    auto add = [&](const RecordInfo& i) {
        const RecordFormat& format = format_of(i);
        // The insert text is the keyword followed by a comma and two spaces, ready for the first
        // field.
        out.push_back({std::string(i.keyword), std::string(i.name) + ": " + field_summary(format),
                       std::string(format.about) + "\n" + field_ranges(format),
                       std::string(i.keyword) + ",  "});
    };
    // The loops rely on each enum running from 0 without gaps, up to kSignalRepetition, kSignBoard
    // and kStation.
    if (file == SourceFile::kLine) {
        for (int g = 0; g <= static_cast<int>(GeneralRecord::kSignalRepetition); ++g) {
            add(info(static_cast<GeneralRecord>(g)));
        }
        for (int o = 0; o <= static_cast<int>(ObjectRecord::kSignBoard); ++o) {
            add(info(static_cast<ObjectRecord>(o)));
        }
    } else {
        for (int t = 0; t <= static_cast<int>(TrainRecord::kStation); ++t) {
            add(info(static_cast<TrainRecord>(t)));
        }
    }
    return out;
}

}  // namespace railscen::lsp
