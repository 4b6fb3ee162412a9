// railscen run LINE_FILE TRAIN_FILE --rolling-stock FILE: the fastest run of a train of the
// rolling-stock file from the first station to the last, stopping at every station with a
// dwell and at the last, under the scenario's speed limits, gradients and curves.

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>

#include "cli/commands.h"
#include "cli/leg_table.h"
#include "compile/inputs.h"
#include "description_text/keywords.h"
#include "dynamics/running_time.h"
#include "model/text_encoding.h"
#include "model/units_text.h"
#include "report/diagnostics.h"
#include "timing/chosen_train.h"
#include "timing/run_times.h"
#include "timing/scenario_run.h"
#include "timing/train_run.h"

namespace railscen::cli {
namespace {

// The options the run command parses into. step is the metres between CSV rows (10 unless --step
// says otherwise), and rule is the one limit rule handed to every timing call below, so the CSV,
// the table and the JSON all go by it.
struct RunOptions {
    CompileInputs inputs = CompileInputs::for_reading();  // nothing is written
    analysis::TrainChoice train;
    double step = 10;
    analysis::LimitRule rule;
};

// Formats value with the given number of decimals through printf's %.*f, so the rounding is
// printf's: fixed(80000.0 / 1000, 0) gives "80" and fixed(2.5, 1) gives "2.5". The 48-byte buffer
// cuts off anything longer.
std::string fixed(double value, int decimals) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// mass is divided by 1000 and printed as tonnes, and speed_limit is multiplied by 3.6 and printed
// as km/h, so a speed_limit of 33.33 reads "120 km/h".
std::string train_words(const dynamics::TrainDynamics& t) {
    return terminal_utf8(t.id) + " (" + terminal_utf8(t.name) + "): " + fixed(t.mass / 1000, 0) +
           " t, " + fixed(t.length, 1) + " m, " + fixed(t.speed_limit * 3.6, 0) +
           " km/h, braking " + fixed(t.braking, 2) + " m/s^2";
}

// The train's run over each timed leg, from leaving one station to leaving the next (a stop
// there included; at the last station, the arrival), with the margins timetable prints.
std::string legs_text(const dynamics::TrainDynamics& train,
                      const std::vector<analysis::TimedLeg>& legs,
                      const analysis::TrainRun& facts) {
    std::string out = "Fastest run of " + train_words(train) + "\n";
    // With no stands the arrival sentence is left out, and only the heading and the margin words
    // remain.
    if (!facts.stands.empty()) {
        out += "It reaches " + terminal_text(facts.stands.back().name) + " after " +
               clock_text(analysis::whole_seconds(facts.stands.back().arrival)) + ".\n";
    }
    // The train's facts are passed in, so the margins printed are those leg_margins gives for this
    // run; the JSON form takes them the same way.
    const analysis::LegMargins margins = analysis::leg_margins(legs, &facts);
    out +=
        "Between timed stations, from leaving one to leaving the next (a stop there "
        "included; at the last station, the arrival). " +
        margin_words(margins) + "\n\n";
    if (legs.empty()) return out + "No two timed stations follow each other.\n";
    std::vector<std::vector<std::string>> rows = {
        {"From", "To", "Distance", "Running", "Scheduled", "Margin"}};
    for (std::size_t i = 0; i < legs.size(); ++i) {
        const analysis::TimedLeg& leg = legs[i];
        // A leg counts as computed only when leg_seconds reaches index i and holds a value.
        // Otherwise its Running cell is "-", and the 0.0 is never printed.
        const bool computed = i < facts.leg_seconds.size() && facts.leg_seconds[i].has_value();
        const double running = computed ? *facts.leg_seconds[i] : 0.0;
        rows.push_back({leg_from_words(leg), terminal_text(leg.to_name),
                        metres_text(leg.to_metres - leg.from_metres) + " m",
                        computed ? clock_text(analysis::whole_seconds(running)) : "-",
                        clock_text(leg.scheduled), margin_cell(margins.seconds[i])});
    }
    return out + table_text(rows);
}

nlohmann::json legs_json(const dynamics::TrainDynamics& train,
                         const std::vector<analysis::TimedLeg>& legs,
                         const analysis::TrainRun& facts) {
    const analysis::LegMargins margins = analysis::leg_margins(legs, &facts);
    nlohmann::json list = nlohmann::json::array();
    for (std::size_t i = 0; i < legs.size(); ++i) {
        const analysis::TimedLeg& leg = legs[i];
        const bool computed = i < facts.leg_seconds.size() && facts.leg_seconds[i].has_value();
        const double running = computed ? *facts.leg_seconds[i] : 0.0;
        // A leg that starts from a clock rather than a station gets a null "from". The running
        // time is rounded to a tenth of a second, so 123.46 s becomes round(1234.6) / 10 = 123.5,
        // and it is null when not computed.
        list.push_back(
            {{"from",
              leg.from_clock ? nlohmann::json() : nlohmann::json(utf8_from_1252(leg.from_name))},
             {"from_clock", leg.from_clock},
             {"to", utf8_from_1252(leg.to_name)},
             {"distance_m", leg.to_metres - leg.from_metres},
             {"running_time_s", computed ? nlohmann::json(std::round(running * 10) / 10) : nullptr},
             {"scheduled_s", leg.scheduled},
             {"margin_s", margins.seconds[i] ? nlohmann::json(*margins.seconds[i]) : nullptr}});
    }
    // The total is the last stand's arrival, or 0 when there are no stands.
    const double total = facts.stands.empty() ? 0 : facts.stands.back().arrival;
    return {{"train", train.id},
            {"total_time_s", std::round(total * 10) / 10},
            {"margin_against", analysis::margin_basis_word(margins.basis)},
            {"legs", list}};
}

// Writes one row every step metres from route.start, with the last row clamped to route.end. Start
// 0, end 25 and step 10 give count 2 and rows at 0, 10, 20 and 25. With end 20, the row at 20
// already reaches the end and the loop stops there, so the end is never written twice.
std::string run_csv(const dynamics::RouteProfile& route, const dynamics::FastestRun& run,
                    double step) {
    std::string out = "position_m,speed_kmh,time_s\n";
    const auto count = static_cast<std::int64_t>(std::floor((route.end - route.start) / step));
    for (std::int64_t i = 0; i <= count + 1; ++i) {
        const double x = std::min(route.start + static_cast<double>(i) * step, route.end);
        const dynamics::RunPoint p = dynamics::run_at(run, x);
        out += fixed(x, 1) + "," + fixed(p.speed * 3.6, 2) + "," + fixed(p.time, 2) + "\n";
        if (x >= route.end) break;
    }
    return out;
}

int run_run(const RunOptions& o, std::ostream& out, std::ostream& err) {
    analysis::ChosenTrain chosen = analysis::choose_train(o.train);
    if (!chosen.note.empty()) err << "railscen: note: " << terminal_utf8(chosen.note) << '\n';
    // The dynamics are copied out here because chosen is moved into train_run below, and train is
    // still needed for the headings.
    const dynamics::TrainDynamics train = chosen.train;

    const Compiled compiled = compile_inputs(o.inputs, std::nullopt, 1);
    // The compiled run is checked before any timing call reads it.
    require_clean(compiled, o.inputs, err, "run");
    // CSV needs only the position profile, so the timed legs and the train's stand facts are not
    // computed for it.
    if (o.inputs.format == "csv") {
        const analysis::ScenarioRun run = analysis::fastest_run(*compiled.run, train, o.rule);
        out << run_csv(run.route, run.fastest, o.step);
        return kExitOk;
    }
    const analysis::TrainRun facts = analysis::train_run(*compiled.run, std::move(chosen), o.rule);
    const std::vector<analysis::TimedLeg> legs = analysis::timed_legs(*compiled.run, o.rule);
    if (o.inputs.format == "json") {
        out << legs_json(train, legs, facts).dump(2) << '\n';
    } else {
        out << legs_text(train, legs, facts);
    }
    return kExitOk;
}

}  // namespace

// The options live in a shared_ptr captured by the run lambda, so the values CLI11 parses into
// stay alive after this returns. &o->inputs is handed back so the tool can set the colour on them.
Command add_run_command(CLI::App& parent) {
    auto o = std::make_shared<RunOptions>();
    CLI::App* app = parent.add_subcommand(
        "run", "the fastest run of a real train: traction, resistance, braking and stops");
    app->add_option("LINE_FILE", o->inputs.line_file, "line description text")->required();
    app->add_option("TRAIN_FILE", o->inputs.train_file, "train description text")->required();
    add_train_choice(*app, o->train, "the train that runs")->required();
    add_limit_rule(*app, o->rule);
    app->add_option("--format", o->inputs.format,
                    "text: a table of legs; json: the same as JSON; csv: position, speed, time")
        ->check(CLI::IsMember({"text", "json", "csv"}))
        ->capture_default_str();
    // At least half a metre: a 1000 km line then takes two million rows, not an endless loop.
    app->add_option("--step", o->step, "metres between the CSV's rows, 0.5 to 1000")
        ->check(CLI::Range(0.5, 1000.0))
        ->capture_default_str();
    app->add_flag("--from-utf8", o->inputs.from_utf8,
                  "the texts are UTF-8: convert them to Windows-1252 before the compile");
    return {app, [o](std::ostream& out, std::ostream& err) { return run_run(*o, out, err); },
            &o->inputs};
}

}  // namespace railscen::cli
