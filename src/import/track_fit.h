#pragma once

// The line's curves fitted to a route's geometry. The plan the compiler draws from curve
// records turns by a class's fixed curvature per metre, the tightest 0.003 (333 m), and
// otherwise runs straight; a fit that only followed the track's heading would drift away from
// it, so the fit looks ahead over the next couple of hundred metres and chooses the turn that
// keeps the plan's points on the track's, correcting the offset as it grows.

#include <cstdint>
#include <vector>

#include "model/plan.h"
#include "osm/local_plane.h"
#include "osm/rail_route.h"

namespace railscen::import {

// One point a metre along the route, from its first node: rows of the plan to come.
std::vector<osm::Point> points_per_metre(const osm::Route& route);

// A curve record: the plan runs straight to row `start`, then turns for `length` rows.
struct CurveRecord {
    std::int64_t start = 0;
    std::int64_t length = 0;
    int curve_class = 1;  // 1 (10000 m) to 6 (333 m)
    bool left = false;
};

// The curves that keep a plan on the track, `track` one point a metre.
std::vector<CurveRecord> fitted_curves(const std::vector<osm::Point>& track);

// The plan the compiler draws from the curves on a line of this length.
Plan plan_of(const std::vector<CurveRecord>& curves, std::int32_t line_length);

// How far a plan lies from the track: placed at the track's first point and turned about it
// to lie best on the track, the distance from the track's line of each row that lies along it.
// Each turning row of the compiled plan is a little longer than the one before (by
// sqrt(1 + k^2)), and the rows after it keep that length, so after curves a row lies ahead of
// the track's metre of its number; by the track's end the plan has run `ahead_metres` further
// than the track, and its rows past the track's end are that figure, not a distance from it.
struct PlanDistance {
    double max_metres = 0;
    double mean_metres = 0;
    std::int64_t worst_row = 0;
    double ahead_metres = 0;  // how far the plan has run past the track's length at its last row
};
PlanDistance plan_distance(const Plan& plan, const std::vector<osm::Point>& track);

// The track's tightest radius, measured over chords of 2 x 50 m (shorter ones take the corners
// where a mapped line's straight pieces meet for bends); 0 for a track too short.
double tightest_radius(const std::vector<osm::Point>& track);

}  // namespace railscen::import
