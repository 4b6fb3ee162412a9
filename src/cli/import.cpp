// railscen import EXTRACT --from STATION --to STATION -o DIR: a draft scenario pair from an
// OpenStreetMap extract, the line between two stations with its curves, tunnels, speed boards,
// stations and main signals, and its train timed by a real train's run. --list shows the
// extract's stations instead. Nothing is written where the import fails.

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

#include "cli/commands.h"
#include "import/import_scenario.h"
#include "model/file_io.h"
#include "model/file_names.h"
#include "model/text_encoding.h"
#include "model/utf8_path.h"
#include "osm/rail_extract.h"
#include "osm/station_names.h"
#include "platform/console.h"

namespace railscen::cli {
namespace {

// The defaults stand when the option is not given: the train is named "R 1" and departs at 8:00.
// An empty name means the line is named from its two stations.
struct ImportOptions {
    std::string extract;
    bool list = false;
    std::string from;
    std::string to;
    std::vector<std::string> via;
    std::string folder;
    std::string name;
    std::string train_name = "R 1";
    std::string depart = "8:00";
    analysis::TrainChoice train;
    bool force = false;
};

// The two passes over the extract as a bar on the terminal, redrawn in place as each block is
// read and cleared when the reading ends.
class PassBar {
  public:
    explicit PassBar(std::ostream& err) : err_(err) {}
    PassBar(const PassBar&) = delete;
    PassBar& operator=(const PassBar&) = delete;
    ~PassBar() {
        // Blanks kWidth + 40 columns, wider than the bar and its text, then returns to the line's
        // start, so the next message is not written over the remains of the bar.
        if (shown_) err_ << '\r' << std::string(kWidth + 40, ' ') << '\r' << std::flush;
    }

    void show(int pass, std::uint64_t read, std::uint64_t size) {
        // The read count is clamped to the size, so a count past the end shows 100 %, and a zero
        // size shows 0 instead of dividing by zero.
        const int percent =
            size > 0 ? static_cast<int>(std::min<std::uint64_t>(read, size) * 100 / size) : 0;
        // The bar is redrawn only when the pass or the whole percent changes, not on every block.
        if (shown_ && pass == pass_ && percent == percent_) return;
        shown_ = true;
        pass_ = pass;
        percent_ = percent;
        // Integer arithmetic rounds down: at 45 % the bar has 45 * 30 / 100 = 13 '#' and 17 '.'.
        const int filled = percent * kWidth / 100;
        char tail[16];
        std::snprintf(tail, sizeof tail, "] %3d%%", percent);
        err_ << "\rreading the extract, pass " << pass << " of 2 ["
             << std::string(static_cast<std::size_t>(filled), '#')
             << std::string(static_cast<std::size_t>(kWidth - filled), '.') << tail << std::flush;
    }

  private:
    static constexpr int kWidth = 30;
    std::ostream& err_;
    bool shown_ = false;
    int pass_ = 0;
    int percent_ = 0;
};

// HH:MM or HH:MM:SS, seconds after midnight.
std::int64_t departure(const std::string& text) {
    // Seconds default to 0, so "8:05" reads as 8:05:00.
    int h = -1;
    int m = -1;
    int s = 0;
    char end = '\0';
    // The trailing %c catches text after the seconds: "8:05:00x" reads 4 fields and is refused, as
    // is anything that reads fewer than 2.
    const int read = std::sscanf(text.c_str(), "%d:%d:%d%c", &h, &m, &s, &end);
    if ((read != 2 && read != 3) || h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59) {
        throw UsageError("--depart: \"" + text + "\" is no time of day; give HH:MM, as 8:05",
                         "--depart");
    }
    // For example "8:05" gives 8 * 3600 + 5 * 60 = 29100 seconds.
    return std::int64_t{h} * 3600 + m * 60 + s;
}

std::string clock_text(std::int64_t t) {
    char text[16];
    // Hours wrap at 24, so a time past midnight such as 90000 s prints as 01:00:00.
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(t / 3600 % 24),
                  static_cast<int>(t / 60 % 60), static_cast<int>(t % 60));
    return text;
}

int list_stations(const osm::RailExtract& extract, std::ostream& out) {
    // One tab-separated row per station or halt: name, node id with the "n" that --from and --to
    // accept, latitude and longitude to six decimals, kind.
    for (const osm::RailPoint* p : osm::stations(extract)) {
        char at[64];
        std::snprintf(at, sizeof at, "%.6f %.6f", p->at.lat, p->at.lon);
        out << terminal_utf8(p->name.empty() ? "(no name)" : p->name) << "\tn" << p->id << '\t'
            << at << '\t' << (p->kind == osm::PointKind::kStation ? "station" : "halt") << '\n';
    }
    return kExitOk;
}

// The folder holds a scenario already when a line description is there.
bool holds_scenario(const std::filesystem::path& dir,
                    const std::vector<std::filesystem::path>& outputs) {
    // The error_code overloads keep an unreadable path from throwing; symlink_status makes a
    // dangling link count as a file there already.
    std::error_code ec;
    for (const std::filesystem::path& file : outputs) {
        if (std::filesystem::symlink_status(file, ec).type() !=
            std::filesystem::file_type::not_found) {
            return true;
        }
    }
    // Any line description in the folder counts, whatever its name, not only the one this import
    // would write.
    if (!std::filesystem::is_directory(dir, ec)) return false;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (utf8_name(entry.path().filename()).ends_with("_linea.txt")) return true;
    }
    return false;
}

void print_summary(const import::ImportedScenario& s,
                   const std::vector<std::filesystem::path>& files, std::ostream& out,
                   std::ostream& err) {
    // Warnings go to the error stream; the files written and the figures go to standard output.
    for (const std::string& w : s.warnings)
        err << "railscen: warning: " << terminal_utf8(w) << '\n';
    for (const std::filesystem::path& f : files) out << utf8_name(f) << '\n';
    out << "length: " << s.line_length << " m (" << std::lround(s.measured_metres)
        << " m along the rail ways)\n";
    out << "stations: " << s.stations.size() << '\n';
    for (const import::StationFound& st : s.stations) {
        out << "  " << st.position << " m  " << terminal_utf8(st.name) << "  ("
            << std::lround(st.metres) << " m on the track)"
            << (st.time != 0 ? "  " + clock_text(st.time) : "") << '\n';
    }
    out << "tunnels: " << s.tunnels.size() << '\n';
    for (const import::Stretch& t : s.tunnels) out << "  " << t.start << " - " << t.end << " m\n";
    out << "speed boards: " << s.boards.size() << '\n';
    for (const import::SpeedBoard& b : s.boards)
        out << "  " << b.position << " m  " << b.kmh << " km/h\n";
    // Counts the curves of class 6, the ones the summary reports as drawn at 333 m, the tightest
    // the format can hold.
    const auto tightest =
        std::count_if(s.curves.begin(), s.curves.end(),
                      [](const import::CurveRecord& c) { return c.curve_class == 6; });
    out << "curves: " << s.curves.size() << ", " << tightest
        << " of them at 333 m, the tightest the format holds; the track's tightest radius about "
        << std::lround(s.tightest_radius) << " m\n";
    char fit[256];
    std::snprintf(fit, sizeof fit,
                  "plan: at most %.1f m from the track (at %lld m), %.1f m on average; %.1f m "
                  "longer than the track by its end (a turning row is a little longer than a "
                  "metre)\n",
                  s.fit.max_metres, static_cast<long long>(s.fit.worst_row), s.fit.mean_metres,
                  s.fit.ahead_metres);
    out << fit;
    out << "main signals: " << s.signals_written << " written, " << s.signals_skipped
        << " skipped (not facing the train, too near the start or on a taken cell)\n";
    if (!s.timing.empty()) out << "times: " << terminal_utf8(s.timing) << '\n';
}

int run_import(const ImportOptions& o, std::ostream& out, std::ostream& err) {
    const std::filesystem::path extract_file = utf8_path(o.extract);
    // Only a listing can do without --from, --to and -o. They are checked before the extract is
    // read, so a missing option fails at once.
    if (!o.list) {
        if (o.from.empty()) throw UsageError("--from: the first station is required", "--from");
        if (o.to.empty()) throw UsageError("--to: the last station is required", "--to");
        if (o.folder.empty())
            throw UsageError("-o: the folder to write into is required", "--output");
    }
    // --depart is parsed even with --list, so a bad time is refused there too.
    const std::int64_t depart = departure(o.depart);
    // The bar only where the messages go to the terminal itself.
    std::optional<PassBar> bar;
    // The bar is drawn only when the error stream is std::cerr itself and that goes to a terminal;
    // a stream given by a caller or a redirect gets no bar.
    if (&err == &std::cerr && platform::stderr_is_terminal()) bar.emplace(err);
    // Without a bar an empty ReadProgress is passed, and the reader gets no progress callback.
    const osm::RailExtract extract = osm::read_rail_extract(
        extract_file,
        bar ? osm::ReadProgress([&bar](int pass, std::uint64_t read, std::uint64_t size) {
            bar->show(pass, read, size);
        })
            : osm::ReadProgress());
    // Clearing the bar here, before any listing or summary, keeps those lines from starting after
    // it. If the read throws, the optional is destroyed during unwinding and clears the bar all
    // the same.
    bar.reset();
    if (o.list) return list_stations(extract, out);

    const std::filesystem::path dir = utf8_path(o.folder);
    import::ImportRequest request{o.from,          o.to, o.via, depart, o.train.rolling_stock,
                                  o.train.train_id};
    const std::string works =
        "; a name is the line's or train's own, such as SCHAAN-NENDELN or R 1, in characters "
        "Windows-1252 holds, without / \\ < > : \" | ? * or a control byte";
    std::string line_name = o.name;
    // The default name is built from the resolved stations' own names, not from what was typed, so
    // "n123" becomes that node's name. It goes through Windows-1252 and back; whether the
    // conversion changed it is not used.
    if (line_name.empty()) {
        bool changed = false;
        const std::string from = osm::find_station(extract, o.from, "--from").name;
        const std::string to = osm::find_station(extract, o.to, "--to").name;
        line_name = utf8_from_1252(import::name_1252(from + "-" + to, changed));
        // A station's name may hold what a file name cannot ("Buchs SG/Bahnhof").
        for (char& c : line_name) {
            // Each such character becomes a blank, for example "A/B" gives "A B". Control bytes
            // are left to stored_name to refuse.
            if (std::string_view("/\\<>:\"|?*").find(c) != std::string_view::npos) c = ' ';
        }
    }
    // Both names pass the compile's rule for stored names, with the hint in works appended to any
    // refusal.
    const std::string stored_line = stored_name(line_name, "--name", works);
    const std::string stored_train = stored_name(o.train_name, "--train-name", works);
    const FileNames names = file_names(stored_line, stored_train);
    const std::vector<std::filesystem::path> files = {dir / names.line_description,
                                                      dir / names.train_description};
    // The check comes before the import, so a folder with a scenario is refused without the work
    // of building one.
    if (!o.force && holds_scenario(dir, files)) {
        throw ToolFailure(
            FailureKind::kOutput, utf8_name(dir),
            "\"" + utf8_name(dir) +
                "\" holds a scenario already; left as it is (--force writes over it)");
    }
    // The extract and any rolling-stock file are the files read, handed to guard_outputs with the
    // two outputs.
    std::vector<std::filesystem::path> inputs = {extract_file};
    if (!o.train.rolling_stock.empty()) inputs.push_back(utf8_path(o.train.rolling_stock));
    guard_outputs(files, inputs);

    // The import runs before anything touches the disk, so a failure here leaves no folder and no
    // file behind.
    const import::ImportedScenario s = import::import_scenario(extract, request);

    // The folder is created only once the texts exist, then both are written.
    std::filesystem::create_directories(dir);
    write_text_pair(files[0], s.line_text, files[1], s.train_text);
    print_summary(s, files, out, err);
    return kExitOk;
}

}  // namespace

// The options sit in a shared_ptr captured by the run lambda, so the values the parser fills in
// stay alive until the command runs.
Command add_import_command(CLI::App& parent) {
    auto o = std::make_shared<ImportOptions>();
    CLI::App* app = parent.add_subcommand(
        "import",
        "write a draft scenario pair from an OpenStreetMap extract: the line between two "
        "stations, its curves, tunnels and speed boards, and its train's stations and times");
    app->add_option("EXTRACT", o->extract, "the extract: .osm.pbf, .osm or .osm.bz2")->required();
    app->add_flag("--list", o->list, "list the extract's stations and halts and stop");
    app->add_option("--from", o->from, "the first station: its name, or its node id as n123")
        ->type_name("STATION");
    app->add_option("--to", o->to, "the last station")->type_name("STATION");
    app->add_option("--via", o->via, "a station the line passes through (repeatable)")
        ->type_name("STATION");
    app->add_option("-o,--output", o->folder, "folder to write into (created when missing)")
        ->type_name("DIR");
    app->add_option("--name", o->name, "the line's name: NAME_linea.txt; FROM-TO by default");
    app->add_option("--train-name", o->train_name, "the train's name: NAME_TRAIN-.txt")
        ->capture_default_str();
    app->add_option("--depart", o->depart, "the departure from the first station, HH:MM")
        ->capture_default_str();
    add_train_choice(*app, o->train,
                     "the train whose run times the stations; the example regional EMU by default");
    app->add_flag("--force", o->force, "write over a scenario already in the folder");
    return {app, [o](std::ostream& out, std::ostream& err) { return run_import(*o, out, err); }};
}

}  // namespace railscen::cli
