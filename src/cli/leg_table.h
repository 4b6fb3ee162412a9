#pragma once

// The table of timed legs that timetable and run print alike: the same columns, names and
// margins for the same legs.

#include <string>
#include <vector>

#include "timing/run_times.h"
#include "timing/train_run.h"

namespace railscen::cli {

// Rows of cells in columns two blanks apart, counted in characters; the last column as it is.
std::string table_text(const std::vector<std::vector<std::string>>& rows);

// Where a leg starts: the station's name for the terminal, or "(clock 7:10:00)".
std::string leg_from_words(const analysis::TimedLeg& leg);

// What the margins are: "Margin: the scheduled time less the run." (or "less the bound").
std::string margin_words(const analysis::LegMargins& margins);

// A margin in the table: "0:01:10", "-0:00:20", or "-" where none is known.
std::string margin_cell(const std::optional<std::int64_t>& margin);

}  // namespace railscen::cli
