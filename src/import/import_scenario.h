#pragma once

// A draft scenario from an OpenStreetMap extract: the track between two stations (through any
// via), its curves fitted so that the compiled plan lies on it, its tunnels, speed boards,
// stations and main signals, and a timetable from a real train's run.

#include <cstdint>
#include <string>
#include <vector>

#include "import/draft_texts.h"
#include "import/track_fit.h"
#include "osm/rail_extract.h"

namespace railscen::import {

struct ImportRequest {
    std::string from;
    std::string to;
    std::vector<std::string> via;
    std::int64_t depart = 8 * 3600;  // seconds after midnight
    // The train whose run times the stations; empty: the repository's example train.
    std::string rolling_stock;
    std::string train_id;
};

struct StationFound {
    std::string name;           // UTF-8, as tagged
    double metres = 0;          // along the route
    std::int64_t position = 0;  // on the 50 m grid
    std::int64_t time = 0;
};

struct ImportedScenario {
    std::string line_text;  // Windows-1252
    std::string train_text;
    double measured_metres = 0;  // along the rail ways, first station to last
    std::int64_t line_length = 0;
    std::vector<StationFound> stations;
    std::vector<Stretch> tunnels;
    std::vector<SpeedBoard> boards;
    std::vector<CurveRecord> curves;
    std::vector<osm::Point> track;  // one point a metre
    PlanDistance fit;
    double tightest_radius = 0;
    int signals_written = 0;
    int signals_skipped = 0;
    std::string timing;                 // whose run times the stations, or why none does
    std::vector<std::string> warnings;  // transliterated names, stations left out
};

// Throws a ToolFailure: a station that is not there (usage), stations no track joins (input).
ImportedScenario import_scenario(const osm::RailExtract& extract, const ImportRequest& request);

// The Windows-1252 bytes of a name, with commas made blanks; characters it cannot hold are
// transliterated (accents dropped) or become "?", and `changed` is set.
std::string name_1252(const std::string& utf8, bool& changed);

}  // namespace railscen::import
