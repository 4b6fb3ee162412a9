/*
 * Holds the table of every finding the tool gives: each kind has a name, a one-line summary, a
 * longer description and a severity, and the file gives ways to look a kind up by its name. Call
 * sites name their kind through WarningName, whose constructor runs while the program compiles and
 * turns an unknown name into a compile error. find_warning_kind serves names known only at run
 * time and returns null for an unknown one. Both rest on warning_kind_index, a linear scan that
 * returns the table's size when nothing matches. The table's order is the order in which the
 * reference text lists the kinds.
 */
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "model/diagnostic.h"

namespace railscen::analysis {

// One kind of finding: the name shown in brackets after its message (and the SARIF log's rule
// id), what it flags in one line, and in a sentence or two why that matters and what to do.
// Most are warnings; an error kind is a scenario the compile accepts but the simulator would
// read otherwise than written: the files are written as ever, and the exit status says error.
struct WarningKind {
    // Compared exactly, letter case included, by warning_kind_index. The scan stops at the first
    // match, so a second entry with the same name could never be found.
    std::string_view name;
    // Printed in bold beneath the kind's heading in reference_markdown.
    std::string_view summary;
    // Printed as the paragraph that follows the summary in the reference.
    std::string_view description;
    // Left as a warning unless an entry says otherwise; of the table's entries, only value,
    // shared-cell and clock-field give kError. In the reference an error kind is headed "error"
    // instead of "warning".
    Severity severity = Severity::kWarning;
};

// Every kind of finding the tool gives: the messages name their kind from here, and the SARIF
// rules and docs/format.md take their words from here.
inline constexpr std::array kWarningKinds = {
    WarningKind{"value", "a value the compiled files keep as another value",
                "The simulator's files keep each number in a fixed form: a byte, sixteen bits, a "
                "speed in fives, one digit packed beside another. A value outside that form is "
                "written as another value (wrapped, rounded or spilt into the field beside it), "
                "and the simulator uses that one. The files are written as ever and the exit "
                "status says error. Give a value the form holds; railscen explain RECORD gives "
                "each field's range.",
                Severity::kError},
    WarningKind{"shared-cell", "an object in the cell a station's stop takes, which is lost",
                "A station's stop is written over whatever stands in its cell (the 50 m before the "
                "zone's end), so the speed board, sign, signal or code drop point there is lost "
                "and the simulator never shows it. Move the object to another cell.",
                Severity::kError},
    WarningKind{"steep", "a gradient steeper than adhesion railways are built",
                "Lines worked by adhesion climb 40 per mille at most, a few mountain lines and "
                "tramways up to about 60; a steeper gradient is most often a slip (\"160\" for "
                "\"16\") and makes every run on it crawl. Correct the gradient."},
    WarningKind{"passing-stop", "a station given a stand but a passing category",
                "A station of category 25 or above writes no stop: the train passes it in the "
                "simulator, and railscen's run does the same, so the stand written in its "
                "thirteenth field is never made. Give a category below 25 for a stop, or a stand "
                "of 0 for a station passed."},
    WarningKind{"one-sided", "a speed board with speeds for the right side only",
                "The train runs on the left track and the simulator reads a board's left-side "
                "speeds; a board whose left speeds are empty or 0 limits nothing for it. Give "
                "the speeds on the left side (the first three), or remove the board."},
    WarningKind{"spelling", "a keyword field that matches no keyword but lies close to one",
                "The compile reads no record from a line whose keyword it does not know, so the "
                "object meant there is missing from the scenario without an error. Write the "
                "keyword the message suggests; letter case and the words that go with it count."},
    WarningKind{"stretch", "an object that runs past the grid or the plan, whose end is lost",
                "The compile writes nothing beyond the grid (7000 m past the line's end) or the "
                "plan, so a mountain or curve reaching further stops short there. Shorten it, or "
                "lengthen the line."},
    WarningKind{
        "timetable",
        "a timed station reached sooner than the speed limits allow, or before the clock's start",
        "A station timed sooner than the train can get there (at the speed limits, or at the "
        "fastest run of a rolling-stock file's train), or before the time it follows, leaves the "
        "driver late from the start. Give the station a later time, or check the speed limits "
        "and the clock; railscen timetable --suggest proposes times."},
    WarningKind{"order", "a row of a section whose position goes down along the line",
                "The rows of a gradient, curve, speed-limit or adhesion section go up along the "
                "line; a position that goes down is most often a digit short (\"1200\" typed for "
                "\"12000\"). Correct the position, or move the row to its place."},
    WarningKind{"extra-field", "a field after the record's last, which no record reads",
                "The record has all its fields before it, so the field is dropped and the value "
                "meant there is lost. Remove it, or hold the record against its form (railscen "
                "explain RECORD)."},
    WarningKind{"comma", "a text field cut at a comma",
                "A text field runs to the next comma, so the station or sign board's name is cut "
                "there and the rest is dropped. Write the text without a comma."},
    WarningKind{"tab", "a tab where a blank belongs",
                "Fields are separated by commas and blanks, not tabs: a tab among a record's "
                "numbers ends the compile with code 25, one in a text stays in the name. Use "
                "blanks instead."},
    WarningKind{"encoding", "a text saved as UTF-8, where the compiler reads Windows-1252",
                "Every letter beyond ASCII becomes two wrong characters in the names the driver "
                "sees. Save the text as Windows-1252, or compile with --from-utf8."},
    WarningKind{"train-text", "a train description the compile reads no record from",
                "Without a \"[generale]\" section the train description gives the scenario no "
                "signal, slowdown, station or clock. Check that the right file was given and that "
                "its records begin under \"[generale]\"."},
    WarningKind{"swapped", "the line and the train description given in each other's place",
                "The compile stops in a train description read as the line description, before "
                "it reads the other text. Give the line description first and the train "
                "description second."},
    WarningKind{"mountain",
                "a mountain or tunnel whose end is not after its start, which gets no cell",
                "The compile writes no cell for such a stretch, so the simulator shows no "
                "mountain or tunnel there and nothing else says so. Give the end, the second "
                "field, after the start."},
    WarningKind{"curve-overlap",
                "a curve that begins inside the curve before, turning the plan twice",
                "The plan turns once for every curve, so over the overlap it turns twice and every "
                "point after it lies off the line's course. Start the curve where the one before "
                "ends, or shorten the one before."},
    WarningKind{"speed", "a speed beyond the fastest trains in service",
                "The compile keeps speeds far above any train's, and the simulator lets the train "
                "run at them; one above 350 km/h is most likely a slip of the keyboard (\"1200\" "
                "for \"120\"). Correct the speed."},
    WarningKind{"run-out", "an object past the line's length, in the run-out after its end",
                "The compile places it in the run-out it adds after the line's end, where the run "
                "has already ended: a station there is never a stop, a signal or board never met. "
                "Move the object within the line's length, or lengthen the line."},
    WarningKind{"clock-field",
                "the clock or a station timed at no time of day: an hour past 23, a minute or "
                "second past 59",
                "The compile stores the numbers as they are, so the clock or the station runs at "
                "some other time than the one written. Give hours 0 to 23 and minutes and "
                "seconds 0 to 59.",
                Severity::kError},
    WarningKind{"continued", "a record that takes a field from a line below its keyword's",
                "Records are written one a line, so a field read from a later line is most often "
                "one missing from the record's own line, taken from the line below. Add the "
                "missing field to the record's line."},
    WarningKind{"cut-off", "a text that ends without its closing line \"[fine]\"",
                "A save that did not finish leaves such a text, which may still compile to half a "
                "line or a train without its timetable; railscen watch keeps the files it wrote "
                "before. Save the text again in full, ending with \"[fine]\"."},
    WarningKind{"rolling-stock", "a rolling-stock file beside the texts that cannot be used",
                "The language server runs the train of the one rolling-stock file beside the "
                "train description against the timetable; a file it cannot read or run leaves "
                "that check undone. Correct the file (railscen run names what is wrong), or move "
                "it away."},
};

// The place of a name in the table; the table's size for a name that is not in it. (An index,
// not a pointer: the sanitizers' checks keep a pointer into the table from being constant.)
constexpr std::size_t warning_kind_index(std::string_view name) {
    // Scans from the front and stops at the first entry whose name equals the argument. The table
    // has 23 kinds, so "order", the ninth entry, yields 8, and a name not in the table runs i to
    // 23, the table's size.
    std::size_t i = 0;
    while (i < kWarningKinds.size() && kWarningKinds[i].name != name) ++i;
    return i;
}

// nullptr for a name that is not in the table.
inline const WarningKind* find_warning_kind(std::string_view name) {
    const std::size_t i = warning_kind_index(name);
    // The index is held against the size before it is used, because the past-the-end index
    // returned for an unknown name must never be dereferenced.
    return i < kWarningKinds.size() ? &kWarningKinds[i] : nullptr;
}

// A warning's kind as a call names it: warning("order", ...). The name is looked up while the
// call compiles, so a name missing from kWarningKinds is a compile error.
class WarningName {
  public:
    // consteval forces the lookup to run while the call compiles. The constructor is implicit, so
    // a string literal passed where a WarningName is expected converts to one, as in
    // warning("order", ...), which stores index 8.
    consteval WarningName(const char* name) : index_(warning_kind_index(name)) {
        // A throw cannot be evaluated in a constant expression, so an unknown name makes the
        // calling line fail to compile; the throw is never reached at run time.
        if (index_ == kWarningKinds.size()) throw "the warning's name is not in kWarningKinds";
    }
    // The constructor has already checked index_ against the table, so no bounds check is needed
    // here.
    const WarningKind& kind() const { return kWarningKinds[index_]; }

  private:
    // Kept as an index, not a pointer, for the reason given above warning_kind_index. It is always
    // below the table's size.
    std::size_t index_;
};

// docs/format.md: the records and error codes of format_reference_markdown, then every kind of
// warning under a heading "warning NAME".
std::string reference_markdown();

}  // namespace railscen::analysis
