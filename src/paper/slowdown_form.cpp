/*
 * Builds and lays out the slowdown order form. slowdown_form takes a scenario's line places, train
 * number and slowdowns into a SlowdownForm. slowdown_form_lines writes it between stored head and
 * foot lines of the stored form, one fixed-width row per slowdown, then pads with stored empty
 * rows to a minimum length. Every cell that must be cut adds a warning to the returned lines.
 */
#include "paper/slowdown_form.h"

#include <cstdio>

#include "paper/names.h"
#include "paper/stored_layout.h"

namespace railscen::paper {
namespace {

// A number right-aligned in width characters (cut and warned past it).
std::string right_aligned(const std::string& text, std::size_t width, const std::string& what,
                          std::vector<std::string>& warnings) {
    // A text exactly width long goes to fitted, which returns it unchanged without a warning; only
    // a longer one is cut and warned.
    if (text.size() >= width) return fitted(text, width, what, warnings);
    return std::string(width - text.size(), ' ') + text;
}

// Removes trailing blanks only; leading blanks stay.
std::string trimmed_right(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace

SlowdownForm slowdown_form(const Scenario& scenario) {
    SlowdownForm form;
    const LinePlaces places = line_places(scenario.line.name);
    form.line_from = places.from;
    form.line_to = places.to;
    form.train_number = train_number(scenario.train.name);
    for (const Slowdown& s : scenario.train.slowdowns) {
        FormRow row;
        // The form names stations only when there is one on each side of the span. If either side
        // has none, the stations cell stays empty. When both sides are the same station, the
        // slowdown lies inside it and its name appears once.
        const Train::Around around = scenario.train.around(s.metres, s.metres + s.length_metres);
        if (around.before != nullptr && around.after != nullptr) {
            row.stations = around.before == around.after
                               ? around.before->name
                               : around.before->name + " - " + around.after->name;
        }
        // The kilometre point of where the slowdown begins, taken from the line's own mapping of
        // metres.
        row.kilometre_point = scenario.line.kilometre_point(s.metres);
        row.kmh = s.kmh;
        row.length = s.length_metres;
        form.rows.push_back(row);
    }
    return form;
}

DocumentLines slowdown_form_lines(const SlowdownForm& form) {
    DocumentLines out;
    // Copies a run of stored form lines unchanged into the output.
    const auto add_stored = [&](StoredLines lines) {
        for (const std::string_view line : stored_form_lines(lines)) out.lines.emplace_back(line);
    };
    add_stored(form_layout::kHead);
    // Trimmed so that an empty second place leaves no trailing blanks on the line.
    out.lines.push_back(trimmed_right("  Linea  " + form.line_from + "  " + form.line_to));
    out.lines.push_back("  Si ordina al macchinista del treno " + form.train_number +
                        " di effettuare i seguenti rallentamenti");
    add_stored(form_layout::kTableHead);
    // The table body always starts with one stored empty row, before any slowdown rows.
    out.lines.emplace_back(stored_form_line(form_layout::kEmptyRow));
    // With no slowdowns, the stored row that says so fills the place of the rows.
    if (form.rows.empty()) out.lines.emplace_back(stored_form_line(form_layout::kNoSlowdownRow));
    for (std::size_t i = 0; i < form.rows.size(); ++i) {
        const FormRow& r = form.rows[i];
        const std::string what = "slowdown order form, row " + std::to_string(i + 1);
        // Columns are the row number (2), stations (26), kilometre point (9), km/h (8) and length
        // in metres (8). Example: a slowdown at 11485 m gives kilometre_text "  11+485",
        // right-aligned in 9 characters.
        out.lines.push_back(
            " |" + right_aligned(std::to_string(i + 1), 2, what, out.warnings) + " |  " +
            fitted(r.stations, 26, what, out.warnings) + "|" +
            right_aligned(kilometre_text(r.kilometre_point), 9, what, out.warnings) + "   |" +
            right_aligned(std::to_string(r.kmh), 8, what, out.warnings) + "  |" +
            right_aligned(std::to_string(r.length), 8, what, out.warnings) + " |            |");
    }
    // Stored empty rows are added until the line count reaches kEmptyRow plus kFormBodyRows. When
    // the slowdowns already pass that count, none are added and the form grows longer.
    while (out.lines.size() < form_layout::kEmptyRow + kFormBodyRows) {
        out.lines.emplace_back(stored_form_line(form_layout::kEmptyRow));
    }
    add_stored(form_layout::kFoot);
    return out;
}

}  // namespace railscen::paper
