// Fuzzes the rolling-stock reader: the input is a rolling-stock file. No input may crash, hang
// or take memory beyond the file's bounds; each is read or refused with a RollingStockError,
// and every train read becomes a mass point whose figures are finite.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "dynamics/rolling_stock.h"
#include "dynamics/train_dynamics.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > railscen::dynamics::kMaxRollingStockBytes) return -1;  // the file reader's bound
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    namespace dyn = railscen::dynamics;
    try {
        const dyn::RollingStock stock = dyn::parse_rolling_stock(text, "stock.yaml");
        for (const dyn::TrainFormation& formation : stock.trains) {
            const dyn::TrainDynamics t = dyn::train_dynamics(stock, formation, "stock.yaml");
            for (const double speed : {0.0, 1.0, 10.0, 50.0, 200.0}) {
                const double force =
                    dyn::tractive_effort(t, speed) - dyn::running_resistance(t, speed);
                if (!std::isfinite(force)) std::abort();
            }
            if (!(t.mass > 0) || !std::isfinite(t.rotation_mass) || !(t.braking > 0)) std::abort();
        }
    } catch (const dyn::RollingStockError&) {
    }
    return 0;
}
