#pragma once

// The one reader of a train choice: the rolling-stock file read and parsed, the train found by
// its id (the file's first where none is given) and made into the dynamics a run needs. Only
// in builds with the train's dynamics.

#include <string>
#include "dynamics/running_time.h"

#include "timing/train_run.h"

namespace railscen::analysis {

// Throws TrainRunError naming the file where it cannot be read or parsed or has no such train.
dynamics::TrainDynamics chosen_train(const TrainChoice& choice);

// The same, with a note where the file holds several trains and none was named: which one
// runs, and how to pick another ("stock.yaml holds 3 trains; the first, "A", runs; --train
// picks another: "A", "B", "C""). Empty otherwise.
struct ChosenTrain {
    dynamics::TrainDynamics train;
    std::string note;
};
ChosenTrain choose_train(const TrainChoice& choice);

// The run of a train already chosen, as train_run of its choice.
TrainRun train_run(const Run& run, ChosenTrain chosen, LimitRule rule = {});

}  // namespace railscen::analysis
