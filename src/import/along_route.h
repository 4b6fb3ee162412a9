#pragma once

// What lies along an imported route, in metres from its first node: where a point of the
// extract meets the track, and the speed boards, tunnels, kilometric progressives and main
// signals the line and train texts take from the ways and points along it.

#include <cstdint>
#include <vector>

#include "import/draft_texts.h"
#include "osm/rail_extract.h"
#include "osm/rail_route.h"

namespace railscen::import {

// How far from the track a station or a milestone may stand and still be on it.
inline constexpr double kStationReach = 150;
// Station zones of the format must not come closer.
inline constexpr std::int64_t kStationSpacing = 800;
inline constexpr std::int64_t kGrid = 50;

// The nearest position on the 50 m grid.
std::int64_t on_grid(double metres);

// Where a point lies along the route: its distance from the track, the metres along it there,
// and the route node ending the nearest segment.
struct OnRoute {
    double off = 0;
    double metres = 0;
    std::size_t segment = 0;
};
OnRoute on_route(const osm::Route& route, osm::Point p);

// A board where the tagged speed for the way the train runs changes, to the nearest 5 km/h,
// the first one cell after the line's start (the compiler keeps the first cell for its
// markers); of two in one 50 m cell the later holds.
std::vector<SpeedBoard> speed_boards(const osm::RailExtract& extract, const osm::Route& route,
                                     std::int64_t length);

// The stretches on ways tagged tunnel, joined where they meet.
std::vector<Stretch> tunnels(const osm::RailExtract& extract, const osm::Route& route,
                             std::int64_t length);

// The kilometric progressives of up to three milestones on the track, first, middle and last.
std::vector<Progressive> progressives(const osm::RailExtract& extract, const osm::Route& route);

// Main signals on the track facing the train, where the format can hold them (far enough from
// the start, before the line's end, on a cell of their own); the rest are counted in skipped.
std::vector<std::int64_t> signals(const osm::RailExtract& extract, const osm::Route& route,
                                  std::int64_t length, const std::vector<SpeedBoard>& boards,
                                  int& skipped);

}  // namespace railscen::import
