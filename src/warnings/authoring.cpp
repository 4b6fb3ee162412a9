// Warnings on slips of the author's hand: rows out of order, fields past a record's end, text
// cut at a comma, tabs, UTF-8 texts, a train text that is none, the two texts swapped.

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "compile/record_fields.h"
#include "description_text/keywords.h"
#include "model/text_encoding.h"
#include "model/units_text.h"
#include "warnings/warnings.h"

namespace railscen::analysis {
namespace {

const char* row_name(RecordKind kind) {
    switch (kind) {
        case RecordKind::kGradient:
            return "gradient";
        case RecordKind::kCurve:
            return "curve";
        case RecordKind::kSpeedLimit:
            return "speed limit";
        case RecordKind::kAdhesion:
            return "adhesion";
        default:
            return "record";
    }
}

// The line a record ends on: its last field's line, or its keyword's line when it has no fields.
// extra_field_warnings compares a stray field's line with it.
int last_line(const SourceRecord& r) {
    return r.fields.empty() ? r.keyword.line : r.fields.back().line;
}

// Where each byte that matches `wanted` first stands on its line: one location per line.
template <typename Wanted>
std::vector<SourceLocation> first_on_each_line(std::string_view text, SourceFile file,
                                               Wanted wanted) {
    std::vector<SourceLocation> found;
    int line = 1;
    int column = 1;
    bool seen = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A lone CR ends a line as LF does. The CR of a CRLF falls through without moving the
        // column, so the pair counts as one line end.
        if (c == '\n' || (c == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) {
            ++line;
            column = 1;
            seen = false;
            continue;
        }
        if (!seen && wanted(c)) {
            found.push_back({file, line, column});
            seen = true;
        }
        if (c != '\r') ++column;
    }
    return found;
}

// Where the first byte past ASCII stands, eight bytes at a time; npos when there is none. Most
// texts have none or few, and an ASCII run is UTF-8 whatever follows it.
std::size_t first_high_byte(std::string_view text) {
    // The memcpy reads eight bytes without the alignment or aliasing rules of a pointer cast. The
    // mask tests the top bit of each byte, so a word holding a high byte stops the loop and the
    // byte loop below finds its exact place. That loop also covers the last fewer than eight
    // bytes.
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        if ((word & 0x8080808080808080u) != 0) break;
    }
    for (; i < text.size(); ++i) {
        if (static_cast<unsigned char>(text[i]) > 0x7f) return i;
    }
    return std::string_view::npos;
}

bool has_section(std::string_view text, std::string_view name) {
    // Plain substring search: exact case, anywhere in the text, not only at a line start.
    return text.find(name) != std::string_view::npos;
}

}  // namespace

std::vector<Diagnostic> order_warnings(const Run& run) {
    std::vector<Diagnostic> warnings;
    // Each kind is checked apart, so rows of other kinds between two gradient rows do not matter.
    for (const RecordKind kind : {RecordKind::kGradient, RecordKind::kCurve,
                                  RecordKind::kSpeedLimit, RecordKind::kAdhesion}) {
        const SourceRecord* previous = nullptr;
        for (const SourceRecord& r : run.records) {
            const std::optional<std::int64_t> at = written_number(r, kPositionField);
            // A row with no written position is skipped and never becomes the previous row.
            if (!r.is(kind) || !at) continue;
            const std::optional<std::int64_t> before =
                previous != nullptr ? written_number(*previous, kPositionField) : std::nullopt;
            // Only a strict fall warns, so two rows at the same position pass. With rows at 500
            // then 300, the warning stands at 300 and points at 500; the next row is then compared
            // with 300.
            if (before && *at < *before) {
                Diagnostic d =
                    warning("order", r.field_location(kPositionField),
                            std::string(row_name(kind)) + " row at " + std::to_string(*at) +
                                " m comes after the row at " + std::to_string(*before) +
                                " m; the rows of a section go up along the line");
                d.related.push_back({previous->field_location(kPositionField), "the row before"});
                warnings.push_back(std::move(d));
            }
            previous = &r;
        }
    }
    return warnings;
}

namespace {

// Digits right after a record's last number and its comma, with no blank: "1,5" meant as 1.5.
bool decimal_comma(const SourceRecord& owner, const SourceRecord& extra) {
    // The stray field must start exactly one column past the end of the number, where the comma
    // stands with no blank. For a field "1" at column 10 the comma is at 11, so the digits must
    // begin at 12. Only bare digits count.
    if (owner.fields.empty() || !owner.fields.back().number) return false;
    const RecordField& last = owner.fields.back();
    const std::string& digits = extra.keyword.text;
    return last.line == extra.keyword.line &&
           extra.keyword.column == last.column + static_cast<int>(last.text.size()) + 1 &&
           !digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

std::vector<Diagnostic> extra_field_warnings(const Run& run) {
    std::vector<Diagnostic> warnings;
    // Records with no kinds are stray fields the compile assigned to no record.
    const SourceRecord* owner = nullptr;  // the last record that was something
    int warned_line = 0;
    for (const SourceRecord& r : run.records) {
        if (!r.kinds.empty()) {
            owner = &r;
            continue;
        }
        // A stray field is reported only when it is on the same line and file as the end of the
        // record before it. warned_line keeps it to one warning per line, however many strays
        // follow.
        if (owner == nullptr || owner->file != r.file || last_line(*owner) != r.keyword.line ||
            warned_line == r.keyword.line) {
            continue;
        }
        warned_line = r.keyword.line;
        // A sign board or station whose last field is text lost the rest of that text at the
        // comma, which gets a clearer message than a plain extra field.
        const bool text_last =
            (owner->is(RecordKind::kSignBoard) || owner->is(RecordKind::kStation)) &&
            !owner->fields.empty() && !owner->fields.back().number;
        if (text_last) {
            warnings.push_back(warning("comma", r.location(),
                                       "the text \"" + owner->fields.back().text +
                                           "\" ends at a comma; \"" + r.keyword.text +
                                           "\" after it is dropped (a text cannot hold a comma)"));
        } else if (decimal_comma(*owner, r)) {
            const RecordField& whole = owner->fields.back();
            warnings.push_back(warning("extra-field", r.location(),
                                       "a decimal comma? \"" + whole.text + "," + r.keyword.text +
                                           "\" is read as " + whole.text + " and then \"" +
                                           r.keyword.text +
                                           "\", a field of no record, which is dropped: the "
                                           "fields are whole numbers"));
        } else {
            warnings.push_back(warning("extra-field", r.location(),
                                       "\"" + r.keyword.text + "\" after the \"" +
                                           owner->keyword.text + "\" record's " +
                                           std::to_string(owner->fields.size()) +
                                           " fields belongs to no record and is dropped"));
        }
    }
    return warnings;
}

std::vector<Diagnostic> text_warnings(const Run& run) {
    std::vector<Diagnostic> warnings;
    for (const SourceFile file : {SourceFile::kLine, SourceFile::kTrain}) {
        const std::optional<std::string>& text = run.texts.of(file);
        if (!text) continue;
        // The find is a quick test that spares the line walk for a text with no tab.
        if (text->find('\t') != std::string::npos) {
            for (const SourceLocation& at :
                 first_on_each_line(*text, file, [](char c) { return c == '\t'; })) {
                warnings.push_back(warning("tab", at, "a tab separates nothing here; use blanks"));
            }
        }
        // The bytes before the first high byte are ASCII, so testing the rest as UTF-8 tests the
        // whole text. One encoding warning is given per file.
        const std::size_t high = first_high_byte(*text);
        if (high != std::string_view::npos &&
            looks_like_utf8(std::string_view(*text).substr(high))) {
            // The scan is bound to find at least the byte first_high_byte found, so front() has an
            // element.
            const std::vector<SourceLocation> first = first_on_each_line(
                *text, file, [](char c) { return static_cast<unsigned char>(c) > 0x7f; });
            warnings.push_back(warning(
                "encoding", first.front(),
                "the text is UTF-8, but the compiler reads Windows-1252 (\"\xe8\" would become "
                "\"\xc3\xa8\"); save it as Windows-1252 or compile with --from-utf8"));
        }
    }
    return warnings;
}

std::vector<Diagnostic> train_text_warnings(const Run& run) {
    std::vector<Diagnostic> warnings;
    // Whether any record from the given file has a keyword the matcher accepts.
    auto holds = [&](SourceFile file, auto matches) {
        return std::any_of(run.records.begin(), run.records.end(), [&](const SourceRecord& r) {
            return r.file == file && matches(r.keyword.text);
        });
    };
    // A line record is a general or an object keyword. A text that holds even one of them is not
    // taken for a train text.
    auto line_like = [](std::string_view k) {
        return !general_matches(k).empty() || !object_matches(k, true).empty();
    };
    auto train_like = [](std::string_view k) { return !train_matches(k).empty(); };
    // A line text whose records are all train records is a train text: the compile stops in it
    // before it reads the other text.
    if (run.texts.line && !holds(SourceFile::kLine, line_like) &&
        holds(SourceFile::kLine, train_like)) {
        warnings.push_back(warning("swapped", {SourceFile::kLine, 0, 0},
                                   "the line description reads like a train description (its "
                                   "records are train records): are the two files swapped?"));
        return warnings;
    }
    const std::optional<std::string>& train = run.texts.train;
    if (!train) return warnings;
    const SourceLocation whole_train{SourceFile::kTrain, 0, 0};
    // The section name is looked for as a substring, so it counts even where it does not stand
    // alone on a line.
    if (!has_section(*train, "[generale]")) {
        warnings.push_back(warning("train-text", whole_train,
                                   "the train description has no \"[generale]\" section; the "
                                   "compile reads no record from it"));
    }
    return warnings;
}

}  // namespace railscen::analysis
