/*
 * Builds the driver's timetable sheet from a compiled scenario and lays it out as fixed-width
 * text. timetable_sheet collects station rows, sign-board rows and speed rows, merges the speeds
 * at a station's place into that station's row, and sorts everything by metres. The run times may
 * fill further times before timetable_sheet_lines writes the sheet. That layout repeats the header
 * over pages of kRowsPerPage rows, each closed by the stored foot, and gathers a warning for each
 * cut cell. Helpers format clock times, kilometre points and padded cells.
 */
#include "paper/timetable_sheet.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "model/text_encoding.h"
#include "paper/names.h"
#include "paper/stored_layout.h"

namespace railscen::paper {
namespace {

constexpr std::string_view kSpeedBoardName = "Cartello Indicatore";
constexpr std::size_t kNameWidth = 27;        // after the cell's one leading blank
constexpr std::size_t kHeaderNameWidth = 22;  // after "da: " and "a: "

// Said on the line after the table when no run gives the passing times.
constexpr std::string_view kNoRunNote =
    " Nota: orari delle sole stazioni con orario (nessun materiale rotabile indicato)";

// Always five characters: "%4d " right-aligns up to four digits, and substr keeps five even for a
// wider number, so 12345 shows as "12345".
std::string speed_cell(const std::optional<int>& kmh) {
    if (!kmh) return "     ";
    char text[16];
    std::snprintf(text, sizeof text, "%4d ", *kmh);
    return std::string(text).substr(0, 5);
}

std::string time_or_blank(const std::optional<std::int64_t>& t) {
    return t ? clock_minutes(*t) : "     ";
}

// Every form gives 16 characters. Departure is 10+5+1, passing 5+5+6, stop 1+5+4+5+1 and arrival
// 1+5+10; blanks stand in for missing times.
std::string time_cell(const SheetRow& row) {
    switch (row.form) {
        case TimeForm::kDeparture:
            return std::string(10, ' ') + time_or_blank(row.departure) + " ";
        case TimeForm::kPassing:
            return std::string(5, ' ') + time_or_blank(row.arrival) + std::string(6, ' ');
        case TimeForm::kStop:
            return " " + time_or_blank(row.arrival) + "    " + time_or_blank(row.departure) + " ";
        case TimeForm::kArrival:
            return " " + time_or_blank(row.arrival) + std::string(10, ' ');
    }
    return std::string(16, ' ');
}

// Quoted and converted from Windows-1252 to UTF-8, because warnings are UTF-8.
std::string name_words(const std::string& name) {
    return "\"" + utf8_from_1252(name) + "\"";
}

}  // namespace

std::string clock_minutes(std::int64_t seconds) {
    // Wraps into one day before dividing, and seconds are dropped. Example: -60 gives 86340 s,
    // which is 1439 minutes, shown as "23:59". 90000 gives 3600 s, shown as "01:00".
    const std::int64_t minutes = (seconds % (24 * 3600) + 24 * 3600) % (24 * 3600) / 60;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(minutes / 60),
                  static_cast<int>(minutes % 60));
    return text;
}

std::string kilometre_text(std::int64_t metres) {
    // The sign is kept apart so that the metres after "+" keep three digits. Example: -1500 gives
    // "-1+500", padded to "  -1+500". A text of eight or more characters is left unpadded.
    const std::int64_t size = metres < 0 ? -metres : metres;
    char text[40];
    std::snprintf(text, sizeof text, "%s%lld+%03lld", metres < 0 ? "-" : "",
                  static_cast<long long>(size / 1000), static_cast<long long>(size % 1000));
    std::string out = text;
    return out.size() >= 8 ? out : std::string(8 - out.size(), ' ') + out;
}

std::string fitted(const std::string& text, std::size_t width, const std::string& what,
                   std::vector<std::string>& warnings) {
    // A shorter or equal text is padded with blanks. A longer one is cut to width bytes, and the
    // warning quotes both the whole text and the cut.
    if (text.size() <= width) return text + std::string(width - text.size(), ' ');
    const std::string cut = text.substr(0, width);
    warnings.push_back(what + ": " + name_words(text) + " is longer than its " +
                       std::to_string(width) + " characters; cut to " + name_words(cut));
    return cut;
}

TimetableSheet timetable_sheet(const Scenario& scenario) {
    TimetableSheet sheet;
    // Origin and destination come from the first and last stations. With no stations the header
    // names stay empty and no rows are added for stations.
    const std::vector<Station>& all = scenario.train.stations;
    SheetHeader& h = sheet.header;
    h.train_number = train_number(scenario.train.name);
    if (!all.empty()) {
        h.origin = all.front().name;
        h.destination = all.back().name;
    }
    h.braked_percentage = scenario.train.braked_percentage;

    std::vector<SheetRow> rows;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Station& s = all[i];
        SheetRow row;
        row.metres = s.metres;
        row.name = s.name;
        // The origin's time is its departure, the destination's its arrival.
        if (i == 0) {
            row.form = TimeForm::kDeparture;
            row.departure = s.departure_seconds();
        } else if (i + 1 == all.size()) {
            row.form = TimeForm::kArrival;
            row.arrival = s.departure_seconds();
        } else if (s.stops) {
            row.form = TimeForm::kStop;
            row.dwell = s.dwell_seconds;
            row.departure = s.departure_seconds();
            row.arrival = s.arrival_seconds();
        } else {
            // A station the train does not stop at stays a passing row with only its timetable
            // arrival.
            row.arrival = s.arrival_seconds();
        }
        rows.push_back(row);
    }
    // Sign-board rows are passing rows with no times; only a run can fill them.
    for (const SignBoard& b : scenario.line.signs) {
        SheetRow row;
        row.metres = b.metres;
        row.name = sign_board_name(b.text);
        rows.push_back(row);
    }
    // The line's boards and the train's own limits, one row for each place that has either; at
    // a station's place they go on the station's row.
    std::map<std::int64_t, std::pair<std::optional<int>, std::optional<int>>> speeds;
    // Keyed by metres, so a train limit and a board at the same place share one row. first is the
    // train's limit and second is the board's highest speed.
    for (const TrainLimit& l : scenario.train.limits) speeds[l.metres].first = l.kmh;
    for (const SpeedBoard& b : scenario.line.boards) speeds[b.metres].second = b.highest_kmh();
    for (const auto& [place, kmh] : speeds) {
        const std::int64_t metres = place;  // a lambda may not capture a structured binding
        // Searches only the station rows, which are the first all.size() entries because they were
        // pushed before any sign-board row. This must run before the sort. When two stations share
        // a place, only the first gets the speeds.
        const auto station = std::find_if(rows.begin(), rows.begin() + all.size(),
                                          [&](const SheetRow& r) { return r.metres == metres; });
        if (station != rows.begin() + all.size()) {
            station->limit_kmh = kmh.first;
            station->board_kmh = kmh.second;
            continue;
        }
        SheetRow row;
        row.metres = metres;
        row.name = kSpeedBoardName;
        row.limit_kmh = kmh.first;
        row.board_kmh = kmh.second;
        rows.push_back(row);
    }
    // A stable sort keeps the push order at equal metres, so a station comes before a sign board,
    // and both come before a speed row at the same place.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const SheetRow& a, const SheetRow& b) { return a.metres < b.metres; });
    for (SheetRow& row : rows) row.kilometre_point = scenario.line.kilometre_point(row.metres);
    sheet.rows = std::move(rows);
    return sheet;
}

std::string sheet_row_line(const SheetRow& row, std::vector<std::string>& warnings) {
    // The warning names the row by its place in metres.
    const std::string where = "timetable sheet, row at " + std::to_string(row.metres) + " m";
    // Cells in order are the train limit (5), board speed (5), kilometre point (8), a blank cell,
    // the name after one blank (27) and the time cell (16).
    std::string line = " |" + speed_cell(row.limit_kmh) + "|" + speed_cell(row.board_kmh) + "|" +
                       fitted(kilometre_text(row.kilometre_point), 8, where, warnings) +
                       "  |     | " + fitted(row.name, kNameWidth, where, warnings) + "|" +
                       time_cell(row) + "|";
    // The destination's row has no Rec cell: its line runs on in blanks.
    line += row.form == TimeForm::kArrival ? std::string(19, ' ') : "     |";
    return line;
}

DocumentLines timetable_sheet_lines(const TimetableSheet& sheet) {
    DocumentLines out;
    const SheetHeader& h = sheet.header;
    std::vector<std::string> header;
    const auto add_stored = [&](StoredLines lines) {
        for (const std::string_view line : stored_sheet_lines(lines)) header.emplace_back(line);
    };
    add_stored(sheet_layout::kHeaderTop);
    // Empty when the scenario gives no braked percentage.
    const std::string percent =
        h.braked_percentage ? std::to_string(*h.braked_percentage) + "%" : "";
    header.push_back(" |   TRENO n. " +
                     fitted(h.train_number, 7, "timetable sheet, train number", out.warnings) +
                     "|                   da: " +
                     fitted(h.origin, kHeaderNameWidth, "timetable sheet, origin", out.warnings) +
                     "|" + std::string(14, ' ') + "|");
    // Up to nine characters are right-aligned in nine and followed by five blanks, 14 in all.
    // Example: "85%" gives six blanks, "85%" and five blanks. A longer text is fitted to 14 with a
    // warning.
    const std::string percent_cell =
        percent.size() <= 9 ? std::string(9 - percent.size(), ' ') + percent + "     "
                            : fitted(percent, 14, "timetable sheet, braked mass", out.warnings);
    header.push_back(
        " |___________________|                    a: " +
        fitted(h.destination, kHeaderNameWidth, "timetable sheet, destination", out.warnings) +
        "|" + percent_cell + "|");
    add_stored(sheet_layout::kHeaderMiddle);
    const std::string mass = h.mass_tonnes ? std::to_string(*h.mass_tonnes) + "T" : "";
    header.push_back(
        " |    " + fitted(h.classification, 15, "timetable sheet, classification", out.warnings) +
        "|              |      " + fitted(mass, 13, "timetable sheet, mass", out.warnings) + "|");
    add_stored(sheet_layout::kTableHead);

    // At least one page even with no rows. Example: 42 rows give two pages, the second holding one
    // row.
    const std::size_t pages =
        std::max<std::size_t>(1, (sheet.rows.size() + kRowsPerPage - 1) / kRowsPerPage);
    for (std::size_t page = 0; page < pages; ++page) {
        out.lines.insert(out.lines.end(), header.begin(), header.end());
        const std::size_t first = page * kRowsPerPage;
        const std::size_t end = std::min(sheet.rows.size(), first + kRowsPerPage);
        for (std::size_t r = first; r < end; ++r) {
            out.lines.push_back(sheet_row_line(sheet.rows[r], out.warnings));
        }
        const LineList foot = stored_sheet_lines(sheet_layout::kTableFoot);
        const std::size_t foot_start = out.lines.size();
        out.lines.insert(out.lines.end(), foot.begin(), foot.end());
        // The no-run note replaces the stored foot line at kNoteInFoot, on the last page only, and
        // only when no run filled the times.
        if (page + 1 == pages && !sheet.run_times) {
            out.lines[foot_start + sheet_layout::kNoteInFoot] = kNoRunNote;
        }
    }
    return out;
}

std::string document_bytes(const std::vector<std::string>& lines) {
    std::string bytes;
    // Every line, the last included, ends in CR LF.
    for (const std::string& line : lines) bytes += line + "\r\n";
    return bytes;
}

}  // namespace railscen::paper
