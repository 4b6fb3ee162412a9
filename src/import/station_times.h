#pragma once

// The stations' times of an imported train: a real train's fastest run over the draft, each
// leg from leaving one station to leaving the next grown by the usual 5 % margin, as
// timetable --suggest proposes them, departing at the clock's time.

#include <string>

#include "import/draft_texts.h"
#include "import/import_scenario.h"

namespace railscen::import {

// Sets the stations' times in the draft (the first at the clock's time). Returns whose run
// times them, or, where no run can (a build without the train's dynamics), why the stations
// after the first are left untimed.
std::string time_stations(Draft& draft, const ImportRequest& request);

}  // namespace railscen::import
