/*
 * Describes every record of the line and train descriptions in tables, field by field, and turns
 * those tables into keyword lookup, field positions, short and full summaries, clearer parse
 * diagnostics and the Markdown format reference. Each RecordFormat row points at its own
 * FieldFormat array, whose order is the order of the fields after the keyword. Lookups by kind
 * return the first row of that kind, so where several rows share a kind (the three progressives,
 * the three backgrounds) the first one listed answers. The row order also decides the order of
 * exact keyword matches and of the generated reference.
 */
#include "model/record_format.h"

#include <stdexcept>

#include <array>
#include <cctype>

#include "model/error_codes.h"

namespace railscen {
namespace {

// One text for every position field checked against the grid, so every row that quotes the rule
// reads alike.
constexpr std::string_view kGridRule = "(position + 100) / 50 within the grid, else code 15";

// Each field row gives name, unit, range and what the value becomes, with an optional fifth value,
// a Storage kind; rows that give none take the member's default. Position in the array is the
// field's number in the record: field_ranges and the diagnostics print it as index + 1.
constexpr FieldFormat kLength[] = {
    {"length", "m", "up to 1000000",
     "scenario slot 84 finish; the grid and plan reach length + 7000 m"},
};
// One table shared by all three progressive records.
constexpr FieldFormat kProgressive[] = {
    {"origin", "m", "a line position",
     "scenario slots 81-83 start, ordered by origin, highest first"},
    {"value", "m", "a kilometric value", "scenario slots 81-83 finish"},
    {"flag", "", "0 or 1 (1 adds 100 to the value)", "scenario slots 81-83 position"},
};
// The three background records differ only in the slot part their one setting goes to, so each has
// its own table.
constexpr FieldFormat kBackgroundOne[] = {
    {"setting", "", "any whole number", "scenario slot 85 start, unchanged"},
};
constexpr FieldFormat kBackgroundTwo[] = {
    {"setting", "", "any whole number", "scenario slot 85 position, unchanged"},
};
constexpr FieldFormat kBackgroundThree[] = {
    {"setting", "", "any whole number", "scenario slot 85 finish, unchanged"},
};
// Both fields of the repetition stretch are taken in metres.
constexpr FieldFormat kRepetition[] = {
    {"start", "m", "a multiple of 50", "scenario slot 86 start"},
    {"end", "m", "a multiple of 50; 0 for no repetition", "scenario slot 86 finish"},
};
// The gradient row's range and becomes texts are what the reference prints; the Storage kind names
// how the value is kept.
constexpr FieldFormat kGradient[] = {
    {"position", "m", "ascending; (position + 100) / 50 within the grid, else code 15",
     "the cells' gradient layer (gradient + 100) from here to the next gradient"},
    {"gradient", "per mille", "signed, -100 to 155", "the cells' gradient layer",
     Storage::kGradient},
};
constexpr FieldFormat kCurve[] = {
    {"start", "m", "ascending, not overlapping the curve before",
     "the plan: the track turns from here"},
    {"length", "m", "positive", "the plan: the track turns for this many metres"},
};
constexpr FieldFormat kMountain[] = {
    {"start", "m", kGridRule, "the cells' mountain layer from here"},
    {"end", "m", "after the start", "the cells' mountain layer up to here"},
    {"kind", "", "1 to 10; 11 to 20: kind - 10 with spacer cells", "the mountain layer's value",
     Storage::kMountainKind},
};
// Nine fields: three left speeds and the left stripes, then three right speeds and the right
// stripes.
constexpr FieldFormat kSpeedBoard[] = {
    {"position", "m", kGridRule, "a speed-board cell (kind 6)"},
    {"vas", "km/h", "a multiple of 5, up to 1635", "the cell's left speeds, packed",
     Storage::kBoardLeft},
    {"vbs", "km/h", "a multiple of 5, up to 1635", "the cell's left speeds, packed",
     Storage::kBoardLeft},
    {"vcs", "km/h", "a multiple of 5, up to 1635", "the cell's left speeds, packed",
     Storage::kBoardLeft},
    {"strisces", "", "0 to 2 stripes", "the cell's left stripes", Storage::kDigit},
    {"vad", "km/h", "a multiple of 5, up to 495; empty for a board on the left only",
     "the cell's right speeds, packed", Storage::kBoardRight},
    {"vbd", "km/h", "a multiple of 5, up to 495; empty for a board on the left only",
     "the cell's right speeds, packed", Storage::kBoardRight},
    {"vcd", "km/h", "a multiple of 5, up to 495; empty for a board on the left only",
     "the cell's right speeds, packed", Storage::kBoardRight},
    {"strisced", "", "0 to 2 stripes", "the cell's right stripes", Storage::kDigit},
};
// The text runs to the next comma, so it cannot hold one.
constexpr FieldFormat kSignBoard[] = {
    {"position", "m", kGridRule, "a sign cell (kind 14) naming its slot"},
    {"text", "", "free text without a comma", "a scenario slot from 80 down"},
};
constexpr FieldFormat kBrakedMass[] = {
    {"percentage", "%", "a whole number", "scenario slot 84 start"},
};
constexpr FieldFormat kCars[] = {
    {"cars", "", "a whole number", "scenario slot 84 position"},
};
constexpr FieldFormat kSpeedLimit[] = {
    {"position", "m", kGridRule, "the cells' speed-limit layer from here to the next row"},
    {"speed", "km/h", "a multiple of 5, 0 to 1275 (stored as speed / 5)",
     "the cells' speed-limit layer", Storage::kFives},
};
constexpr FieldFormat kAdhesion[] = {
    {"position", "m", kGridRule, "the cells' adhesion layer from here to the next row"},
    {"value", "", "0 to 255", "the cells' adhesion layer", Storage::kByte},
};
// The three clock fields may be separated by blanks or commas, as the record's row says.
constexpr FieldFormat kClock[] = {
    {"hour", "h", "0 to 23", "scenario slot 86 word3"},
    {"minute", "min", "0 to 59", "scenario slot 86 word4"},
    {"second", "s", "0 to 59", "scenario slot 86 word5"},
};
constexpr FieldFormat kSand[] = {
    {"setting", "", "-32768 to 32767", "scenario slot 86 word1"},
};
// Eleven fields in the order the author types them: the left head's type and three aspects, rapp,
// then the right head's type and three aspects, then tempo.
constexpr FieldFormat kSignal[] = {
    {"posizione", "m", "at least 325; (position + 100) / 50 within the grid, else code 15",
     "a signal cell and its approach cells"},
    {"sx", "", "left head type: 1, or 2 (stores tempo)", "the signal cell, packed with dx and rapp",
     Storage::kHeadType},
    {"s1", "", "one digit: the left head's first aspect", "the signal cell", Storage::kDigit},
    {"s2", "", "one digit: the left head's second aspect", "the signal cell", Storage::kDigit},
    {"s3", "", "one digit: the left head's third aspect", "the signal cell", Storage::kDigit},
    {"rapp", "", "one digit", "the signal cell, as the tens of the packed type", Storage::kDigit},
    {"dx", "", "right head type: 0 (none), 1 or 2", "the signal cell, packed with sx",
     Storage::kHeadType},
    {"d1", "", "one digit: the right head's first aspect; 0 without a right head",
     "the signal cell", Storage::kDigit},
    {"d2", "", "one digit: the right head's second aspect", "the signal cell", Storage::kDigit},
    {"d3", "", "one digit: the right head's third aspect", "the signal cell", Storage::kDigit},
    {"tempo", "", "0, or 101 to 255 (1 to 100 are raised to 101)", "the signal cell's time",
     Storage::kSignalTime},
};
// The field names are kept as the descriptions spell them; field_index looks them up by these
// exact names.
constexpr FieldFormat kSlowdown[] = {
    {"x", "m", kGridRule, "the slowdown's start cell"},
    {"v", "km/h", "the slowdown's speed, up to 32767", "the slowdown's cells", Storage::kWord},
    {"l", "m", "its end within the grid, else code 15", "the slowdown's end cell"},
    {"f_tt", "", "-32768 to 32767", "stored in the start and end cells", Storage::kWord},
    {"f_ta", "", "not 0: four warning marks before it (start past 1500 m)", "marker cells"},
    {"d_v", "", "not 0: a second value, up to 32767", "the slowdown's cells", Storage::kWord},
};
// A value of 0 or less still makes a point, only without a value.
constexpr FieldFormat kCodeRow[] = {
    {"position", "m", kGridRule,
     "a code cell (kind 12, or 13 without a value); its cell must be free, else code 7"},
    {"value", "", "above 0: kept, up to 32767; 0 or less: a point without value",
     "the cell's value", Storage::kPositiveWord},
};
// Seventeen fields ending in the name, a text field: place_field_failure relies on a text field
// standing last when it suspects a number was left out.
constexpr FieldFormat kStation[] = {
    {"position", "m", "a multiple of 50 (code 8); (position + 800) / 50 within the grid",
     "the station slot's position: the zone's centre"},
    {"category", "", "0 to 255; see the categories", "the station slot's category"},
    {"length", "m", "a multiple of 100 (code 9)", "the zone's extent (not kept)"},
    {"flag", "", "0 to 255", "the station slot's flag, unchanged"},
    {"byte4", "", "0 to 255; cleared below 600 m and at the first station",
     "the station slot's byte4"},
    {"byte3", "", "0 to 255; not 0: the zone ends 50 m further", "the station slot's byte3"},
    {"word1", "", "-32768 to 32767", "the station slot's word1, unchanged"},
    {"word2", "", "-32768 to 32767", "the station slot's word2, unchanged"},
    {"byte1", "", "0 to 255", "the station slot's byte1, unchanged"},
    {"word3", "", "-32768 to 32767", "the station slot's word3, unchanged"},
    {"word4", "", "-32768 to 32767", "the station slot's word4, unchanged"},
    {"word5", "", "-32768 to 32767", "the station slot's word5, unchanged"},
    {"byte2", "s", "0 to 255: the seconds the train stands there, 0 where it passes",
     "the station slot's byte2, unchanged"},
    {"hour", "h", "0 to 23; all three 0: no timed call", "the slot's time, hour x 3600 + ..."},
    {"minute", "min", "0 to 59", "the slot's time"},
    {"second", "s", "0 to 59", "the slot's time"},
    {"name", "", "text without a comma", "the station slot's text"},
};

// Each row: keyword, what the reader looks for, title, source file, kind, description, fields.
// find_record_format tries exact keyword and title in this order, record_format by kind takes the
// first row of a kind, and the reference lists records in this order within each file's section.
constexpr RecordFormat kRecords[] = {
    {"lunghezza percorso", "\"percorso\" and \"lunghezza\", any case", "line length",
     SourceFile::kLine, RecordKind::kLength,
     "the line's length; required, first in the general section", kLength},
    {"progressiva chilometrica tre", "\"tre\" and \"progressiva\", exact case",
     "kilometric progressive three", SourceFile::kLine, RecordKind::kProgressive,
     "the third kilometric progressive definition", kProgressive},
    {"progressiva chilometrica due", "\"due\" and \"progressiva\", exact case",
     "kilometric progressive two", SourceFile::kLine, RecordKind::kProgressive,
     "the second kilometric progressive definition", kProgressive},
    {"progressiva chilometrica uno", "\"uno\" and \"progressiva\", exact case",
     "kilometric progressive one", SourceFile::kLine, RecordKind::kProgressive,
     "the first kilometric progressive definition", kProgressive},
    {"sfondo uno", "\"sfondo\" and \"uno\", exact case", "background one", SourceFile::kLine,
     RecordKind::kBackground, "the first scenery setting, carried for the simulator",
     kBackgroundOne},
    {"sfondo due", "\"sfondo\" and \"due\", exact case", "background two", SourceFile::kLine,
     RecordKind::kBackground, "the second scenery setting", kBackgroundTwo},
    {"sfondo tre", "\"sfondo\" and \"tre\", exact case", "background three", SourceFile::kLine,
     RecordKind::kBackground, "the third scenery setting", kBackgroundThree},
    {"ripetizione segnali 4 codici",
     "\"segnali\" and \"ripetizione\", exact case; a 4 or a 9 in it", "signal repetition",
     SourceFile::kLine, RecordKind::kSignalRepetition,
     "the stretch with signal repetition in the cab, with 4 or 9 codes", kRepetition},
    {"pendenza", "\"pendenza\", any case", "gradient", SourceFile::kLine, RecordKind::kGradient,
     "the gradient from this position to the next gradient row", kGradient},
    {"curvad3", "\"curva\", any case; s (left) or d (right), a class digit 1 to 6", "curve",
     SourceFile::kLine, RecordKind::kCurve,
     "a curve of constant radius, its side and class in the keyword; read only with the plan",
     kCurve},
    {"montagna", "\"montagna\", any case", "mountain", SourceFile::kLine, RecordKind::kMountain,
     "a mountain or tunnel stretch", kMountain},
    {"indicatori_vmax", "\"indicatori_v\", any case", "speed board", SourceFile::kLine,
     RecordKind::kSpeedBoard,
     "a maximum-speed board: three speeds and stripes for each side; the train runs on the left "
     "track and reads the left side's",
     kSpeedBoard},
    {"cartello_indicatore", "\"cartello\" and \"indicat\", any case", "sign board",
     SourceFile::kLine, RecordKind::kSignBoard, "a sign board with free text", kSignBoard},
    {"percentuale massa frenata", "\"frenata\" and \"massa\", any case", "braked mass",
     SourceFile::kTrain, RecordKind::kBrakedMass, "the train's braked-mass percentage",
     kBrakedMass},
    {"numero vetture", "\"vetture\", any case", "cars", SourceFile::kTrain, RecordKind::kCars,
     "the number of cars of the train", kCars},
    {"velocita", "\"velocit\", any case", "speed limit", SourceFile::kTrain,
     RecordKind::kSpeedLimit, "the train's speed limit from this position to the next row",
     kSpeedLimit},
    {"aderenza", "\"aderenza\", any case", "adhesion", SourceFile::kTrain, RecordKind::kAdhesion,
     "the adhesion from this position to the next row", kAdhesion},
    {"orologio", "\"orologio\", any case", "clock", SourceFile::kTrain, RecordKind::kClock,
     "the clock at the start of the run; blanks or commas between the numbers", kClock},
    {"sabbia", "\"sabbia\", any case", "sand", SourceFile::kTrain, RecordKind::kSand,
     "the sand setting", kSand},
    {"segnale", "\"segnale\", any case", "signal", SourceFile::kTrain, RecordKind::kSignal,
     "a signal with a left and an optional right head", kSignal},
    {"rallentamento", "\"rallentamento\", any case", "slowdown", SourceFile::kTrain,
     RecordKind::kSlowdown, "a temporary slowdown", kSlowdown},
    {"abbattimento", "\"abbattimento\", any case", "code drop point", SourceFile::kTrain,
     RecordKind::kCodeRow, "a point where the cab code drops", kCodeRow},
    {"stazione", "\"stazione\", any case", "station", SourceFile::kTrain, RecordKind::kStation,
     "a station: its zone, stop, timetable time and name; stations take slots 1, 2, 3 in order",
     kStation},
};

// Each class digit with its curvature in 1/m and the radius as text; the radius is the inverse,
// e.g. 1 / 0.0004 is 2500 m.
constexpr CurveClass kCurveClasses[] = {
    {'1', 0.0001, "10000 m"}, {'2', 0.0002, "5000 m"}, {'3', 0.0004, "2500 m"},
    {'4', 0.001, "1000 m"},   {'5', 0.002, "500 m"},   {'6', 0.003, "333.3 m"},
};

// Station categories with what each does, printed as the station record's extra table.
constexpr StationCategory kStationCategories[] = {
    {"5, 6", "the zone is computed as for a halt; no approach marks"},
    {"7, 8", "the zone is computed as for an origin; byte3 and byte4 are cleared"},
    {"below 25", "a stop cell is written (and four approach marks, except 5 and 6)"},
    {"25 and above", "no stop cell: the train passes"},
};

// "length (m)" for a field with a unit, the bare name ("flag") for one without.
std::string with_unit(const FieldFormat& f) {
    return f.unit.empty() ? std::string(f.name)
                          : std::string(f.name) + " (" + std::string(f.unit) + ")";
}

}  // namespace

// Spans over the static tables, valid for the whole run.
std::span<const RecordFormat> record_formats() {
    return kRecords;
}
std::span<const CurveClass> curve_classes() {
    return kCurveClasses;
}
std::span<const StationCategory> station_categories() {
    return kStationCategories;
}

namespace {

// A word as an author may type it: in any case, with an accented vowel (UTF-8) for the plain
// one the keywords use ("velocità" is "velocita").
std::string folded(std::string_view word) {
    // Folds byte by byte; the output is never longer than the input, since a two-byte accented
    // letter becomes one plain letter.
    std::string out;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const auto c = static_cast<unsigned char>(word[i]);
        // A lead byte of 0xC3 with a following byte may start an accented Latin letter.
        if (c == 0xC3 && i + 1 < word.size()) {
            // U+00C0 to U+00FC are C3 80 to C3 BC; the small letters' second byte is the
            // capital's with 0x20 set.
            const auto letter = static_cast<unsigned char>(word[i + 1]) | 0x20;
            // Indexed by the folded second byte minus 0xA0; '?' marks letters with no plain
            // equivalent, which fall through to the byte-wise lowering below. "à" (C3 A0) and "À"
            // (C3 80, which becomes A0 with 0x20 set) both give index 0, 'a'.
            const char* const kPlain = "aaaaaaaceeeeiiii?nooooo?ouuuu";  // U+00E0 to U+00FC
            // The bounds match the table's 29 letters, 0xA0 to 0xBC.
            if (letter >= 0xA0 && letter <= 0xBC && kPlain[letter - 0xA0] != '?') {
                out += kPlain[letter - 0xA0];
                // Skips the second byte just consumed.
                ++i;
                continue;
            }
        }
        // Any other byte is lowered on its own; the unsigned char keeps tolower's argument in
        // range.
        out += static_cast<char>(std::tolower(c));
    }
    return out;
}

}  // namespace

const RecordFormat* find_record_format(std::string_view word) {
    // Tried in order: an exact keyword or title, then the curve pattern, then a prefix that fits
    // one record alone.
    const std::string w = folded(word);
    for (const RecordFormat& r : kRecords) {
        // Titles count too, so "Line Length" finds the length record once folded.
        if (w == r.keyword || w == r.title) return &r;
    }
    // A curve names its side and class in its keyword: "curvas3" is a curve as "curvad3" is.
    if (w.size() == 7 && w.starts_with("curva") && (w[5] == 's' || w[5] == 'd') && w[6] >= '1' &&
        w[6] <= '6') {
        // "curvas3" has 7 letters, side s and class 3, so it is a curve; "curvad7" fails the digit
        // test and goes on to the prefix step, where it is no prefix of any keyword and finds
        // nothing.
        return record_format(RecordKind::kCurve);
    }
    // A first word is enough where it is one record's: "curva", "progressiva" is not.
    const RecordFormat* found = nullptr;
    // "pend" fits only pendenza and finds it; "progressiva" or "sfondo" fits three rows and finds
    // nothing; an empty word finds nothing.
    for (const RecordFormat& r : kRecords) {
        if (!w.empty() && r.keyword.starts_with(w)) {
            // A second fitting row ends the search at once: an ambiguous prefix names no record.
            if (found != nullptr) return nullptr;
            found = &r;
        }
    }
    return found;
}

// Linear search; for a kind shared by several rows this returns the first listed, e.g.
// "progressiva chilometrica tre" for kProgressive.
const RecordFormat* record_format(RecordKind kind) {
    for (const RecordFormat& r : kRecords) {
        if (r.kind == kind) return &r;
    }
    return nullptr;
}

// A name the table lacks, or a kind with no row, is a mismatch between code and table, so it
// throws logic_error rather than reporting an input error. field_index(kSignal, "rapp") is 5.
std::size_t field_index(RecordKind kind, std::string_view name) {
    if (const RecordFormat* format = record_format(kind)) {
        for (std::size_t i = 0; i < format->fields.size(); ++i) {
            if (format->fields[i].name == name) return i;
        }
    }
    throw std::logic_error("the format table has no field \"" + std::string(name) + "\"");
}

// One line of names with units, e.g. "origin (m), value (m), flag" for a progressive.
std::string field_summary(const RecordFormat& record) {
    std::string out;
    for (const FieldFormat& f : record.fields) {
        if (!out.empty()) out += ", ";
        out += with_unit(f);
    }
    return out;
}

// One numbered line per field, e.g. "1. start (m): a multiple of 50".
std::string field_ranges(const RecordFormat& record) {
    std::string out;
    for (std::size_t i = 0; i < record.fields.size(); ++i) {
        const FieldFormat& f = record.fields[i];
        out += std::to_string(i + 1) + ". " + with_unit(f) + ": " + std::string(f.range) + "\n";
    }
    return out;
}

namespace {

bool is_text(const FieldFormat& f) {
    // Only fields named "name" or "text" count as text; every other field is a whole number.
    return f.name == "name" || f.name == "text";
}

// 1 gives "a whole number"; 0 to 17 are spelled out, larger counts use digits; the plural just
// adds "s".
std::string counted(std::size_t n, std::string_view what) {
    static constexpr std::array<std::string_view, 18> kWords = {
        "no",     "one",      "two",      "three",   "four",    "five",
        "six",    "seven",    "eight",    "nine",    "ten",     "eleven",
        "twelve", "thirteen", "fourteen", "fifteen", "sixteen", "seventeen"};
    if (n == 1) return "a " + std::string(what);
    const std::string word = n < kWords.size() ? std::string(kWords[n]) : std::to_string(n);
    return word + " " + std::string(what) + "s";
}

}  // namespace

// For the station: "the station is sixteen whole numbers and a text: position, category, ..." with
// every field name in order.
std::string record_form(const RecordFormat& record) {
    std::size_t numbers = 0;
    std::size_t texts = 0;
    std::string names;
    for (const FieldFormat& f : record.fields) {
        (is_text(f) ? texts : numbers) += 1;
        if (!names.empty()) names += ", ";
        names += f.name;
    }
    std::string out = "the " + std::string(record.title) + " is ";
    if (numbers > 0) out += counted(numbers, "whole number");
    if (numbers > 0 && texts > 0) out += " and ";
    if (texts > 0) out += counted(texts, "text");
    return out + ": " + names;
}

// Rewrites a diagnostic about a field so that it names the field and the record's form. It acts
// only when the diagnostic points exactly at the last field read of the last record; any other
// diagnostic is left as it is.
void place_field_failure(const std::vector<SourceRecord>& records, Diagnostic& d) {
    if (records.empty() || !d.at) return;
    const SourceRecord& r = records.back();
    if (r.fields.empty() || r.file != d.at->file) return;
    const RecordField& failed = r.fields.back();
    if (failed.line != d.at->line || failed.column != d.at->column) return;
    const std::size_t index = r.fields.size() - 1;
    const RecordFormat* format = nullptr;
    // A record may carry several kinds; the first whose table reaches the failing field's index is
    // the one used.
    for (const RecordKind kind : r.kinds) {
        const RecordFormat* f = record_format(kind);
        if (f != nullptr && index < f->fields.size()) {
            format = f;
            break;
        }
    }
    if (format == nullptr) return;
    // The failing field stands on the record's own line: the reason gains the record's form, or a
    // message about a field left out.
    if (failed.line == r.keyword.line) {
        // A text where a number belongs, before the record's closing text: a field left out
        // before it.
        const bool text_last =
            format->fields.back().name == "name" || format->fields.back().name == "text";
        // Only when the failing field is a text where a number belongs and the record's last field
        // is a text further on. A station missing one number has its name read at index 15, so it
        // is reported as standing in field 16, second.
        if (!failed.number && text_last && index + 1 < format->fields.size()) {
            d.reason = "\"" + failed.text + "\" stands in field " + std::to_string(index + 1) +
                       ", " + std::string(format->fields[index].name) +
                       ", where a whole number belongs: is a field missing before it? " +
                       record_form(*format);
            return;
        }
        // Appended to the reason already given, not put in its place.
        d.reason += ": " + record_form(*format);
        return;
    }
    // The record's own line ended before this field: the reader took the next line's first
    // field in its place. The caret goes under the record's last field on its own line.
    const FieldFormat& lacked = format->fields[index];
    SourceLocation own = r.location();
    std::string after = "its keyword";
    // Walks the fields before the failing one and keeps the last that still stands on the
    // keyword's line; the first field on another line stops the walk. With none, the caret stays
    // at the record and the message says "its keyword".
    for (std::size_t i = 0; i < index; ++i) {
        if (r.fields[i].line != r.keyword.line) break;
        own = {r.file, r.fields[i].line, r.fields[i].column};
        after = "field " + std::to_string(i + 1) + ", " + std::string(format->fields[i].name);
    }
    // Put first among the related places so that the note on the borrowed field reads before any
    // others.
    d.related.insert(d.related.begin(), RelatedLocation{*d.at, "the next line's \"" + failed.text +
                                                                   "\" was read in its place"});
    // The caret moves from the borrowed field to the end of the record's own line.
    d.at = own;
    d.reason = "the " + std::string(format->title) + " record lacks field " +
               std::to_string(index + 1) + ", " + std::string(lacked.name) +
               ": its line ends after " + after + "; " + record_form(*format);
}

namespace {

// Extra material for three kinds alone: the curve classes, the station categories and the signal's
// packing note, as Markdown tables or indented plain text.
void add_tables(std::string& out, const RecordFormat& record, bool markdown) {
    if (record.kind == RecordKind::kCurve) {
        out += markdown ? "\n| class digit | curvature (1/m) | radius |\n|---|---|---|\n"
                        : "\n  class  radius\n";
        for (const CurveClass& c : kCurveClasses) {
            // to_string gives six decimals ("0.000100"); trailing zeros are stripped to "0.0001".
            // Every curvature has a nonzero digit, so a bare "0." never results.
            std::string k = std::to_string(c.curvature);
            while (k.ends_with('0')) k.pop_back();
            out += markdown
                       ? "| " + std::string(1, c.digit) + " | " + k + " | " +
                             std::string(c.radius) + " |\n"
                       : "  " + std::string(1, c.digit) + "      " + std::string(c.radius) + "\n";
        }
    }
    if (record.kind == RecordKind::kStation) {
        out +=
            markdown ? "\n| categories | what the loader does |\n|---|---|\n" : "\n  categories\n";
        for (const StationCategory& c : kStationCategories) {
            out += markdown
                       ? "| " + std::string(c.categories) + " | " + std::string(c.meaning) + " |\n"
                       : "  " + std::string(c.categories) + ": " + std::string(c.meaning) + "\n";
        }
    }
    if (record.kind == RecordKind::kSignal) {
        // The signal gets a sentence rather than a table.
        const std::string_view aspects =
            "the aspect digits s1-s3 and d1-d3 and the types sx and dx are packed by decimal "
            "digits into one cell value: a value above 9 no longer separates from its "
            "neighbours";
        out +=
            markdown ? "\n" + std::string(aspects) + ".\n" : "\n  " + std::string(aspects) + "\n";
    }
}

}  // namespace

// A header naming keyword, source file and title, then the description and what the reader looks
// for, then each numbered field with its range and what it becomes, then any extra table.
std::string record_reference(const RecordFormat& record) {
    std::string out =
        std::string(record.keyword) + " (" + (record.file == SourceFile::kLine ? "line" : "train") +
        " description): " + std::string(record.title) + "\n  " + std::string(record.about) +
        "\n  the reader looks for " + std::string(record.looks_for) + "\n\n";
    for (std::size_t i = 0; i < record.fields.size(); ++i) {
        const FieldFormat& f = record.fields[i];
        out += "  " + std::to_string(i + 1) + ". " + with_unit(f) + ": " + std::string(f.range) +
               "\n     becomes " + std::string(f.becomes) + "\n";
    }
    add_tables(out, record, false);
    return out;
}

// Built entirely from the tables: the line records, then the train records, each in table order,
// then one section per error code.
std::string format_reference_markdown() {
    std::string out =
        "# The description formats\n\n"
        "Generated from the tool's tables of records (`railscen explain RECORD` prints the\n"
        "same), of error codes (`railscen explain N`) and of warnings; a test fails when this\n"
        "file and the tables differ. Fields follow the keyword, separated by commas or blanks;\n"
        "a text field runs to the next comma or the line's end.\n";
    // Each pass keeps only the records of its own file, in table order.
    for (const SourceFile file : {SourceFile::kLine, SourceFile::kTrain}) {
        out += file == SourceFile::kLine ? "\n## The line description (NAME_linea.txt)\n"
                                         : "\n## The train description (NAME_TRAIN-.txt)\n";
        for (const RecordFormat& r : kRecords) {
            if (r.file != file) continue;
            out += "\n### " + std::string(r.keyword) + ": " + std::string(r.title) + "\n\n" +
                   std::string(r.about) + ". The reader looks for " + std::string(r.looks_for) +
                   ".\n\n| # | field | unit | range | becomes |\n|---|---|---|---|---|\n";
            for (std::size_t i = 0; i < r.fields.size(); ++i) {
                const FieldFormat& f = r.fields[i];
                out += "| " + std::to_string(i + 1) + " | " + std::string(f.name) + " | " +
                       std::string(f.unit) + " | " + std::string(f.range) + " | " +
                       std::string(f.becomes) + " |\n";
            }
            add_tables(out, r, true);
        }
    }
    out +=
        "\n## Error codes\n\n"
        "The codes a compile records or ends with; `railscen explain N` prints the same.\n";
    // Error codes in the order error_code_table gives them, each with meaning, raiser and remedy.
    for (const ErrorCodeInfo& e : error_code_table()) {
        out += "\n### error " + std::to_string(e.code) + "\n\n**" + std::string(e.meaning) +
               "**\n\n- raised by: " + std::string(e.raised_by) +
               "\n- remedy: " + std::string(e.remedy) + "\n";
    }
    return out;
}

}  // namespace railscen
