#include "import/import_scenario.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "import/station_times.h"
#include "model/failure.h"
#include "model/text_encoding.h"
#include "osm/rail_route.h"
#include "osm/station_names.h"

namespace railscen::import {
namespace {

using osm::Point;

// How far from the track a station, a milestone or a signal may stand and still be on it.
constexpr double kStationReach = 150;
constexpr double kSignalReach = 15;
// Station zones of the format must not come closer: a station nearer the one before is left
// out (the last is kept, and the one before it left out instead).
constexpr std::int64_t kStationSpacing = 800;
// A signal stands at least this far along the line.
constexpr std::int64_t kFirstSignal = 325;
constexpr std::int64_t kGrid = 50;

std::int64_t on_grid(double metres) {
    return static_cast<std::int64_t>(std::llround(metres / kGrid)) * kGrid;
}

// Where a point lies along the route: its distance from the track, the metres along it there,
// and the route node ending the nearest segment.
struct OnRoute {
    double off = std::numeric_limits<double>::infinity();
    double metres = 0;
    std::size_t segment = 0;
};

OnRoute on_route(const osm::Route& route, Point p) {
    OnRoute best;
    for (std::size_t i = 1; i < route.nodes.size(); ++i) {
        const osm::RouteNode& a = route.nodes[i - 1];
        const osm::RouteNode& b = route.nodes[i];
        const double vx = b.at.x - a.at.x;
        const double vy = b.at.y - a.at.y;
        const double len2 = vx * vx + vy * vy;
        const double t =
            len2 > 0 ? std::clamp(((p.x - a.at.x) * vx + (p.y - a.at.y) * vy) / len2, 0.0, 1.0) : 0;
        const double off = std::hypot(p.x - a.at.x - t * vx, p.y - a.at.y - t * vy);
        if (off < best.off) best = {off, a.metres + t * (b.metres - a.metres), i};
    }
    return best;
}

// The tagged speed for the direction the route runs the way, to the nearest 5 km/h.
std::optional<int> speed_along(const osm::RailExtract& extract, const osm::RouteNode& n) {
    const osm::RailWay& way = extract.ways[static_cast<std::size_t>(n.way)];
    const std::optional<int> kmh = n.forward ? way.maxspeed_forward : way.maxspeed_backward;
    if (!kmh) return std::nullopt;
    return static_cast<int>(std::lround(*kmh / 5.0)) * 5;
}

// A board where the speed changes, the first one cell after the line's start (the compiler
// keeps the first cell for its markers); of two in one 50 m cell the later holds.
std::vector<SpeedBoard> speed_boards(const osm::RailExtract& extract, const osm::Route& route,
                                     std::int64_t length) {
    std::vector<SpeedBoard> boards;
    for (std::size_t i = 1; i < route.nodes.size(); ++i) {
        const std::optional<int> kmh = speed_along(extract, route.nodes[i]);
        if (!kmh || (!boards.empty() && boards.back().kmh == *kmh)) continue;
        const auto at = static_cast<std::int64_t>(std::llround(route.nodes[i - 1].metres));
        if (at >= length) break;
        if (!boards.empty() && at < 2 * kGrid) boards.pop_back();
        if (!boards.empty() && boards.back().position / kGrid == at / kGrid) boards.pop_back();
        if (!boards.empty() && boards.back().kmh == *kmh) continue;
        boards.push_back({boards.empty() ? kGrid : std::max(at, kGrid), *kmh});
    }
    return boards;
}

std::vector<Stretch> tunnels(const osm::RailExtract& extract, const osm::Route& route,
                             std::int64_t length) {
    std::vector<Stretch> found;
    for (std::size_t i = 1; i < route.nodes.size(); ++i) {
        if (!extract.ways[static_cast<std::size_t>(route.nodes[i].way)].tunnel) continue;
        const auto start = static_cast<std::int64_t>(std::llround(route.nodes[i - 1].metres));
        const auto end = std::min<std::int64_t>(std::llround(route.nodes[i].metres), length);
        if (!found.empty() && found.back().end >= start) {
            found.back().end = end;
        } else if (end > start) {
            found.push_back({start, end});
        }
    }
    return found;
}

// The kilometric progressives of up to three milestones on the track, first, middle and last.
std::vector<Progressive> progressives(const osm::RailExtract& extract, const osm::Route& route) {
    std::vector<std::pair<double, double>> stones;  // metres along, kilometres
    for (const osm::RailPoint& p : extract.points) {
        if (p.kind != osm::PointKind::kMilestone || !p.kilometres) continue;
        const OnRoute o = on_route(route, route.plane.at(p.at));
        if (o.off <= kStationReach) stones.emplace_back(o.metres, *p.kilometres);
    }
    std::sort(stones.begin(), stones.end());
    std::vector<Progressive> out;
    if (stones.empty()) return out;
    std::vector<std::size_t> picks = {0, stones.size() / 2, stones.size() - 1};
    picks.erase(std::unique(picks.begin(), picks.end()), picks.end());
    for (const std::size_t i : picks) {
        const std::int64_t origin = std::max<std::int64_t>(on_grid(stones[i].first), 0);
        const double shift = static_cast<double>(origin) - stones[i].first;
        const double rising =
            stones.size() > 1 && stones.back().second < stones.front().second ? -1.0 : 1.0;
        out.push_back(
            {origin, std::max<std::int64_t>(on_grid(stones[i].second * 1000 + rising * shift), 0)});
    }
    return out;
}

// Main signals on the track facing the train; the rest are counted.
std::vector<std::int64_t> signals(const osm::RailExtract& extract, const osm::Route& route,
                                  std::int64_t length, const std::vector<SpeedBoard>& boards,
                                  int& skipped) {
    std::vector<std::int64_t> out;
    for (const osm::RailPoint& p : extract.points) {
        if (p.kind != osm::PointKind::kMainSignal) continue;
        const OnRoute o = on_route(route, route.plane.at(p.at));
        if (o.off > kSignalReach) continue;
        const bool forward = route.nodes[o.segment].forward;
        const bool facing = p.direction == "both" || (p.direction == "forward" && forward) ||
                            (p.direction == "backward" && !forward);
        const auto at = static_cast<std::int64_t>(std::llround(o.metres));
        const bool cell_taken =
            std::any_of(boards.begin(), boards.end(),
                        [&](const SpeedBoard& b) { return b.position / kGrid == at / kGrid; }) ||
            std::any_of(out.begin(), out.end(),
                        [&](std::int64_t s) { return s / kGrid == at / kGrid; });
        if (!facing || at < kFirstSignal || at >= length || cell_taken) {
            ++skipped;
            continue;
        }
        out.push_back(at);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// A capital of Latin Extended-A (U+0100 to U+017F), which pairs capitals and small letters
// alternately, the capital first, with the pairing shifted by one from U+0139 to U+0148 and from
// U+0179 on.
bool capital(const std::string& utf8) {
    if (utf8.size() != 2) return false;
    const char32_t c = ((static_cast<unsigned char>(utf8[0]) & 0x1Fu) << 6) |
                       (static_cast<unsigned char>(utf8[1]) & 0x3Fu);
    if (c < 0x100 || c > 0x17F) return false;
    const bool shifted = (c >= 0x139 && c <= 0x148) || c >= 0x179;
    return (c % 2 == 1) == shifted;
}

}  // namespace

std::string name_1252(const std::string& utf8, bool& changed) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t len = 1;
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b >= 0xF0) {
            len = 4;
        } else if (b >= 0xE0) {
            len = 3;
        } else if (b >= 0xC0) {
            len = 2;
        }
        const std::string one = utf8.substr(i, len);
        const Cp1252Result r = cp1252_from_utf8(one);
        if (r.ok()) {
            out += r.bytes;
        } else {
            std::string plain = osm::folded(one);
            const bool ascii =
                !plain.empty() && static_cast<unsigned char>(plain[0]) < 0x80 && plain != one;
            if (ascii && capital(one)) plain[0] = static_cast<char>(plain[0] - 'a' + 'A');
            out += ascii ? plain : "?";
            changed = true;
        }
        i += len;
    }
    std::replace(out.begin(), out.end(), ',', ' ');
    return out;
}

ImportedScenario import_scenario(const osm::RailExtract& extract, const ImportRequest& request) {
    std::vector<const osm::RailPoint*> stops = {
        &osm::find_station(extract, request.from, "--from")};
    for (const std::string& v : request.via)
        stops.push_back(&osm::find_station(extract, v, "--via"));
    stops.push_back(&osm::find_station(extract, request.to, "--to"));
    const osm::Route route = osm::find_route(extract, stops);
    if (route.length() < kStationSpacing) {
        throw ToolFailure(FailureKind::kInput, request.to,
                          "no track between \"" + stops.front()->name + "\" and \"" +
                              stops.back()->name +
                              "\": " + std::to_string(std::lround(route.length())) +
                              " m of track join them, too few for a line");
    }

    ImportedScenario s;
    s.measured_metres = route.length();
    s.line_length = on_grid(route.length());
    s.track = points_per_metre(route);

    // The stations along the track in order, the chosen ends at the ends.
    std::vector<StationFound> found;
    for (const osm::RailPoint* p : osm::stations(extract)) {
        if (p == stops.front() || p == stops.back()) continue;
        const OnRoute o = on_route(route, route.plane.at(p->at));
        if (o.off > kStationReach || o.metres < kGrid || o.metres > route.length() - kGrid)
            continue;
        found.push_back({p->name, o.metres, on_grid(o.metres), 0});
    }
    std::sort(found.begin(), found.end(),
              [](const StationFound& a, const StationFound& b) { return a.metres < b.metres; });
    s.stations.push_back({stops.front()->name, 0, 0, 0});
    for (const StationFound& f : found) {
        const StationFound& before = s.stations.back();
        if (f.name == before.name && f.position - before.position < kStationSpacing) continue;
        if (f.position - before.position < kStationSpacing) {
            s.warnings.push_back("\"" + f.name + "\" at " + std::to_string(f.position) +
                                 " m is left out: it lies too close to \"" + before.name +
                                 "\" for the format's station zones");
            continue;
        }
        s.stations.push_back(f);
    }
    while (s.stations.size() > 1 && s.line_length - s.stations.back().position < kStationSpacing) {
        s.warnings.push_back("\"" + s.stations.back().name + "\" at " +
                             std::to_string(s.stations.back().position) +
                             " m is left out: it lies too close to the last station");
        s.stations.pop_back();
    }
    s.stations.push_back({stops.back()->name, route.length(), s.line_length, 0});

    s.boards = speed_boards(extract, route, s.line_length);
    s.tunnels = tunnels(extract, route, s.line_length);
    s.curves = fitted_curves(s.track);
    s.fit = plan_distance(plan_of(s.curves, static_cast<std::int32_t>(s.line_length)), s.track);
    s.tightest_radius = tightest_radius(s.track);

    Draft draft;
    const std::string from_extract =
        "from the OpenStreetMap extract " + extract.file_name +
        (extract.timestamp.empty() ? std::string() : " of " + extract.timestamp);
    bool changed = false;
    draft.heading = {
        name_1252("Line " + stops.front()->name + " - " + stops.back()->name +
                      " made by railscen import " + from_extract,
                  changed),
        "\xA9 OpenStreetMap contributors, ODbL 1.0 (opendatacommons.org/licenses/odbl/1-0)",
        "measured along the rail ways: " + std::to_string(std::lround(s.measured_metres)) + " m",
    };
    changed = false;
    draft.length = s.line_length;
    draft.curves = s.curves;
    draft.tunnels = s.tunnels;
    draft.boards = s.boards;
    draft.progressives = progressives(extract, route);
    draft.signals = signals(extract, route, s.line_length, s.boards, s.signals_skipped);
    s.signals_written = static_cast<int>(draft.signals.size());
    for (const StationFound& f : s.stations) {
        bool lost = false;
        const std::string name = name_1252(f.name, lost);
        if (lost) {
            s.warnings.push_back("\"" + f.name +
                                 "\" holds characters Windows-1252 cannot; written as \"" +
                                 utf8_from_1252(name) + "\"");
        }
        draft.stations.push_back({f.position, name, 0});
    }
    draft.clock = request.depart;
    s.timing = time_stations(draft, request);
    for (std::size_t i = 0; i < s.stations.size(); ++i) s.stations[i].time = draft.stations[i].time;
    s.line_text = line_text(draft);
    s.train_text = train_text(draft);
    return s;
}

}  // namespace railscen::import
