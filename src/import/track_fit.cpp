#include "import/track_fit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace railscen::import {
namespace {

using osm::Point;

// The curvatures the format holds, in the class order, and straight on.
constexpr std::array<double, 6> kClassCurvature = {0.0001, 0.0002, 0.0004, 0.001, 0.002, 0.003};

// A choice holds for this many rows; it is weighed against the track over this many.
constexpr std::int64_t kStep = 30;
constexpr std::int64_t kLookAhead = 200;
// What a change of curvature costs against a square metre of offset: fewer, longer curves.
constexpr double kChangeCost = 2;

// The last two points of the plan, as the compiler carries them from row to row, and how far
// the plan has run to the last: a turning row is longer than the one before by sqrt(1 + k^2),
// and the rows after it keep that length, so over kilometres of curves the plan runs ahead of
// its row numbers.
struct Chain {
    double x1 = 0;
    double y1 = 1;
    double x2 = 0;
    double y2 = 0;
    double step = 1;  // the length of the last row
    double run = 1;   // the plan's length from row 0
};

// The compiler's step: straight on, the step before again; turning, that step turned by k.
inline Chain next(const Chain& c, double k) {
    const double dx = c.x1 - c.x2;
    const double dy = c.y1 - c.y2;
    const double step = k == 0 ? c.step : c.step * std::sqrt(1 + k * k);
    return {c.x1 + dx + k * dy, c.y1 + dy - k * dx, c.x1, c.y1, step, c.run + step};
}

// The track's point `run` metres along it (points one a metre, the last ones past its end).
inline Point along(const std::vector<Point>& target, double run) {
    const double last = static_cast<double>(target.size() - 2);
    const double at = std::clamp(run, 0.0, last);
    const auto i = static_cast<std::size_t>(at);
    const double t = at - static_cast<double>(i);
    return {target[i].x + t * (target[i + 1].x - target[i].x),
            target[i].y + t * (target[i + 1].y - target[i].y)};
}

// The track turned about its first point so that it leaves along +y, as the plan does; +x
// lies to its right.
std::vector<Point> track_frame(const std::vector<Point>& track) {
    const std::size_t ahead = std::min<std::size_t>(20, track.size() - 1);
    double hx = track[ahead].x - track[0].x;
    double hy = track[ahead].y - track[0].y;
    const double n = std::hypot(hx, hy);
    if (n == 0) return track;
    hx /= n;
    hy /= n;
    std::vector<Point> frame;
    frame.reserve(track.size());
    for (const Point& p : track) {
        const double x = p.x - track[0].x;
        const double y = p.y - track[0].y;
        frame.push_back({x * hy - y * hx, x * hx + y * hy});
    }
    return frame;
}

std::vector<double> curvatures() {
    std::vector<double> ks = {0.0};
    for (const double k : kClassCurvature) {
        ks.push_back(k);
        ks.push_back(-k);
    }
    return ks;
}

// The offset the plan gathers over the next kLookAhead rows from `from` on, turning by k1 for
// kStep rows and then by k2: each row's distance from the track's point as far along as the
// plan has run (the rows' numbers fall behind it; only the offset can be mended).
double cost_ahead(Chain c, std::int64_t from, double k1, double k2,
                  const std::vector<Point>& target) {
    double cost = 0;
    for (std::int64_t row = from; row < from + kLookAhead; ++row) {
        c = next(c, row < from + kStep ? k1 : k2);
        const Point t = along(target, c.run);
        cost += (c.x1 - t.x) * (c.x1 - t.x) + (c.y1 - t.y) * (c.y1 - t.y);
    }
    return cost;
}

int class_of(double k) {
    for (std::size_t i = 0; i < kClassCurvature.size(); ++i) {
        if (std::abs(std::abs(k) - kClassCurvature[i]) < 1e-9) return static_cast<int>(i) + 1;
    }
    return 0;
}

// Distance from p to the segment a-b.
double segment_distance(Point p, Point a, Point b) {
    const double vx = b.x - a.x;
    const double vy = b.y - a.y;
    const double len2 = vx * vx + vy * vy;
    double t = len2 > 0 ? ((p.x - a.x) * vx + (p.y - a.y) * vy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - a.x - t * vx, p.y - a.y - t * vy);
}

}  // namespace

std::vector<Point> points_per_metre(const osm::Route& route) {
    std::vector<Point> points;
    if (route.nodes.empty()) return points;
    const auto rows = static_cast<std::int64_t>(std::floor(route.length())) + 1;
    points.reserve(static_cast<std::size_t>(rows));
    std::size_t seg = 1;
    for (std::int64_t s = 0; s < rows; ++s) {
        const auto m = static_cast<double>(s);
        while (seg + 1 < route.nodes.size() && route.nodes[seg].metres < m) ++seg;
        if (route.nodes.size() == 1) {
            points.push_back(route.nodes[0].at);
            continue;
        }
        const osm::RouteNode& a = route.nodes[seg - 1];
        const osm::RouteNode& b = route.nodes[seg];
        const double span = b.metres - a.metres;
        const double t = span > 0 ? std::clamp((m - a.metres) / span, 0.0, 1.0) : 0;
        points.push_back({a.at.x + t * (b.at.x - a.at.x), a.at.y + t * (b.at.y - a.at.y)});
    }
    return points;
}

std::vector<CurveRecord> fitted_curves(const std::vector<Point>& track) {
    std::vector<CurveRecord> curves;
    if (track.size() < 3) return curves;
    std::vector<Point> target = track_frame(track);
    const std::vector<double> ks = curvatures();
    const std::int64_t rows = std::ssize(target);
    // Past its end the track is taken on straight, so that the last rows are chosen looking as
    // far ahead as the others, however far the plan has run ahead of its rows.
    const Point end = target.back();
    const Point before = target[static_cast<std::size_t>(std::max<std::int64_t>(rows - 21, 0))];
    const double span = osm::distance(end, before);
    const std::int64_t beyond = kLookAhead + rows / 20 + 2;
    for (std::int64_t m = 1; m <= beyond; ++m) {
        if (span == 0) {
            target.push_back(end);
            continue;
        }
        const double t = static_cast<double>(m) / span;
        target.push_back({end.x + t * (end.x - before.x), end.y + t * (end.y - before.y)});
    }
    std::vector<double> turn(static_cast<std::size_t>(rows), 0.0);
    Chain c;
    double held = 0;
    for (std::int64_t row = 2; row < rows; row += kStep) {
        double best = std::numeric_limits<double>::infinity();
        double chosen = 0;
        for (const double k1 : ks) {
            double k1_best = std::numeric_limits<double>::infinity();
            for (const double k2 : ks) {
                k1_best = std::min(k1_best, cost_ahead(c, row, k1, k2, target));
            }
            if (k1 != held) k1_best += kChangeCost * kStep;
            if (k1_best < best) {
                best = k1_best;
                chosen = k1;
            }
        }
        held = chosen;
        for (std::int64_t r = row; r < std::min(row + kStep, rows); ++r) {
            turn[static_cast<std::size_t>(r)] = chosen;
            c = next(c, chosen);
        }
    }
    // Rows of one curvature make one record: straight to the row before them, then turning.
    for (std::int64_t r = 2; r < rows;) {
        const double k = turn[static_cast<std::size_t>(r)];
        std::int64_t end = r;
        while (end + 1 < rows && turn[static_cast<std::size_t>(end + 1)] == k) ++end;
        if (k != 0) curves.push_back({r - 1, end - r + 1, class_of(k), k < 0});
        r = end + 1;
    }
    return curves;
}

Plan plan_of(const std::vector<CurveRecord>& curves, std::int32_t line_length) {
    Plan plan = Plan::for_route(line_length);
    plan.start();
    // The compiler leaves the last two rows empty.
    const std::int64_t last = plan.last_row() - 2;
    for (const CurveRecord& curve : curves) {
        const double k = kClassCurvature[static_cast<std::size_t>(curve.curve_class - 1)];
        if (plan.filled() <= curve.start) plan.extend_straight(std::min(curve.start, last));
        plan.extend_curve(std::min(curve.start + curve.length, last), curve.left ? -k : k);
    }
    if (plan.filled() <= last) plan.extend_straight(last);
    return plan;
}

PlanDistance plan_distance(const Plan& plan, const std::vector<Point>& track) {
    PlanDistance d;
    if (track.size() < 2) return d;
    const std::int64_t rows = std::min<std::int64_t>(std::ssize(track), plan.rows());
    std::vector<Point> p;
    p.reserve(static_cast<std::size_t>(rows));
    for (std::int64_t r = 0; r < rows; ++r) p.push_back({numeric(plan.x(r)), numeric(plan.y(r))});
    // How far the plan has run to each row: ahead of the row's number after curves.
    std::vector<double> run(p.size(), 0.0);
    for (std::size_t r = 1; r < p.size(); ++r) run[r] = run[r - 1] + osm::distance(p[r], p[r - 1]);
    // The turn about the first point that lies the plan best on the track (least squares), each
    // row against the track's point as far along.
    const Point o = track[0];
    double cross = 0;
    double dot = 0;
    for (std::size_t r = 0; r < p.size(); ++r) {
        const Point& a = p[r];
        const Point on = along(track, run[r]);
        const Point t{on.x - o.x, on.y - o.y};
        cross += a.x * t.y - a.y * t.x;
        dot += a.x * t.x + a.y * t.y;
    }
    const double angle = std::atan2(cross, dot);
    const double cs = std::cos(angle);
    const double sn = std::sin(angle);
    double sum = 0;
    // Each row is looked for on the track about as far along as the plan has run to it.
    constexpr std::int64_t kWindow = 300;
    const std::int64_t n = std::ssize(track);
    const double length = static_cast<double>(n - 1);
    std::int64_t measured = 0;
    for (std::int64_t r = 0; r < rows; ++r) {
        const Point& a = p[static_cast<std::size_t>(r)];
        if (run[static_cast<std::size_t>(r)] > length) break;  // past the track's end
        ++measured;
        const auto near = static_cast<std::int64_t>(run[static_cast<std::size_t>(r)]);
        const Point q{o.x + a.x * cs - a.y * sn, o.y + a.x * sn + a.y * cs};
        double nearest = std::numeric_limits<double>::infinity();
        for (std::int64_t j = std::clamp<std::int64_t>(near - kWindow, 0, n - 2);
             j + 1 < std::min(n, near + kWindow); ++j) {
            nearest = std::min(nearest, segment_distance(q, track[static_cast<std::size_t>(j)],
                                                         track[static_cast<std::size_t>(j + 1)]));
        }
        sum += nearest;
        if (nearest > d.max_metres) {
            d.max_metres = nearest;
            d.worst_row = r;
        }
    }
    d.mean_metres = measured > 0 ? sum / static_cast<double>(measured) : 0;
    d.ahead_metres = std::max(0.0, run.back() - length);
    return d;
}

double tightest_radius(const std::vector<Point>& track) {
    constexpr std::size_t kChord = 50;
    double tightest = 0;
    for (std::size_t s = kChord; s + kChord < track.size(); ++s) {
        const Point a = track[s - kChord];
        const Point b = track[s];
        const Point c = track[s + kChord];
        const double area2 = std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
        if (area2 < 1e-9) continue;
        const double r =
            osm::distance(a, b) * osm::distance(b, c) * osm::distance(a, c) / (2 * area2);
        if (tightest == 0 || r < tightest) tightest = r;
    }
    return tightest;
}

}  // namespace railscen::import
