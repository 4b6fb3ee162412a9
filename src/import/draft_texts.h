#pragma once

// The description texts of an imported line and its train, written from what the import found
// along the route: records laid out as railscen fmt lays them out, CR LF lines, Windows-1252.

#include <cstdint>
#include <string>
#include <vector>

#include "import/track_fit.h"

namespace railscen::import {

struct Stretch {
    std::int64_t start = 0;
    std::int64_t end = 0;
};

struct SpeedBoard {
    std::int64_t position = 0;
    int kmh = 0;
};

struct Progressive {
    std::int64_t origin = 0;  // a line position, a multiple of 50
    std::int64_t value = 0;   // the kilometric value there in metres, a multiple of 50
};

struct DraftStation {
    std::int64_t position = 0;  // a multiple of 50
    std::string name;           // Windows-1252, without a comma
    std::int64_t time = 0;      // seconds after midnight; 0: no timed call
};

struct Draft {
    std::vector<std::string> heading;  // the first comments, Windows-1252, without a comma
    std::int64_t length = 0;
    std::vector<CurveRecord> curves;
    std::vector<Stretch> tunnels;
    std::vector<SpeedBoard> boards;
    std::vector<Progressive> progressives;  // at most three
    std::vector<DraftStation> stations;     // the first is the origin
    std::vector<std::int64_t> signals;
    std::int64_t clock = 8 * 3600;  // seconds after midnight
    int stop_seconds = 30;
};

std::string line_text(const Draft& draft);
std::string train_text(const Draft& draft);

}  // namespace railscen::import
