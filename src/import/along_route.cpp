/*
 * Locates the extract's features along an imported route and gives each a position in metres from
 * the route's first node. on_route projects a point onto the nearest segment of the route's
 * polyline, and progressives and signals use it to place milestones and main signals. speed_boards
 * and tunnels walk the route nodes instead, reading for each node the way of the segment that ends
 * at it, whose start lies at the previous node's metres. Results are cut off at the line length
 * the caller passes.
 */
#include "import/along_route.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace railscen::import {
namespace {

using osm::Point;

// How far from the track a main signal may stand and still be on it.
constexpr double kSignalReach = 15;
// A signal stands at least this far along the line.
constexpr std::int64_t kFirstSignal = 325;

// The tagged speed for the direction the route runs the way, to the nearest 5 km/h.
std::optional<int> speed_along(const osm::RailExtract& extract, const osm::RouteNode& n) {
    // Each route node names the way of the segment ending at it, and its index is taken into
    // extract.ways unchecked.
    const osm::RailWay& way = extract.ways[static_cast<std::size_t>(n.way)];
    const std::optional<int> kmh = n.forward ? way.maxspeed_forward : way.maxspeed_backward;
    if (!kmh) return std::nullopt;
    // Rounded to the nearest multiple of 5: 87 km/h gives 17.4, then 17, then 85, and 88 km/h
    // gives 17.6, then 18, then 90.
    return static_cast<int>(std::lround(*kmh / 5.0)) * 5;
}

}  // namespace

std::int64_t on_grid(double metres) {
    // llround rounds halves away from zero, so 74.9 m gives 1.498 and snaps to 50, while 75 m
    // gives 1.5 and snaps to 100.
    return static_cast<std::int64_t>(std::llround(metres / kGrid)) * kGrid;
}

OnRoute on_route(const osm::Route& route, Point p) {
    // The offset starts at infinity, so the first segment always wins. With fewer than two nodes
    // the infinite offset is returned, and every caller's reach test rejects it.
    OnRoute best{std::numeric_limits<double>::infinity(), 0, 0};
    for (std::size_t i = 1; i < route.nodes.size(); ++i) {
        const osm::RouteNode& a = route.nodes[i - 1];
        const osm::RouteNode& b = route.nodes[i];
        const double vx = b.at.x - a.at.x;
        const double vy = b.at.y - a.at.y;
        const double len2 = vx * vx + vy * vy;
        // t is clamped to the segment, so a point beyond either end is measured to that end. A
        // zero-length segment takes its start and avoids dividing by zero. Example: a=(0,0),
        // b=(100,0) and p=(30,40) give t=0.3, off=40, and 30 % of the way from a's metres to b's.
        const double t =
            len2 > 0 ? std::clamp(((p.x - a.at.x) * vx + (p.y - a.at.y) * vy) / len2, 0.0, 1.0) : 0;
        const double off = std::hypot(p.x - a.at.x - t * vx, p.y - a.at.y - t * vy);
        // The strict comparison keeps the earlier segment on a tie. The segment recorded is the
        // node ending it, whose forward flag signals reads.
        if (off < best.off) best = {off, a.metres + t * (b.metres - a.metres), i};
    }
    return best;
}

std::vector<SpeedBoard> speed_boards(const osm::RailExtract& extract, const osm::Route& route,
                                     std::int64_t length) {
    std::vector<SpeedBoard> boards;
    for (std::size_t i = 1; i < route.nodes.size(); ++i) {
        const std::optional<int> kmh = speed_along(extract, route.nodes[i]);
        if (!kmh || (!boards.empty() && boards.back().kmh == *kmh)) continue;
        const auto at = static_cast<std::int64_t>(std::llround(route.nodes[i - 1].metres));
        if (at >= length) break;
        // A change within the first two cells replaces the board before it. For example, 100 km/h
        // from 0 m and 120 km/h from 70 m leave the single board {50, 120}.
        if (!boards.empty() && at < 2 * kGrid) boards.pop_back();
        if (!boards.empty() && boards.back().position / kGrid == at / kGrid) boards.pop_back();
        // The pops can bring back a board with the same speed, which makes this change no change.
        if (!boards.empty() && boards.back().kmh == *kmh) continue;
        // The first board always sits at 50 m. Later boards keep their rounded metres off the
        // grid, and only the cell tests divide by 50.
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
        // A tunnel segment that starts where the last stretch ends extends that stretch. A segment
        // that starts at or past the clipped length has end ≤ start, and it is dropped unless it
        // extends a stretch.
        if (!found.empty() && found.back().end >= start) {
            found.back().end = end;
        } else if (end > start) {
            found.push_back({start, end});
        }
    }
    return found;
}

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
    // Duplicate picks are removed: one stone gives {0} and two stones give {0, 1}.
    std::vector<std::size_t> picks = {0, stones.size() / 2, stones.size() - 1};
    picks.erase(std::unique(picks.begin(), picks.end()), picks.end());
    for (const std::size_t i : picks) {
        const std::int64_t origin = std::max<std::int64_t>(on_grid(stones[i].first), 0);
        const double shift = static_cast<double>(origin) - stones[i].first;
        // The value moves with the origin's snap, against the direction when the kilometres fall
        // along the route. A stone at 1234 m with 12.3 km snaps to 1250, a shift of 16, and
        // on_grid(12316) gives 12300.
        const double rising =
            stones.size() > 1 && stones.back().second < stones.front().second ? -1.0 : 1.0;
        out.push_back(
            {origin, std::max<std::int64_t>(on_grid(stones[i].second * 1000 + rising * shift), 0)});
    }
    return out;
}

std::vector<std::int64_t> signals(const osm::RailExtract& extract, const osm::Route& route,
                                  std::int64_t length, const std::vector<SpeedBoard>& boards,
                                  int& skipped) {
    std::vector<std::int64_t> out;
    for (const osm::RailPoint& p : extract.points) {
        if (p.kind != osm::PointKind::kMainSignal) continue;
        const OnRoute o = on_route(route, route.plane.at(p.at));
        if (o.off > kSignalReach) continue;
        const bool forward = route.nodes[o.segment].forward;
        // A signal faces the train when its direction tag agrees with the way the route runs the
        // nearest segment.
        const bool facing = p.direction == "both" || (p.direction == "forward" && forward) ||
                            (p.direction == "backward" && !forward);
        const auto at = static_cast<std::int64_t>(std::llround(o.metres));
        // Cells are checked against the boards and against the signals already kept. Of two
        // signals in one cell, the earlier in the extract's order holds, whatever their positions.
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
    // Points come in the extract's order, not the route's.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace railscen::import
