// A leg's margin, in one place: timetable, run and check print the same figure for the same
// leg.

#include "timing/train_run.h"

namespace railscen::analysis {

LegMargins leg_margins(const std::vector<TimedLeg>& legs, const TrainRun* train) {
    LegMargins out;
    out.basis = train != nullptr ? MarginBasis::kRun : MarginBasis::kBound;
    for (std::size_t i = 0; i < legs.size(); ++i) {
        if (train == nullptr) {
            out.seconds.push_back(legs[i].margin());
        } else if (i < train->leg_seconds.size() && train->leg_seconds[i]) {
            out.seconds.push_back(legs[i].scheduled - whole_seconds(*train->leg_seconds[i]));
        } else {
            out.seconds.push_back(std::nullopt);
        }
    }
    return out;
}

std::string_view margin_basis_word(MarginBasis basis) {
    return basis == MarginBasis::kRun ? "run" : "bound";
}

}  // namespace railscen::analysis
