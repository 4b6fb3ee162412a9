// railscen timetable LINE_FILE TRAIN_FILE: for each pair of consecutive timed stations, the
// shortest run at the speed limits in force against the scheduled time; with a rolling-stock
// file, the real train's fastest run beside it, and with --suggest, times proposed from it.

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>

#include "cli/commands.h"
#include "cli/leg_table.h"
#include "compile/inputs.h"
#include "model/text_encoding.h"
#include "model/units_text.h"
#include "report/diagnostics.h"
#include "timing/run_times.h"
#include "timing/train_run.h"
#include "warnings/warnings.h"

namespace railscen::cli {
namespace {

// The same wording opens the text table and fills the JSON's "bound" field, so both describe the
// bound alike.
constexpr const char* kBoundWords =
    "the shortest time at the speed limits in force (line speed boards, the train's limits, "
    "slowdowns); a bound that ignores acceleration, braking and stops, which no real run beats";

// Three cases: no bound at all, a bound with no limiting stretch, or the stretch that limits it
// most together with the sources of its limit.
std::string limiting_words(const analysis::TimedLeg& leg) {
    if (!leg.bound) return "the station does not lie beyond the one before";
    if (!leg.bound->limiting) return "no speed limit known";
    return analysis::stretch_text(*leg.bound->limiting) + " (" +
           analysis::limit_source_words(leg.bound->limiting->sources) + ")";
}

std::string run_words(const analysis::TrainRun& train) {
    return "the fastest run of " + terminal_utf8(train.train) +
           " by its traction, resistance and braking, from leaving one station to leaving the "
           "next (a stop there included; at the last station, the arrival)";
}

// The run's seconds over leg i, whole; none when not computed.
std::optional<std::int64_t> run_seconds(const analysis::TrainRun* train, std::size_t i) {
    // Empty when there is no train, when leg_seconds is shorter than the legs, or when the run
    // over leg i was not computed.
    if (train == nullptr || i >= train->leg_seconds.size() || !train->leg_seconds[i]) return {};
    return analysis::whole_seconds(*train->leg_seconds[i]);
}

std::string optional_clock(std::optional<std::int64_t> seconds) {
    return seconds ? clock_text(*seconds) : "-";
}

// count_words(1) gives "1 timed station" and count_words(3) gives "3 timed stations".
std::string count_words(int n) {
    return std::to_string(n) + (n == 1 ? " timed station" : " timed stations");
}

std::string legs_text(const std::vector<analysis::TimedLeg>& legs,
                      const analysis::TrainRun* train) {
    // Margins come from leg_margins with the train, or with null when there is none; the Margin
    // column and the summary below read them by leg index.
    const analysis::LegMargins margins = analysis::leg_margins(legs, train);
    std::string out = "Run times between timed stations. Bound: ";
    out += kBoundWords;
    out += ".\n";
    if (train != nullptr) out += "Run: " + run_words(*train) + ".\n";
    out += margin_words(margins) + "\n\n";
    if (legs.empty()) return out + "No two timed stations follow each other.\n";
    std::vector<std::vector<std::string>> rows = {
        {"From", "To", "Distance", "Bound", "Scheduled", "Margin", "Limited most by"}};
    // The Run column goes in at index 4, before Scheduled, both in the header here and in each row
    // below, so the headers and cells stay aligned.
    if (train != nullptr) rows.front().insert(rows.front().begin() + 4, "Run");
    // late counts legs whose bound exceeds the schedule (a negative bound margin), whatever the
    // train. not_kept counts negative margins from leg_margins and is counted only with a train.
    int late = 0;
    int not_kept = 0;
    for (std::size_t i = 0; i < legs.size(); ++i) {
        const analysis::TimedLeg& leg = legs[i];
        const std::optional<std::int64_t> bound_margin = leg.margin();
        if (bound_margin && *bound_margin < 0) ++late;
        rows.push_back({leg_from_words(leg), terminal_text(leg.to_name),
                        metres_text(leg.to_metres - leg.from_metres) + " m",
                        leg.bound ? clock_text(analysis::whole_seconds(leg.bound->seconds)) : "-",
                        clock_text(leg.scheduled), margin_cell(margins.seconds[i]),
                        limiting_words(leg)});
        if (train != nullptr) {
            const std::optional<std::int64_t> run = run_seconds(train, i);
            if (margins.seconds[i] && *margins.seconds[i] < 0) ++not_kept;
            rows.back().insert(rows.back().begin() + 4, optional_clock(run));
        }
    }
    out += table_text(rows) + "\n";
    // The summary speaks of stations: each late leg is one timed station that cannot be reached in
    // its scheduled time.
    if (late == 0) {
        out += "Every timed station can be reached in its scheduled time.\n";
    } else {
        out += count_words(late) + " cannot be reached in the scheduled time (a bound above it).\n";
    }
    // The not-kept sentence appears only when a train ran and at least one margin is negative.
    if (train != nullptr && not_kept > 0) {
        out += count_words(not_kept) + " cannot be kept by the train's fastest run.\n";
    }
    return out;
}

// The margin is printed with %g, so 5 shows as "5" and 2.5 as "2.5". times is read by leg index
// and must hold an entry for every leg.
std::string suggested_text(const std::vector<analysis::TimedLeg>& legs,
                           const analysis::TrainRun& train,
                           const std::vector<analysis::SuggestedTime>& times, double margin) {
    char percent[32];
    std::snprintf(percent, sizeof percent, "%g", margin);
    std::string out = "Proposed times: " + run_words(train) + ", plus a " + percent +
                      " % recovery margin, up to the whole second; each leg from the time "
                      "proposed before it.\n\n";
    if (legs.empty()) return out + "No two timed stations follow each other.\n";
    std::vector<std::vector<std::string>> rows = {
        {"From", "To", "Scheduled", "Run", "Proposed leg", "Proposed time"}};
    for (std::size_t i = 0; i < legs.size(); ++i) {
        const analysis::TimedLeg& leg = legs[i];
        const analysis::SuggestedTime& t = times[i];
        // A proposed time that does not come from the run keeps the scheduled leg, and its cell
        // says so.
        rows.push_back(
            {leg_from_words(leg), terminal_text(leg.to_name), clock_text(leg.to_time),
             optional_clock(run_seconds(&train, i)), clock_text(t.seconds),
             clock_text(t.time) + (t.from_run ? "" : " (no run: the scheduled leg kept)")});
    }
    return out + table_text(rows);
}

// Each leg object carries the same keys whether or not a value exists, with null where a station,
// bound, limiting stretch, margin or run is missing. The suggested_ keys appear only when
// suggested is passed.
nlohmann::json legs_json(const std::vector<analysis::TimedLeg>& legs,
                         const analysis::TrainRun* train,
                         const std::vector<analysis::SuggestedTime>* suggested) {
    const analysis::LegMargins margins = analysis::leg_margins(legs, train);
    nlohmann::json list = nlohmann::json::array();
    for (std::size_t i = 0; i < legs.size(); ++i) {
        const analysis::TimedLeg& leg = legs[i];
        nlohmann::json j;
        j["from"] =
            leg.from_clock ? nlohmann::json() : nlohmann::json(utf8_from_1252(leg.from_name));
        j["from_clock"] = leg.from_clock;
        j["to"] = utf8_from_1252(leg.to_name);
        j["from_time"] = clock_text(leg.from_time);
        j["to_time"] = clock_text(leg.to_time);
        j["from_metres"] = leg.from_metres;
        j["to_metres"] = leg.to_metres;
        j["scheduled_seconds"] = leg.scheduled;
        j["bound_seconds"] = leg.bound ? nlohmann::json(analysis::whole_seconds(leg.bound->seconds))
                                       : nlohmann::json();
        // bound_margin_seconds is the leg's own margin against the bound; margin_seconds is the
        // one from leg_margins, whose basis the top-level margin_against names.
        j["bound_margin_seconds"] = leg.margin() ? nlohmann::json(*leg.margin()) : nlohmann::json();
        j["margin_seconds"] =
            margins.seconds[i] ? nlohmann::json(*margins.seconds[i]) : nlohmann::json();
        nlohmann::json limiting;
        if (leg.bound && leg.bound->limiting) {
            const analysis::SpeedStretch& s = *leg.bound->limiting;
            limiting = {{"kmh", s.kmh},
                        {"from_metres", s.from},
                        {"to_metres", s.to},
                        {"by", analysis::limit_source_words(s.sources)}};
        }
        j["limiting"] = limiting;
        const bool computed =
            train != nullptr && i < train->leg_seconds.size() && train->leg_seconds[i];
        // Rounded to a tenth of a second: 87.26 s becomes round(872.6) / 10 = 87.3.
        j["run_s"] = computed ? nlohmann::json(std::round(*train->leg_seconds[i] * 10) / 10)
                              : nlohmann::json();
        if (suggested != nullptr) {
            j["suggested_time"] = clock_text((*suggested)[i].time);
            j["suggested_seconds"] = (*suggested)[i].seconds;
            j["suggested_from_run"] = (*suggested)[i].from_run;
        }
        list.push_back(std::move(j));
    }
    nlohmann::json doc = {{"bound", kBoundWords},
                          {"margin_against", analysis::margin_basis_word(margins.basis)},
                          {"legs", list}};
    // The "train" key is present only when a train ran.
    if (train != nullptr) doc["train"] = train->train;
    return doc;
}

// The timed stations no leg reaches: a time that is no time of day, or one before the time it
// follows. check names them as it does; the table says they are left out.
std::string left_out_text(const Run& run) {
    // Both warning lists are joined, clock field warnings first. Only diagnostics with a position
    // are printed, each with its train text line.
    std::vector<Diagnostic> left = analysis::clock_field_warnings(run);
    for (Diagnostic& d : analysis::clock_warnings(run)) left.push_back(std::move(d));
    std::string out;
    for (const Diagnostic& d : left) {
        if (!d.at) continue;
        out += "Left out (train text line " + std::to_string(d.at->line) +
               "): " + terminal_text(d.reason) + ".\n";
    }
    return out;
}

// inputs are for reading only. margin is the recovery percent of --suggest, kDefaultRecoveryMargin
// unless --margin says otherwise.
struct TimetableOptions {
    CompileInputs inputs = CompileInputs::for_reading();  // the table does not depend on the names
    analysis::LimitRule rule;
    analysis::TrainChoice train;
    bool suggest = false;
    double margin = analysis::kDefaultRecoveryMargin;
};

// Compiles and checks the inputs and builds the timed legs. It then builds the train's run only
// when a rolling-stock file is named, and then the proposed times. Finally it writes one of three
// forms: JSON, the proposed-times text, or the table with its left-out lines.
int run_timetable(const TimetableOptions& o, std::ostream& out, std::ostream& err) {
    // The train's run takes the curves from the plan, as run and check build it.
    const Compiled compiled =
        compile_inputs(o.inputs, std::nullopt, o.train.rolling_stock.empty() ? 0 : 1);
    require_clean(compiled, o.inputs, err, "run times");
    const Run& run = *compiled.run;
    const std::vector<analysis::TimedLeg> legs = analysis::timed_legs(run, o.rule);
    std::optional<analysis::TrainRun> train;
    if (!o.train.rolling_stock.empty()) {
        train = analysis::train_run(run, o.train, o.rule);
        if (!train->note.empty()) err << "railscen: note: " << terminal_utf8(train->note) << '\n';
    }
    std::vector<analysis::SuggestedTime> suggested;
    // train is dereferenced without a check: --suggest is declared with needs on the train option,
    // so the parser rejects --suggest without it.
    if (o.suggest) suggested = analysis::suggested_times(legs, train->leg_seconds, o.margin);
    // t is null when no train ran, which legs_text takes as no Run column and legs_json as a null
    // run_s.
    const analysis::TrainRun* t = train ? &*train : nullptr;
    if (o.inputs.format == "json") {
        nlohmann::json doc = legs_json(legs, t, o.suggest ? &suggested : nullptr);
        if (o.suggest) doc["margin_percent"] = o.margin;
        out << doc.dump(2) << '\n';
    } else if (o.suggest) {
        out << suggested_text(legs, *train, suggested, o.margin);
    } else {
        // Only the plain table adds the stations that were left out; the JSON and the proposed
        // times do not.
        out << legs_text(legs, t) << left_out_text(run);
    }
    return kExitOk;
}

}  // namespace

Command add_timetable_command(CLI::App& parent) {
    auto o = std::make_shared<TimetableOptions>();
    CLI::App* app = parent.add_subcommand(
        "timetable",
        "the shortest run between timed stations at the speed limits, against the timetable");
    app->add_option("LINE_FILE", o->inputs.line_file, "line description text")->required();
    app->add_option("TRAIN_FILE", o->inputs.train_file, "train description text")->required();
    add_limit_rule(*app, o->rule);
    CLI::Option* stock =
        add_train_choice(*app, o->train, "the train's fastest run over each leg beside the bound");
    // --suggest needs the train option and --margin needs --suggest, so a margin alone, or a
    // suggestion without a train, is a usage error.
    CLI::Option* suggest =
        app->add_flag("--suggest", o->suggest,
                      "propose each timed station's time: the fastest run plus a recovery margin")
            ->needs(stock);
    app->add_option("--margin", o->margin,
                    "the recovery margin of --suggest, percent of the running time; 5 is the "
                    "middle of the 3 to 7 % supplements usual for regional passenger trains "
                    "(UIC leaflet 451-1 recommends such running-time supplements)")
        ->type_name("PERCENT")
        // "5%" is 5 percent, as an author writes it.
        ->transform([](std::string value) {
            // One trailing percent sign is dropped before the range check, so "5%" and "5" both
            // give 5.
            if (value.ends_with('%')) value.pop_back();
            return value;
        })
        ->check(CLI::Range(0.0, 100.0))
        ->needs(suggest)
        ->capture_default_str();
    app->add_option("--format", o->inputs.format, "text: a table; json: the same as JSON")
        ->check(CLI::IsMember({"text", "json"}))
        ->capture_default_str();
    app->add_flag("--from-utf8", o->inputs.from_utf8,
                  "the texts are UTF-8: convert them to Windows-1252 before the compile");
    // The name options go into the same inputs as the texts.
    add_name_options(*app, o->inputs);
    // The options are shared with the run lambda so they outlive this function, and &o->inputs
    // lets the tool set the colour on them.
    return {app, [o](std::ostream& out, std::ostream& err) { return run_timetable(*o, out, err); },
            &o->inputs};
}

}  // namespace railscen::cli
