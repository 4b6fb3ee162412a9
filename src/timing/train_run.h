#pragma once

// A real train's fastest run over the scenario (traction, resistance, braking and stops), as
// facts the front ends present: its time over each timed leg and its speed along the route.
// The train comes from a rolling-stock file. A build without the train's dynamics has no run
// and says so when asked for one.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/failure.h"
#include "model/run.h"
#include "timing/run_times.h"
#include "timing/speed_limits.h"

namespace railscen::analysis {

struct Scene;

// Which train: a rolling-stock file and a train's id in it (empty: the file's first train).
struct TrainChoice {
    std::string rolling_stock;
    std::string train_id;
};

// The run's speed at a place along the route.
struct RunSpeedPoint {
    double metres = 0;
    double kmh = 0;
};

// Where the run comes to a stand, and when: seconds from its start at the first station.
struct RunStand {
    std::string name;  // Windows-1252, as stored
    double metres = 0;
    double arrival = 0;
};

struct TrainRun {
    std::string train;  // "ID (NAME)"
    std::string note;   // which train of several was taken, as choose_train says it
    // The speed from the first stop to the last, close enough to draw: the run's corners and,
    // where the speed changes, points at most 25 m apart.
    std::vector<RunSpeedPoint> speeds;
    std::vector<RunStand> stands;  // every stop after the first, and the last
    // Beside each leg of timed_legs(run, rule): the seconds from the train leaving the leg's
    // first station (its stand at the start for the clock's leg) to leaving its last, the stop
    // there included, or its arrival at the last station; none where either end lies outside
    // the run. Empty for a scene.
    std::vector<std::optional<double>> leg_seconds;
};

// The rolling-stock file cannot be read or has no such train, the train cannot run the route,
// the scenario has no two stations to run between, or the build has no train dynamics.
// The first two are input failures, the next two the scenario's (its train cannot run it), the
// last a usage failure.
struct TrainRunError : ToolFailure {
    TrainRunError(FailureKind kind, std::string message)
        : ToolFailure(kind, {}, std::move(message)) {}
};

// Whether this build has the train's dynamics.
bool has_train_dynamics();

TrainRun train_run(const Run& run, const TrainChoice& choice, LimitRule rule = {});
// The same with the rolling-stock file's text already in memory; choice.rolling_stock names it
// in messages.
TrainRun train_run_of_text(const Run& run, std::string_view stock_text, const TrainChoice& choice,
                           LimitRule rule = {});
// A scene from description texts; one from compiled files has no stations to run between.
TrainRun train_run(const Scene& scene, const TrainChoice& choice, LimitRule rule = {});

// A rolling-stock file's text read once, for a caller that runs its train over scenario after
// scenario (the editor, on every change): the train of choice ready to run, and where the text
// breaks the format, every train of it made into a run: the line (0 for the file as a whole)
// and the words after it, safe for a terminal. choice.rolling_stock names the file in messages.
struct ChosenTrain;
struct StockReading {
    std::shared_ptr<const ChosenTrain> train;  // none where the text cannot give it
    int problem_line = 0;
    std::string problem;  // empty: every train of the file can run
};
StockReading read_stock_text(std::string_view text, const TrainChoice& choice);
// The run of a reading's train; throws TrainRunError where the reading has none.
TrainRun train_run(const Run& run, const StockReading& reading, LimitRule rule = {});

// What the margins of a timetable are measured against: a train's run where one is given, the
// bound of the speed limits otherwise.
enum class MarginBasis { kBound, kRun };

// The margin of every leg, the one that timetable, run and check print: the scheduled time
// less the train's run over the leg in whole seconds (kRun, when train is given), or less the
// bound (kBound); none where that time is not known. A negative margin is a leg that cannot
// be kept.
struct LegMargins {
    MarginBasis basis = MarginBasis::kBound;
    std::vector<std::optional<std::int64_t>> seconds;  // beside each leg
};
LegMargins leg_margins(const std::vector<TimedLeg>& legs, const TrainRun* train);

// "the run" or "the bound", for a table's heading and JSON.
std::string_view margin_basis_word(MarginBasis basis);

// The running-time supplement --suggest adds by default, percent of the running time.
inline constexpr double kDefaultRecoveryMargin = 5;

// A time proposed for each timed leg's last station: the time it follows (its proposal, or the
// author's time where the leg before was not proposed) plus the run's seconds grown by the
// margin, up to the whole second; the author's scheduled seconds where the run has none. A
// time that falls on 0:00:00, which the format reads as no time, goes one second later.
struct SuggestedTime {
    std::int64_t time = 0;     // seconds after midnight, by clock_rule's time_after
    std::int64_t seconds = 0;  // the leg's proposed length
    bool from_run = false;
};
std::vector<SuggestedTime> suggested_times(const std::vector<TimedLeg>& legs,
                                           const std::vector<std::optional<double>>& leg_seconds,
                                           double margin_percent);

}  // namespace railscen::analysis
