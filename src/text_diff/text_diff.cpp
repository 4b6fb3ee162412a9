// What changed between two versions of a scenario's texts, told from the records each compile
// read: objects by their position, profiles over the stretches where they differ, stations by
// their name, settings by what they set.

#include <algorithm>
#include <cmath>
#include <functional>

#include "compile/record_fields.h"
#include "compile/scenario.h"
#include "description_text/keywords.h"
#include "model/record_format.h"
#include "model/text_encoding.h"
#include "model/units_text.h"
#include "text_diff/text_diff.h"
#include "timing/run_times.h"

namespace railscen::analysis {
namespace {

// The number in field i, an empty field reading as 0 as the loader reads it.
std::optional<std::int64_t> number(const SourceRecord& r, std::size_t i) {
    // A field index past the record's end gives no number rather than reading out of range.
    if (i >= r.fields.size()) return std::nullopt;
    // A field the loader parsed as a number is returned as that number.
    if (r.fields[i].number) return r.fields[i].number;
    // Unparsed text gives no number, so callers can tell a textual field from a numeric one.
    if (r.fields[i].text.empty()) return 0;
    return std::nullopt;
}

// Renders a field for a change report: the number in decimal, or else its text converted from
// Windows-1252 to UTF-8 and wrapped in quotes.
std::string n(const SourceRecord& r, std::size_t i) {
    const std::optional<std::int64_t> v = number(r, i);
    return v ? std::to_string(*v) : "\"" + utf8_from_1252(r.fields[i].text) + "\"";
}

// Formats a position or length in metres with the " m" suffix appended to metres_text's rendering.
std::string m(std::int64_t metres) {
    return metres_text(metres) + " m";
}

// Records of this one kind that hold its fields whole, the first a number.
std::vector<const SourceRecord*> records_of(const Run& run, RecordKind kind, std::size_t fields) {
    // Records carrying several kinds at once are skipped, and so are records too short for the
    // kind's format. The position field must read as a number (an empty field counts as 0), so
    // callers may dereference it without a check.
    std::vector<const SourceRecord*> found;
    for (const SourceRecord& r : run.records) {
        if (r.kinds.size() == 1 && r.kinds.front() == kind && r.fields.size() >= fields &&
            number(r, kPositionField)) {
            found.push_back(&r);
        }
    }
    return found;
}

// ---- objects at a position -------------------------------------------------------------

using Fields = std::vector<std::pair<std::string, std::string>>;

// One positioned object from one run. Items of the same kind always carry their fields in the same
// order, so two lists of fields can be compared whole or pair by pair.
struct Item {
    std::int64_t at = 0;
    Fields fields;
    std::string near;  // " between ... and ...", for slowdowns
};

// Joins every field as "name value" with ", " between them, for an object that was added or
// removed.
std::string all_fields(const Fields& fields) {
    std::string text;
    for (const auto& [name, value] : fields) {
        text += (text.empty() ? "" : ", ") + name + " " + value;
    }
    return text;
}

// Compares the two lists position by position and only as far as the shorter one runs, labelling
// each difference with a's field name. For example, a speed of 60 km/h against 80 km/h gives
// "speed 60 km/h -> 80 km/h".
std::string changed_fields(const Fields& a, const Fields& b) {
    std::string text;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i].second == b[i].second) continue;
        text += (text.empty() ? "" : "; ") + a[i].first + " " + a[i].second + " -> " + b[i].second;
    }
    return text;
}

// Both lists arrive as copies and are not resized after sorting, so the Item pointers gathered
// below stay valid until the function returns.
void compare_items(const std::string& subject, std::vector<Item> a, std::vector<Item> b,
                   std::vector<TextChange>& out) {
    const auto by_place = [](const Item& x, const Item& y) { return x.at < y.at; };
    // A stable sort keeps objects that share a position in the order they were read, so duplicates
    // at one place are paired first with first.
    std::stable_sort(a.begin(), a.end(), by_place);
    std::stable_sort(b.begin(), b.end(), by_place);
    std::vector<const Item*> gone;
    std::vector<const Item*> come;
    std::size_t i = 0;
    std::size_t j = 0;
    // Merge walk over the two sorted lists: a position found only in a goes to gone, one found
    // only in b goes to come, and equal positions are paired and their fields compared.
    while (i < a.size() || j < b.size()) {
        if (j == b.size() || (i < a.size() && a[i].at < b[j].at)) {
            gone.push_back(&a[i++]);
        } else if (i == a.size() || b[j].at < a[i].at) {
            come.push_back(&b[j++]);
        } else {
            if (a[i].fields != b[j].fields) {
                // The change is reported at b's position, which here equals a's.
                out.push_back(
                    {b[j].at, {}, subject, "changed", changed_fields(a[i].fields, b[j].fields)});
            }
            ++i;
            ++j;
        }
    }
    // An object gone from one place and come to another, alike in all else, has moved.
    for (const Item*& g : gone) {
        for (const Item*& c : come) {
            if (c == nullptr || c->fields != g->fields) continue;
            out.push_back({c->at, {}, subject, "moved", "from " + m(g->at) + c->near});
            g = nullptr;
            c = nullptr;
            break;
        }
    }
    // Gone objects that found no partner are reported as removed, at their old position.
    for (const Item* g : gone) {
        if (g != nullptr)
            out.push_back({g->at, {}, subject, "removed", all_fields(g->fields) + g->near});
    }
    for (const Item* c : come) {
        if (c != nullptr)
            out.push_back({c->at, {}, subject, "added", all_fields(c->fields) + c->near});
    }
}

// A field of a record of this kind, by its name in the format table.
std::size_t at(RecordKind kind, std::string_view name) {
    // Looks the name up in the record format table to get the field's index for this kind.
    return field_index(kind, name);
}

// Reads three consecutive numeric fields, with a textual field counting as 0. All three zero reads
// as "none"; otherwise they are joined, so 60, 0 and 80 give "60/0/80 km/h".
std::string speeds(const SourceRecord& r, std::size_t first) {
    const std::int64_t a = number(r, first).value_or(0);
    const std::int64_t b = number(r, first + 1).value_or(0);
    const std::int64_t c = number(r, first + 2).value_or(0);
    if (a == 0 && b == 0 && c == 0) return "none";
    return std::to_string(a) + "/" + std::to_string(b) + "/" + std::to_string(c) + " km/h";
}

// Stations by their place along the line, for saying where a slowdown lies.
std::string between_stations(const Train& train, std::int64_t from, std::int64_t to) {
    // When Train::around finds no station on one side, the note is left empty and the slowdown is
    // reported without a place.
    const Train::Around around = train.around(from, to);
    if (around.before == nullptr || around.after == nullptr) return "";
    return " (between " + utf8_from_1252(around.before->name) + " and " +
           utf8_from_1252(around.after->name) + ")";
}

std::vector<Item> items(const Run& run, RecordKind kind) {
    // Only slowdowns need the compiled train for their station note. Every other kind uses an
    // empty Train, so scenario_of is never called for it.
    const Train train = kind == RecordKind::kSlowdown ? scenario_of(run).train : Train{};
    std::vector<Item> found;
    const RecordFormat& format = *record_format(kind);
    const auto field = [kind](std::string_view name) { return at(kind, name); };
    // Passing the format's field count keeps only records that hold every field of the format, so
    // the field lookups below stay in range.
    for (const SourceRecord* r : records_of(run, kind, format.fields.size())) {
        Item item;
        item.at = *number(*r, kPositionField);
        switch (kind) {
            case RecordKind::kSpeedBoard:
                item.fields = {{"left", speeds(*r, field("vas"))},
                               {"left stripes", n(*r, field("strisces"))},
                               {"right", speeds(*r, field("vad"))},
                               {"right stripes", n(*r, field("strisced"))}};
                break;
            case RecordKind::kSignBoard:
                item.fields = {
                    {"text", "\"" + utf8_from_1252(r->fields[field("text")].text) + "\""}};
                break;
            case RecordKind::kSignal: {
                // Heads, aspects and time by the format table's names, after the position.
                for (std::size_t f = kPositionField + 1; f < format.fields.size(); ++f)
                    item.fields.emplace_back(std::string(format.fields[f].name), n(*r, f));
                break;
            }
            case RecordKind::kCodeRow:
                item.fields = {{"value", n(*r, field("value"))}};
                break;
            case RecordKind::kMountain: {
                const std::size_t end = field("end");
                // A numeric end is shown in metres. Text is quoted as it stands.
                item.fields = {{"to", number(*r, end) ? m(*number(*r, end)) : n(*r, end)},
                               {"kind", n(*r, field("kind"))}};
                break;
            }
            case RecordKind::kSlowdown: {
                item.fields = {{"speed", n(*r, field("v")) + " km/h"},
                               {"length", n(*r, field("l")) + " m"},
                               {"f_tt", n(*r, field("f_tt"))},
                               {"f_ta", n(*r, field("f_ta"))},
                               {"d_v", n(*r, field("d_v"))}};
                // The stretch used for the place note runs from the position over the length
                // field. A textual length counts as 0.
                item.near =
                    between_stations(train, item.at, item.at + number(*r, field("l")).value_or(0));
                break;
            }
            // Kinds with no case here get no fields. Two of them at the same place therefore
            // always compare equal, and only their adding, removal or moving is reported.
            default:
                break;
        }
        found.push_back(std::move(item));
    }
    return found;
}

// ---- profiles ---------------------------------------------------------------------------

// A value that holds over a stretch: none before a profile's first row, or off a curve.
using Level = std::optional<double>;

// A half-open stretch [from, to) of the line over which level holds.
struct Span {
    std::int64_t from;
    std::int64_t to;
    Level level;
};

// Rows that each hold from their position to the next row's, in the order of the line.
std::vector<Span> step_rows(const Run& run, RecordKind kind, std::int64_t end) {
    // Each span starts out reaching to end. Only the last span after sorting keeps that end.
    std::vector<Span> spans;
    // A profile row: its position, then the value from there on.
    for (const SourceRecord* r : records_of(run, kind, kPositionField + 2)) {
        const std::optional<std::int64_t> v = number(*r, kPositionField + 1);
        // Rows whose value is text are dropped, so the previous row's value extends over their
        // stretch.
        if (v) spans.push_back({*number(*r, kPositionField), end, static_cast<double>(*v)});
    }
    std::stable_sort(spans.begin(), spans.end(),
                     [](const Span& x, const Span& y) { return x.from < y.from; });
    // Each span is closed where the next one begins. Rows at 0 with value 5 and at 1000 with value
    // -3, with end 5000, give [0,1000)=5 and [1000,5000)=-3. Two rows at one position leave the
    // first empty, so the later one wins.
    for (std::size_t i = 0; i + 1 < spans.size(); ++i) spans[i].to = spans[i + 1].from;
    return spans;
}

// Curves over their length, with their signed curvature.
std::vector<Span> curve_spans(const Run& run) {
    std::vector<Span> spans;
    for (const SourceRecord* r : records_of(run, RecordKind::kCurve, kStretchEndField + 1)) {
        const std::optional<std::int64_t> from = number(*r, kPositionField);
        // The field at kStretchEndField is read as the curve's length and added to its start.
        const std::optional<std::int64_t> length = number(*r, kStretchEndField);
        const std::optional<double> k = curve_curvature(r->keyword.text);
        // Records with a textual length, or whose keyword gives no curvature, are left out, so
        // their stretch counts as straight.
        if (length && k) spans.push_back({*from, *from + *length, *k});
    }
    return spans;
}

// The level of a profile at positions that only go up: the last span begun by then, while it
// lasts (spans of one profile do not overlap), in one pass however long the line.
class LevelCursor {
  public:
    // The sort makes the cursor's single forward scan valid whatever order the spans arrive in.
    explicit LevelCursor(std::vector<Span> spans) : spans_(std::move(spans)) {
        std::stable_sort(spans_.begin(), spans_.end(),
                         [](const Span& x, const Span& y) { return x.from < y.from; });
    }
    // Queries must not decrease, because next_ never moves back. With spans [0,100)=2 and
    // [200,300)=4, at(150) gives none (past the first span's end) and at(250) gives 4.
    Level at(std::int64_t metres) {
        while (next_ < spans_.size() && spans_[next_].from <= metres) ++next_;
        // Returns none before the first span and in any gap after the last span that has begun.
        if (next_ == 0 || metres >= spans_[next_ - 1].to) return std::nullopt;
        return spans_[next_ - 1].level;
    }

  private:
    std::vector<Span> spans_;
    // Index of the first span that has not begun by the last query.
    std::size_t next_ = 0;
};

void compare_profiles(const std::string& subject, const std::vector<Span>& a,
                      const std::vector<Span>& b, std::int64_t end,
                      const std::function<std::string(const Level&)>& words,
                      std::vector<TextChange>& out) {
    // The breaks are the end plus every span boundary from both sides. Between two neighbouring
    // breaks neither profile can change, so sampling each stretch at its start is enough.
    std::vector<std::int64_t> breaks = {end};
    for (const auto* spans : {&a, &b}) {
        for (const Span& s : *spans) {
            breaks.push_back(s.from);
            breaks.push_back(s.to);
        }
    }
    std::sort(breaks.begin(), breaks.end());
    breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
    LevelCursor in_a(a);
    LevelCursor in_b(b);
    std::optional<Span> before;
    std::optional<Span> after;
    const auto flush = [&] {
        if (!before) return;
        // A missing old level means the stretch was added and a missing new one means it was
        // removed. Both cannot be missing, since equal levels are never kept pending.
        const char* what = !before->level ? "added" : !after->level ? "removed" : "changed";
        out.push_back({before->from, before->to, subject, what,
                       words(before->level) + " -> " + words(after->level)});
        before.reset();
        after.reset();
    };
    // Breaks at or past end are not visited, and a stretch is cut off at end.
    for (std::size_t i = 0; i + 1 < breaks.size() && breaks[i] < end; ++i) {
        const std::int64_t from = breaks[i];
        const std::int64_t to = std::min(breaks[i + 1], end);
        const Level la = in_a.at(from);
        const Level lb = in_b.at(from);
        if (la == lb) {
            flush();
            continue;
        }
        // Neighbouring stretches with the same pair of levels are merged into one report. For
        // example, a at 5 over [0,1000) against b at 5 over [0,400) and 7 over [400,1000) gives
        // one change over 400 to 1000, "5 per mille -> 7 per mille".
        if (before && before->to == from && before->level == la && after->level == lb) {
            before->to = to;
            after->to = to;
            continue;
        }
        flush();
        before = Span{from, to, la};
        after = Span{from, to, lb};
    }
    flush();
}

// The value is rounded to the nearest whole number before the unit is appended.
std::string level_words(const Level& level, const char* unit) {
    if (!level) return "none";
    return std::to_string(std::llround(*level)) + unit;
}

// The sign of the curvature gives the side, negative meaning left, and the radius is its inverse.
// For example, -0.002 reads as a left curve of radius 500 m.
std::string curve_words(const Level& k) {
    if (!k || *k == 0) return "straight";
    return std::string(*k < 0 ? "left" : "right") + " curve of radius " +
           metres_text(std::llround(1.0 / std::fabs(*k))) + " m";
}

// ---- stations ---------------------------------------------------------------------------

struct Station {
    std::int64_t at;
    std::string name;  // UTF-8
    // Clock time, where 0 means untimed.
    std::int64_t time;
    // Dwell in seconds, 0 when the row gives none.
    std::int64_t dwell;
    Fields fields;  // everything else the row gives, by the format table's names
};

// The station fields told apart by their own words rather than in the list of the rest.
bool told_apart(std::size_t f) {
    using namespace station_field;
    // These fields are kept out of fields because Station has its own members for them. Listing
    // them in fields as well would report a time or name change twice.
    return f == kPosition || f == kDwell || f == kHour || f == kMinute || f == kSecond ||
           f == kName;
}

std::vector<Station> stations(const Run& run) {
    const RecordFormat& format = *record_format(RecordKind::kStation);
    std::vector<Station> found;
    // Requiring the name field keeps station_name and the fields loop in range.
    for (const SourceRecord* r : records_of(run, RecordKind::kStation, station_field::kName + 1)) {
        Station s{*number(*r, station_field::kPosition),
                  utf8_from_1252(station_name(*r)),
                  station_time(*r).value_or(0),
                  station_dwell(*r).value_or(0),
                  {}};
        for (std::size_t f = 0; f < format.fields.size(); ++f) {
            if (told_apart(f)) continue;
            const FieldFormat& field = format.fields[f];
            s.fields.emplace_back(
                std::string(field.name),
                n(*r, f) +
                    (field.unit.empty() || !number(*r, f) ? "" : " " + std::string(field.unit)));
        }
        found.push_back(std::move(s));
    }
    return found;
}

std::string time_words(std::int64_t t) {
    return t == 0 ? "untimed" : clock_text(t);
}

std::string dwell_words(std::int64_t seconds) {
    return std::to_string(seconds) + " s";
}

std::string quoted(const std::string& name) {
    return "\"" + name + "\"";
}

// Each difference adds one word and one detail. Time and dwell share the single word "retimed", so
// a station renamed and moved reads "renamed, moved".
void compare_station(const Station& a, const Station& b, std::vector<TextChange>& out) {
    std::vector<std::string> what;
    std::vector<std::string> detail;
    if (a.name != b.name) {
        what.emplace_back("renamed");
        detail.push_back("name " + quoted(a.name) + " -> " + quoted(b.name));
    }
    if (a.at != b.at) {
        what.emplace_back("moved");
        detail.push_back("from " + m(a.at) + " to " + m(b.at));
    }
    if (a.time != b.time || a.dwell != b.dwell) what.emplace_back("retimed");
    if (a.time != b.time)
        detail.push_back("time " + time_words(a.time) + " -> " + time_words(b.time));
    if (a.dwell != b.dwell)
        detail.push_back("dwell " + dwell_words(a.dwell) + " -> " + dwell_words(b.dwell));
    if (a.fields != b.fields) {
        what.emplace_back("changed");
        detail.push_back(changed_fields(a.fields, b.fields));
    }
    if (what.empty()) return;
    std::string w;
    std::string d;
    for (std::size_t i = 0; i < what.size(); ++i) w += (i == 0 ? "" : ", ") + what[i];
    for (std::size_t i = 0; i < detail.size(); ++i) d += (i == 0 ? "" : "; ") + detail[i];
    // The report uses b's position and name, so a renamed station is listed under its new name.
    out.push_back({b.at, {}, "station " + quoted(b.name), w, d});
}

// Each pass pairs every still-unpaired station of a with the first unpaired one in b that
// satisfies the key. Later passes see only what earlier passes left, and the last pass pairs by
// equal index in read order.
void compare_stations(const std::vector<Station>& a, const std::vector<Station>& b,
                      std::vector<TextChange>& out) {
    std::vector<bool> a_used(a.size(), false);
    std::vector<bool> b_used(b.size(), false);
    // First by name, then by place (a renamed station), then by the order read: a station
    // both moved and renamed keeps its slot.
    const std::function<bool(std::size_t, std::size_t)> keys[] = {
        [&](std::size_t i, std::size_t j) { return a[i].name == b[j].name; },
        [&](std::size_t i, std::size_t j) { return a[i].at == b[j].at; },
        [](std::size_t i, std::size_t j) { return i == j; }};
    for (const auto& same : keys) {
        for (std::size_t i = 0; i < a.size(); ++i) {
            // The test on a_used stops the scan as soon as station i is paired, so each station is
            // used at most once.
            for (std::size_t j = 0; j < b.size() && !a_used[i]; ++j) {
                if (b_used[j] || !same(i, j)) continue;
                a_used[i] = b_used[j] = true;
                compare_station(a[i], b[j], out);
            }
        }
    }
    const auto whole = [](const Station& s) {
        return (s.time == 0 ? std::string("untimed") : "timed " + clock_text(s.time)) + ", dwell " +
               dwell_words(s.dwell) + ", " + all_fields(s.fields);
    };
    // Stations left over after all three passes are reported whole, as removed from a or added in
    // b.
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!a_used[i])
            out.push_back({a[i].at, {}, "station " + quoted(a[i].name), "removed", whole(a[i])});
    }
    for (std::size_t j = 0; j < b.size(); ++j) {
        if (!b_used[j])
            out.push_back({b[j].at, {}, "station " + quoted(b[j].name), "added", whole(b[j])});
    }
}

// ---- settings of the whole scenario -----------------------------------------------------

struct Setting {
    // The value is already rendered as text, so settings compare by their displayed form.
    std::string name;
    std::string value;
};

std::vector<Setting> settings(const Run& run) {
    std::vector<Setting> found;
    for (const SourceRecord& r : run.records) {
        // Records carrying several kinds are not read as settings.
        if (r.kinds.size() != 1) continue;
        const RecordKind kind = r.kinds.front();
        // The record's fields, all whole numbers: the setting is read whole.
        const auto all_numbers = [&]() {
            for (std::size_t i = 0; i < record_format(kind)->fields.size(); ++i) {
                if (!number(r, i)) return false;
            }
            return true;
        };
        const auto value = [&](std::string_view name) { return n(r, at(kind, name)); };
        const auto metres = [&](std::string_view name) { return m(*number(r, at(kind, name))); };
        switch (kind) {
            case RecordKind::kLength:
                if (all_numbers()) found.push_back({"line length", metres("length")});
                break;
            case RecordKind::kProgressive:
            case RecordKind::kBackground: {
                if (!all_numbers()) break;
                static const char* const kWhich[] = {"",
                                                     "kilometric progressive three",
                                                     "kilometric progressive two",
                                                     "kilometric progressive one",
                                                     "background one",
                                                     "background two",
                                                     "background three"};
                // One keyword may match several general records, and each match with an index from
                // 1 to 6 becomes its own setting. Indexes outside that range are skipped so kWhich
                // is never read past its end.
                for (const GeneralRecord g : general_matches(r.keyword.text)) {
                    const auto i = static_cast<std::size_t>(g);
                    if (i == 0 || i > 6) continue;
                    found.push_back({kWhich[i], kind == RecordKind::kBackground
                                                    ? value("setting")
                                                    : "origin " + metres("origin") + ", value " +
                                                          metres("value") + ", flag " +
                                                          value("flag")});
                }
                break;
            }
            case RecordKind::kSignalRepetition:
                if (all_numbers()) {
                    const std::optional<int> codes = repetition_code_count(r.keyword.text);
                    found.push_back({"signal repetition",
                                     metres("start") + " to " + metres("end") + ", " +
                                         (codes ? std::to_string(*codes) : "no") + " codes"});
                }
                break;
            case RecordKind::kBrakedMass:
                if (all_numbers()) found.push_back({"braked mass", value("percentage") + " %"});
                break;
            case RecordKind::kCars:
                if (all_numbers()) found.push_back({"number of cars", value("cars")});
                break;
            case RecordKind::kSand:
                if (all_numbers()) found.push_back({"sand", value("setting")});
                break;
            case RecordKind::kClock:
                if (all_numbers()) {
                    // A record with no clock start shows clock 0.
                    found.push_back({"clock", clock_text(clock_start(r).value_or(0))});
                }
                break;
            default:
                break;
        }
    }
    return found;
}

// Settings have no position, so every change is reported without a place.
void compare_settings(const std::vector<Setting>& a, const std::vector<Setting>& b,
                      std::vector<TextChange>& out) {
    // A setting given twice counts as its last.
    const auto last = [](const std::vector<Setting>& list, const std::string& name) {
        const Setting* found = nullptr;
        for (const Setting& s : list) {
            if (s.name == name) found = &s;
        }
        return found;
    };
    std::vector<std::string> names;
    // Names are gathered in first-seen order, a's before b's, so the reports come out in a stable
    // order.
    for (const auto* list : {&a, &b}) {
        for (const Setting& s : *list) {
            if (std::find(names.begin(), names.end(), s.name) == names.end())
                names.push_back(s.name);
        }
    }
    for (const std::string& name : names) {
        const Setting* x = last(a, name);
        const Setting* y = last(b, name);
        if (x == nullptr) {
            out.push_back({{}, {}, name, "added", y->value});
        } else if (y == nullptr) {
            out.push_back({{}, {}, name, "removed", x->value});
        } else if (x->value != y->value) {
            out.push_back({{}, {}, name, "changed", x->value + " -> " + y->value});
        }
    }
}

// With cells present, the line length is the cell count times 50. Otherwise it is the finish of
// the route slot.
std::int64_t line_end(const Run& run) {
    if (run.cells) return static_cast<std::int64_t>(run.cells->size()) * 50;
    return run.slots[kRouteSlot].finish;
}

}  // namespace

std::string TextChange::line() const {
    std::string where;
    // A stretch is written "from-to m: " and a single place "at m: ". A change with no place gets
    // no prefix.
    if (metres) where = metres_text(*metres) + (end_metres ? "-" + m(*end_metres) : " m") + ": ";
    return where + subject + " " + what + (detail.empty() ? "" : ": " + detail);
}

std::vector<TextChange> text_changes(const Run& a, const Run& b) {
    std::vector<TextChange> out;
    compare_settings(settings(a), settings(b), out);
    // The longer of the two lines bounds every profile, so a stretch found in only one version is
    // still compared up to its end.
    const std::int64_t end = std::max(line_end(a), line_end(b));
    compare_profiles(
        "gradient", step_rows(a, RecordKind::kGradient, end),
        step_rows(b, RecordKind::kGradient, end), end,
        [](const Level& l) { return level_words(l, " per mille"); }, out);
    compare_profiles("curve", curve_spans(a), curve_spans(b), end, curve_words, out);
    compare_profiles(
        "train speed limit", step_rows(a, RecordKind::kSpeedLimit, end),
        step_rows(b, RecordKind::kSpeedLimit, end), end,
        [](const Level& l) { return level_words(l, " km/h"); }, out);
    compare_profiles(
        "adhesion", step_rows(a, RecordKind::kAdhesion, end),
        step_rows(b, RecordKind::kAdhesion, end), end,
        [](const Level& l) { return level_words(l, ""); }, out);
    const std::pair<RecordKind, const char*> objects[] = {
        {RecordKind::kMountain, "mountain stretch"}, {RecordKind::kSpeedBoard, "speed board"},
        {RecordKind::kSignBoard, "sign board"},      {RecordKind::kSignal, "signal"},
        {RecordKind::kSlowdown, "slowdown"},         {RecordKind::kCodeRow, "code row"},
    };
    for (const auto& [kind, subject] : objects)
        compare_items(subject, items(a, kind), items(b, kind), out);
    compare_stations(stations(a), stations(b), out);
    // Changes without a place sort first, because false orders before true, and the rest follow by
    // position. The stable sort keeps the order of the compare calls among entries at the same
    // place.
    const auto place = [](const TextChange& c) {
        return std::pair{c.metres.has_value(), c.metres.value_or(0)};
    };
    std::stable_sort(out.begin(), out.end(),
                     [&](const TextChange& x, const TextChange& y) { return place(x) < place(y); });
    return out;
}

}  // namespace railscen::analysis
