#include "import/station_times.h"

#include <cmath>

#include "compile/compile_step.h"
#include "import/example_stock.h"
#include "loader/description_source.h"
#include "timing/run_times.h"
#include "timing/train_run.h"

namespace railscen::import {

std::string time_stations(Draft& draft, const ImportRequest& request) {
    if (draft.stations.empty()) return {};
    draft.stations.front().time = draft.clock;
    if (!analysis::has_train_dynamics()) {
        return "this build has no train dynamics: the stations after the first are not timed";
    }
    // Every station timed a minute after the one before, for the legs; the run's times replace
    // those, as timetable --suggest proposes them.
    for (std::size_t i = 1; i < draft.stations.size(); ++i) {
        const std::int64_t t = (draft.clock + static_cast<std::int64_t>(i) * 60) % 86400;
        draft.stations[i].time = t == 0 ? 1 : t;  // 0:00:00 is no time
    }
    Run run;
    run.line_name = "IMPORT";
    run.train_name = "IMPORT";
    MemorySource source(line_text(draft), train_text(draft));
    const Compiled compiled = compile_scenario(std::move(run), source, 0);
    // Without a rolling-stock file, the example train runs from its text kept in the program.
    const analysis::TrainRun train =
        request.rolling_stock.empty()
            ? analysis::train_run_of_text(*compiled.run, kExampleStock,
                                          {std::string(kExampleStockName), request.train_id})
            : analysis::train_run(*compiled.run, {request.rolling_stock, request.train_id});
    const std::vector<analysis::TimedLeg> legs = analysis::timed_legs(*compiled.run);
    const std::vector<analysis::SuggestedTime> times =
        analysis::suggested_times(legs, train.leg_seconds, analysis::kDefaultRecoveryMargin);
    // The legs from the first station on, one to each station after it.
    const std::size_t skip = legs.size() + 1 > draft.stations.size() ? 1 : 0;
    for (std::size_t i = 1; i < draft.stations.size() && skip + i - 1 < times.size(); ++i) {
        draft.stations[i].time = times[skip + i - 1].time;
    }
    return request.rolling_stock.empty() ? train.train + ", the example train" : train.train;
}

}  // namespace railscen::import
