// The scenario turned into a train's route: its stops, its limits, gradients and curves.

#include "timing/scenario_run.h"

#include <algorithm>
#include <cmath>

#include "analysis/grid_view.h"
#include "analysis/scene.h"
#include "model/text_encoding.h"
#include "timing/train_run.h"

namespace railscen::analysis {
namespace {

// The route from the first stop to the last: the speed limits in force, the gradient layer of
// the cells (50 m each, stored plus 100) and the curves by their class's radius.
dynamics::RouteProfile profile_of(const GridView& grid, const std::vector<Curve>& curves,
                                  const std::vector<Station>& stations, LimitRule rule) {
    dynamics::RouteProfile route;
    // front() and back() need at least one station; fastest_over makes sure there are two before
    // it gets here, but a direct caller of route_profile must do the same.
    route.start = static_cast<double>(stations.front().metres);
    route.end = static_cast<double>(stations.back().metres);
    // A stretch with no known limit passes through with 0 km/h, so the dynamics sees the same gaps
    // that speed_limits reports.
    for (const SpeedStretch& s : speed_limits(grid, rule)) {
        route.limits.push_back(
            {static_cast<double>(s.from), static_cast<double>(s.to), static_cast<double>(s.kmh)});
    }
    const std::vector<TrackCell>& cells = grid.cells;
    // Each cell is 50 m. Neighbours with equal gradients merge into one run: cells at 2.5, 2.5, 0
    // per mille give {0, 100, 2.5} and {100, 150, 0}.
    for (std::int64_t c = 0; c < static_cast<std::int64_t>(cells.size()); ++c) {
        const double per_mille = gradient_per_mille(cells[c]);
        if (!route.gradients.empty() && route.gradients.back().per_mille == per_mille) {
            route.gradients.back().to = (c + 1) * 50.0;
        } else {
            route.gradients.push_back({c * 50.0, (c + 1) * 50.0, per_mille});
        }
    }
    for (const Curve& c : curves) {
        // A curve whose class has no radius (0) adds no curve resistance, so it is left out.
        if (c.radius_metres == 0) continue;
        const auto from = static_cast<double>(c.metres);
        route.curves.push_back(
            {from, from + static_cast<double>(c.length_metres), c.radius_metres});
    }
    // Only the stations between the first and the last become stops with dwells. The first and
    // last are the route's start and end, already set above.
    for (std::size_t i = 1; i + 1 < stations.size(); ++i) {
        route.stops.push_back({static_cast<double>(stations[i].metres),
                               static_cast<double>(stations[i].dwell_seconds)});
    }
    return route;
}

}  // namespace

std::vector<Station> run_stations(const Run& run) {
    return scenario_of(run).train.run_stops();
}

std::vector<Station> run_stations(const Scene& scene) {
    return scene.face.train.run_stops();
}

dynamics::RouteProfile route_profile(const Run& run, const std::vector<Station>& stations,
                                     LimitRule rule) {
    return profile_of(grid_view(run), scenario_of(run).line.curves, stations, rule);
}

dynamics::RouteProfile route_profile(const Scene& scene, const std::vector<Station>& stations,
                                     LimitRule rule) {
    return profile_of(grid_view(scene), scene.face.line.curves, stations, rule);
}

namespace {

template <typename Source>
ScenarioRun fastest_over(const Source& source, std::vector<Station> stops,
                         const dynamics::TrainDynamics& train, LimitRule rule) {
    // Checked before route_profile, which reads the first and last stop.
    if (stops.size() < 2) {
        throw TrainRunError(FailureKind::kScenario, "the train has no two stations to run between");
    }
    // The stops are moved in first, so the route is built from out.stops, the same list the result
    // returns.
    ScenarioRun out{std::move(stops), {}, {}};
    out.route = route_profile(source, out.stops, rule);
    try {
        out.fastest = dynamics::fastest_run(train, out.route);
    } catch (const dynamics::RunError& e) {
        throw TrainRunError(FailureKind::kScenario, terminal_utf8(train.id) + ": " + e.what());
    }
    return out;
}

}  // namespace

ScenarioRun fastest_run(const Run& run, const dynamics::TrainDynamics& train, LimitRule rule) {
    return fastest_over(run, run_stations(run), train, rule);
}

ScenarioRun fastest_run(const Scene& scene, const dynamics::TrainDynamics& train, LimitRule rule) {
    return fastest_over(scene, run_stations(scene), train, rule);
}

}  // namespace railscen::analysis
