// A real train's fastest run over the scenario, from a rolling-stock file: the route and stops
// by scenario_run's rule, the run by the train's dynamics.

#include "timing/train_run.h"

#include <algorithm>
#include <cmath>

#include "analysis/scene.h"
#include "dynamics/rolling_stock.h"
#include "dynamics/running_time.h"
#include "model/file_io.h"
#include "model/text_encoding.h"
#include "model/utf8_path.h"
#include "timing/chosen_train.h"
#include "timing/scenario_run.h"

namespace railscen::analysis {
namespace {

constexpr double kDrawnStep = 25;  // m between drawn points where the speed changes

// Between two corners the square of the speed is a straight line in the distance.
std::vector<RunSpeedPoint> drawn_speeds(const dynamics::FastestRun& run) {
    std::vector<RunSpeedPoint> out;
    const auto& p = run.points;
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (i > 0 && p[i].speed != p[i - 1].speed && p[i].position > p[i - 1].position) {
            const double a = p[i - 1].speed * p[i - 1].speed;
            const double b = p[i].speed * p[i].speed;
            const double span = p[i].position - p[i - 1].position;
            const auto pieces = static_cast<int>(std::ceil(span / kDrawnStep));
            for (int k = 1; k < pieces; ++k) {
                const double share = static_cast<double>(k) / pieces;
                out.push_back({p[i - 1].position + span * share,
                               std::sqrt(std::max(0.0, a + (b - a) * share)) * 3.6});
            }
        }
        out.push_back({p[i].position, p[i].speed * 3.6});
    }
    return out;
}

// When the train leaves a place: the start at once, a stop after its dwell, the last station
// on arrival, any other place as the front passes it; none outside the run.
std::optional<double> leaving(const std::vector<Station>& stations, const dynamics::FastestRun& run,
                              std::int64_t metres) {
    if (metres < stations.front().metres || metres > stations.back().metres) {
        return std::nullopt;
    }
    if (metres == stations.front().metres) return 0.0;
    for (std::size_t i = 1; i < stations.size(); ++i) {
        if (stations[i].metres == metres) return run.stops[i - 1].departure;
    }
    return dynamics::run_at(run, static_cast<double>(metres)).time;
}

// The facts of the run, and the run itself for the times of the legs.
struct Computed {
    TrainRun facts;
    std::vector<Station> stations;
    dynamics::FastestRun fastest;
};

template <typename Source>
Computed run_over(const Source& source, ChosenTrain chosen, LimitRule rule) {
    const dynamics::TrainDynamics& train = chosen.train;
    Computed out;
    out.facts.note = std::move(chosen.note);
    ScenarioRun run = fastest_run(source, train, rule);
    out.stations = std::move(run.stops);
    out.fastest = std::move(run.fastest);
    const std::vector<Station>& stations = out.stations;
    out.facts.train = train.name.empty() ? train.id : train.id + " (" + train.name + ")";
    out.facts.speeds = drawn_speeds(out.fastest);
    for (std::size_t i = 1; i < stations.size(); ++i) {
        out.facts.stands.push_back({stations[i].name, static_cast<double>(stations[i].metres),
                                    out.fastest.stops[i - 1].arrival});
    }
    return out;
}

}  // namespace

dynamics::TrainDynamics chosen_train(const TrainChoice& choice) {
    return choose_train(choice).train;
}

namespace {

// The train of choice among a file's trains.
ChosenTrain chosen_of(const dynamics::RollingStock& stock, const TrainChoice& choice) {
    const dynamics::TrainFormation* formation = dynamics::find_train(stock, choice.train_id);
    if (formation == nullptr) {
        // Which trains it has, so that --train can name one.
        std::string ids;
        for (const dynamics::TrainFormation& t : stock.trains) {
            ids += (ids.empty() ? "; its trains are " : ", ") + ("\"" + terminal_utf8(t.id) + "\"");
        }
        throw TrainRunError(
            FailureKind::kInput,
            choice.rolling_stock + " has no train" +
                (choice.train_id.empty() ? "" : " \"" + terminal_utf8(choice.train_id) + "\"") +
                ids);
    }
    ChosenTrain chosen{dynamics::train_dynamics(stock, *formation, choice.rolling_stock), {}};
    if (choice.train_id.empty() && stock.trains.size() > 1) {
        chosen.note = choice.rolling_stock + " holds " + std::to_string(stock.trains.size()) +
                      " trains; the first, \"" + formation->id + "\", runs; --train picks another:";
        for (const dynamics::TrainFormation& t : stock.trains) {
            chosen.note += (&t == &stock.trains.front() ? " \"" : ", \"") + t.id + "\"";
        }
    }
    return chosen;
}

// The train of choice in a rolling-stock file's text.
ChosenTrain choose_train_in(std::string_view text, const TrainChoice& choice) {
    try {
        return chosen_of(dynamics::parse_rolling_stock(text, choice.rolling_stock), choice);
    } catch (const TrainRunError&) {
        throw;  // no such train
    } catch (const ToolFailure& e) {
        throw TrainRunError(e.failure().kind, e.what());
    } catch (const std::runtime_error& e) {
        // The file does not parse: its message may quote the file's own text.
        throw TrainRunError(FailureKind::kInput, terminal_utf8(e.what()));
    }
}

}  // namespace

ChosenTrain choose_train(const TrainChoice& choice) {
    std::string text;
    try {
        text = read_input_file(utf8_path(choice.rolling_stock), dynamics::kMaxRollingStockBytes);
    } catch (const ToolFailure& e) {
        throw TrainRunError(e.failure().kind, e.what());  // a file that cannot be read
    }
    return choose_train_in(text, choice);
}

TrainRun train_run_of_text(const Run& run, std::string_view stock_text, const TrainChoice& choice,
                           LimitRule rule) {
    return train_run(run, choose_train_in(stock_text, choice), rule);
}

StockReading read_stock_text(std::string_view text, const TrainChoice& choice) {
    StockReading out;
    try {
        const dynamics::RollingStock stock =
            dynamics::parse_rolling_stock(text, choice.rolling_stock);
        for (const dynamics::TrainFormation& formation : stock.trains) {
            dynamics::train_dynamics(stock, formation, choice.rolling_stock);
        }
        out.train = std::make_shared<const ChosenTrain>(chosen_of(stock, choice));
    } catch (const dynamics::RollingStockError& e) {
        out.problem_line = e.line;
        out.problem = terminal_utf8(e.problem);
    } catch (const std::runtime_error& e) {
        out.problem = terminal_utf8(e.what());
    }
    return out;
}

TrainRun train_run(const Run& run, const StockReading& reading, LimitRule rule) {
    if (!reading.train) throw TrainRunError(FailureKind::kInput, reading.problem);
    return train_run(run, ChosenTrain(*reading.train), rule);
}

bool has_train_dynamics() {
    return true;
}

TrainRun train_run(const Run& run, const TrainChoice& choice, LimitRule rule) {
    return train_run(run, choose_train(choice), rule);
}

TrainRun train_run(const Run& run, ChosenTrain chosen, LimitRule rule) {
    if (!run.cells)
        throw TrainRunError(FailureKind::kScenario, "the scenario has no grid to run over");
    Computed c = run_over(run, std::move(chosen), rule);
    for (const TimedLeg& leg : timed_legs(run, rule)) {
        const std::optional<double> from = leaving(c.stations, c.fastest, leg.from_metres);
        const std::optional<double> to = leaving(c.stations, c.fastest, leg.to_metres);
        c.facts.leg_seconds.push_back(from && to && *to > *from ? std::optional(*to - *from)
                                                                : std::nullopt);
    }
    return c.facts;
}

TrainRun train_run(const Scene& scene, const TrainChoice& choice, LimitRule rule) {
    if (scene.cells.empty())
        throw TrainRunError(FailureKind::kScenario, "the scenario has no grid to run over");
    return run_over(scene, choose_train(choice), rule).facts;
}

}  // namespace railscen::analysis
