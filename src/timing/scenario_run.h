#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "compile/scenario.h"
#include "dynamics/running_time.h"
#include "model/run.h"
#include "timing/run_times.h"
#include "timing/speed_limits.h"

namespace railscen::analysis {

struct Scene;

// The scenario as a train's run sees it: where the train stops, and the route it runs.

// The stations the train stops at, by the face's one rule (Train::run_stops). A scene drawn
// from the description texts gives the same; one from compiled files has no records, so no
// stations.
std::vector<Station> run_stations(const Run& run);
std::vector<Station> run_stations(const Scene& scene);

// The route from the first stop to the last: the speed limits in force by the rule, the
// gradient layer of the cells and the curves by their class's radius.
dynamics::RouteProfile route_profile(const Run& run, const std::vector<Station>& stations,
                                     LimitRule rule = {});
dynamics::RouteProfile route_profile(const Scene& scene, const std::vector<Station>& stations,
                                     LimitRule rule = {});

// A train's fastest run over the scenario, the one rule every front end takes: from the first
// stop to the last, stopping where the face says, over the route above. Throws TrainRunError,
// a scenario failure, where there are no two stops or the train cannot run the route.
struct ScenarioRun {
    std::vector<Station> stops;
    dynamics::RouteProfile route;
    dynamics::FastestRun fastest;
};
ScenarioRun fastest_run(const Run& run, const dynamics::TrainDynamics& train, LimitRule rule = {});
ScenarioRun fastest_run(const Scene& scene, const dynamics::TrainDynamics& train,
                        LimitRule rule = {});

}  // namespace railscen::analysis
