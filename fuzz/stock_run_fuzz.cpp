// Fuzzes a train's run over one fixed route with the rolling stock fuzzed: the input is a
// rolling-stock file, each of whose trains runs 30 km of limits, gradients, curves and stops.
// No input may crash or hang; each run ends, or is refused with a RunError (the train cannot
// start, comes to a stand or crawls), and a run's times rise and stay finite.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "dynamics/rolling_stock.h"
#include "dynamics/running_time.h"
#include "dynamics/train_dynamics.h"

namespace {

namespace dyn = railscen::dynamics;

// A line as a scenario gives it: station limits, a climb of 25 per mille, a tight curve and
// three stops with their dwells.
dyn::RouteProfile fixed_route() {
    dyn::RouteProfile route;
    route.start = 500;
    route.end = 30'500;
    route.limits = {{500, 2'000, 60}, {2'000, 20'000, 160}, {20'000, 30'500, 100}};
    route.gradients = {{5'000, 9'000, 25}, {9'000, 12'000, -12}, {25'000, 26'000, 40}};
    route.curves = {{14'000, 15'000, 250}, {21'000, 21'500, 600}};
    route.stops = {{8'000, 30}, {16'000, 0}, {24'000, 45}};
    return route;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > dyn::kMaxRollingStockBytes) return -1;  // the file reader's bound
    static const dyn::RouteProfile route = fixed_route();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    dyn::RollingStock stock;
    try {
        stock = dyn::parse_rolling_stock(text, "stock.yaml");
    } catch (const dyn::RollingStockError&) {
        return 0;
    }
    for (const dyn::TrainFormation& formation : stock.trains) {
        try {
            const dyn::TrainDynamics train = dyn::train_dynamics(stock, formation, "stock.yaml");
            const dyn::FastestRun run = dyn::fastest_run(train, route);
            double time = 0;
            for (const dyn::RunPoint& p : run.points) {
                if (!std::isfinite(p.time) || !std::isfinite(p.speed) || p.time < time) {
                    std::abort();
                }
                time = p.time;
            }
        } catch (const dyn::RollingStockError&) {
        } catch (const dyn::RunError&) {
        }
    }
    return 0;
}
