/*
 * Lays out the leg tables that timetable and run print, and builds the words for their cells.
 * table_text pads each column except the last to its widest cell plus two blanks, measuring widths
 * in UTF-8 characters rather than bytes. The other helpers turn a leg's start, its margin basis
 * and a margin into the strings the table holds.
 */
#include "cli/leg_table.h"

#include <algorithm>

#include "model/text_encoding.h"
#include "model/units_text.h"

namespace railscen::cli {
namespace {

std::size_t width(std::string_view utf8) {
    std::size_t n = 0;
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so "Zürich" counts 6
    // characters, not 7 bytes.
    for (const char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

std::string padded(const std::string& text, std::size_t to) {
    return text + std::string(to > width(text) ? to - width(text) : 0, ' ');
}

}  // namespace

std::string table_text(const std::vector<std::vector<std::string>>& rows) {
    // The number of columns is taken from the first row.
    std::vector<std::size_t> widths(rows.front().size(), 0);
    for (const auto& row : rows) {
        for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], width(row[c]));
    }
    std::string out;
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c) {
            // Every cell but the last is padded to its column's width plus two, so the columns
            // line up and no line ends in blanks.
            line += c + 1 < row.size() ? padded(row[c], widths[c] + 2) : row[c];
        }
        out += line + "\n";
    }
    return out;
}

std::string leg_from_words(const analysis::TimedLeg& leg) {
    // A leg that starts from a clock time shows that time in brackets instead of a station's name.
    return leg.from_clock ? "(clock " + clock_text(leg.from_time) + ")"
                          : terminal_text(leg.from_name);
}

std::string margin_words(const analysis::LegMargins& margins) {
    return "Margin: the scheduled time less the " +
           std::string(analysis::margin_basis_word(margins.basis)) + ".";
}

std::string margin_cell(const std::optional<std::int64_t>& margin) {
    return margin ? clock_text(*margin) : "-";
}

}  // namespace railscen::cli
