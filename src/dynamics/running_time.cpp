/*
 * Finds a train's fastest run along a route, treating the train as a mass point. route_steps cuts
 * the route into nodes and steps and gives each step its squared limit and path force, and each
 * node a dwell. braking_envelope then walks backwards from the end to find the highest squared
 * speed each node allows. fastest_run walks forwards, calling run_step once per step with the
 * envelope at its far node and adding stands at stops. run_at reads the resulting corners back at
 * any position, using the same constant-acceleration rule as the steps.
 */
#include "dynamics/running_time.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace railscen::dynamics {
namespace {

constexpr double kKmh = 1 / 3.6;

// The route cut into steps: node i lies at x[i]; step i runs from node i to node i + 1 under
// one limit and one path resistance.
struct Steps {
    // Strictly rising, and every stretch end and stop inside the route is one of these nodes, so
    // lower_bound finds them exactly.
    std::vector<double> x;
    std::vector<double> cap2;        // per step: the limit's speed squared
    std::vector<double> path_force;  // per step: gradient and curve resistance, N
    std::vector<double> dwell;       // per node: < 0 where the train does not stop
};

std::string metres(double x) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f m", x);
    return text;
}

std::string hours(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f h", seconds / 3600);
    return text;
}

std::string speed_text(double kmh) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", kmh);
    return text;
}

// Both ends of every stretch become cuts, so no step has a change of limit, gradient or curve
// inside it; ends outside the route are dropped later.
template <typename Stretch>
void cut_at(std::vector<double>& cuts, const std::vector<Stretch>& stretches) {
    for (const Stretch& s : stretches) {
        cuts.push_back(s.from);
        cuts.push_back(s.to);
    }
}

// The steps [first, last) that a stretch covers; its ends are nodes.
template <typename Stretch>
std::pair<std::size_t, std::size_t> covered(const Steps& steps, const Stretch& s) {
    // An end past the route gives x.size(), which is held to the last node, so the stretch runs to
    // the end. An end before the start gives node 0. first is held to last, so a stretch whose to
    // lies before its from covers nothing.
    const auto node = [&](double p) {
        return static_cast<std::size_t>(std::lower_bound(steps.x.begin(), steps.x.end(), p) -
                                        steps.x.begin());
    };
    const std::size_t last = std::min(node(s.to), steps.x.size() - 1);
    return {std::min(node(s.from), last), last};
}

Steps route_steps(const TrainDynamics& train, const RouteProfile& route, double max_step) {
    std::vector<double> cuts{route.start, route.end};
    cut_at(cuts, route.limits);
    cut_at(cuts, route.gradients);
    cut_at(cuts, route.curves);
    for (const StopPoint& s : route.stops) cuts.push_back(s.position);
    // Ends outside the route are dropped, and sorting and removing repeats leaves no piece of zero
    // length.
    std::erase_if(cuts, [&](double p) { return p < route.start || p > route.end; });
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());

    Steps steps;
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
        const double length = cuts[i + 1] - cuts[i];
        // Each piece is split into equal steps no longer than max_step: a 25 m piece with max_step
        // 10 gives n = 3 steps of about 8.33 m.
        const auto n = static_cast<std::size_t>(std::max(1.0, std::ceil(length / max_step)));
        for (std::size_t k = 0; k < n; ++k) steps.x.push_back(cuts[i] + length * k / n);
    }
    // The loop pushes only the start of each step, so the route's end is added as the final node.
    steps.x.push_back(cuts.back());
    const std::size_t count = steps.x.size() - 1;

    steps.cap2.assign(count, train.speed_limit * train.speed_limit);
    for (const LimitStretch& s : route.limits) {
        // A limit of 0 or less is unknown and leaves the train's limit in place; where limits
        // overlap, the lowest is kept.
        if (s.kmh <= 0) continue;
        const double v = s.kmh * kKmh;
        const auto [first, last] = covered(steps, s);
        for (std::size_t i = first; i < last; ++i) steps.cap2[i] = std::min(steps.cap2[i], v * v);
    }
    // Gradients and curve resistances on one step are summed in per mille, then turned into a
    // force as that share of the train's weight.
    std::vector<double> per_mille(count, 0);
    for (const GradientStretch& s : route.gradients) {
        const auto [first, last] = covered(steps, s);
        for (std::size_t i = first; i < last; ++i) per_mille[i] += s.per_mille;
    }
    for (const CurveStretch& s : route.curves) {
        const auto [first, last] = covered(steps, s);
        for (std::size_t i = first; i < last; ++i) per_mille[i] += curve_resistance(s.radius);
    }
    steps.path_force.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        steps.path_force[i] = per_mille[i] / 1000 * train.mass * kGravity;
    }

    // -1 marks a node the train passes without stopping. A negative dwell becomes 0, so its node
    // still counts as a stop.
    steps.dwell.assign(steps.x.size(), -1);
    for (const StopPoint& s : route.stops) {
        if (s.position <= route.start || s.position >= route.end) continue;
        const auto at = std::lower_bound(steps.x.begin(), steps.x.end(), s.position);
        steps.dwell[at - steps.x.begin()] = std::max(0.0, s.dwell);
    }
    // The route's end is always a stop, with no dwell.
    steps.dwell.back() = 0;
    return steps;
}

// Backwards from the end: the highest speed squared at each node from which the train can keep
// every limit and stop ahead with its braking deceleration.
std::vector<double> braking_envelope(const Steps& steps, double braking) {
    const std::size_t n = steps.x.size();
    std::vector<double> e(n);
    e[n - 1] = 0;
    // i runs from n - 2 down to 0 without an unsigned wrap.
    for (std::size_t i = n - 1; i-- > 0;) {
        double cap = steps.cap2[i];
        // A node belongs to the step before it and the step after it, so its speed must keep both
        // limits.
        if (i > 0) cap = std::min(cap, steps.cap2[i - 1]);
        // v1^2 + 2 b d: the squared speed from which braking at b over this step still reaches e[i
        // + 1].
        const double braked = e[i + 1] + 2 * braking * (steps.x[i + 1] - steps.x[i]);
        e[i] = steps.dwell[i] >= 0 ? 0 : std::min(cap, braked);
    }
    return e;
}

// v2 is the squared speed; it is clamped at 0 before its root is taken.
double acceleration(const TrainDynamics& train, double path_force, double v2) {
    const double v = std::sqrt(std::max(0.0, v2));
    return (tractive_effort(train, v) - running_resistance(train, v) - path_force) /
           (train.mass * train.rotation_mass);
}

// One step from x0 (speed squared u0) to x1: the lowest of the pulling line
// u0 + k (x - x0), the limit cap2 and the braking line e1 + 2 b (x1 - x), cut at the corners
// where they cross. Appends the corners after x0, with their times.
void run_step(const TrainDynamics& train, const Steps& steps, std::size_t i, double e1,
              std::vector<RunPoint>& points) {
    const double x0 = steps.x[i];
    const double x1 = steps.x[i + 1];
    const double length = x1 - x0;
    const double cap2 = steps.cap2[i];
    const double b2 = 2 * train.braking;
    const RunPoint start = points.back();
    const double u0 = start.speed * start.speed;

    // dv^2/dx = 2a. The slope at the start gives an estimate of the squared speed at the step's
    // middle, kept between 0 and the limit. The slope taken there, k, holds for the whole step.
    const double k0 = 2 * acceleration(train, steps.path_force[i], u0);
    const double middle = std::clamp(u0 + k0 * length / 2, 0.0, cap2);
    const double k = 2 * acceleration(train, steps.path_force[i], middle);
    if (u0 <= 0 && k <= 0) {
        throw RunError("the train cannot start at " + metres(x0) +
                       ": its tractive effort does not overcome the resistance there");
    }

    const auto pull = [&](double x) { return u0 + k * (x - x0); };
    const auto brake = [&](double x) { return e1 + b2 * (x1 - x); };
    const auto speed2 = [&](double x) { return std::min({pull(x), cap2, brake(x)}); };

    // At most four corners, kept in order as they are found.
    double corners[5];
    int count = 0;
    const auto corner = [&](double x) {
        // Crossings at or beyond the step's ends are not corners; the negated test also rejects
        // NaN.
        if (!(x > x0 && x < x1)) return;
        int at = count++;
        for (; at > 0 && corners[at - 1] > x; --at) corners[at] = corners[at - 1];
        corners[at] = x;
    };
    // Each corner sets two lines equal: the pull and cap2, the pull and 0, the braking line and
    // cap2, and the pull and the braking line.
    if (k != 0) corner(x0 + (cap2 - u0) / k);  // the pull reaches the limit
    if (k != 0) corner(x0 - u0 / k);           // or falls to a stand
    corner(x1 - (cap2 - e1) / b2);             // braking starts from the limit
    if (k + b2 != 0) corner(x0 + (e1 + b2 * length - u0) / (k + b2));  // or from the pull
    // The fifth slot takes x1, which closes every step.
    corners[count++] = x1;

    RunPoint last = start;
    for (int c = 0; c < count; ++c) {
        const double x = corners[c];
        // Equal corners are taken once.
        if (x <= last.position) continue;
        const double u = speed2(x);
        const double v = std::sqrt(std::max(0.0, u));
        // Two zero speeds would divide by zero below; a zero speed before the step's end means the
        // train has come to a stand.
        if (v + last.speed <= 0 || (v <= 0 && x < x1)) {
            throw RunError("the train comes to a stand at " + metres(x) +
                           ": its tractive effort does not overcome the gradient");
        }
        // With v^2 linear in x the acceleration is constant, so the time is distance over mean
        // speed. Going from 0 to 20 m/s over 200 m gives 2 * 200 / 20 = 20 s.
        last = {x, v, last.time + 2 * (x - last.position) / (v + last.speed)};
        points.push_back(last);
    }
}

}  // namespace

// A 555 m radius gives 650 / 500 = 1.3 per mille, and 130 m gives 500 / 100 = 5. At 30 m or below
// the value is held at 500, the formula's value at 31 m.
double curve_resistance(double radius) {
    if (radius <= 0) return 0;
    if (radius >= 300) return 650 / (radius - 55);
    return radius > 30 ? 500 / (radius - 30) : 500;
}

FastestRun fastest_run(const TrainDynamics& train, const RouteProfile& route, double max_step) {
    FastestRun run;
    run.points.push_back({route.start, 0, 0});
    // A route of no length returns the standing start alone, with running time 0 and no stops.
    if (!(route.end > route.start)) return run;
    const double length = route.end - route.start;
    // A 100,000 km route gets steps of at least 10 m.
    max_step = std::max({max_step, 0.1, length / static_cast<double>(kMaxRunSteps)});
    const Steps steps = route_steps(train, route, max_step);
    // A 10 km route at 1 km/h takes 36,000 s; the -1 of a node without a stop adds nothing.
    double budget = length / (kCrawlKmh * kKmh);  // s: the route at a crawl, and the dwells
    for (const double dwell : steps.dwell) budget += std::max(0.0, dwell);
    const std::vector<double> envelope = braking_envelope(steps, train.braking);
    run.points.reserve(steps.x.size() * 2);
    for (std::size_t i = 0; i + 1 < steps.x.size(); ++i) {
        run_step(train, steps, i, envelope[i + 1], run.points);
        if (run.points.back().time > budget) {
            throw RunError("the train crawls: at " + metres(run.points.back().position) +
                           " it has taken " + hours(run.points.back().time) + ", slower than " +
                           speed_text(kCrawlKmh) +
                           " km/h on average; its tractive effort hardly overcomes the "
                           "resistance");
        }
        // Any node with dwell >= 0 is a stop, including the route's end.
        const double dwell = steps.dwell[i + 1];
        if (dwell < 0) continue;
        // The departure point shares the arrival's position and adds the dwell to its time, so the
        // next step starts from it.
        RunPoint stand = run.points.back();
        stand.speed = 0;
        run.points.back().speed = 0;
        run.stops.push_back({stand.position, stand.time, stand.time + dwell});
        // A zero dwell, or the route's end, gets no second point.
        if (dwell > 0 && i + 2 < steps.x.size()) {
            stand.time += dwell;
            run.points.push_back(stand);
        }
    }
    run.running_time = run.points.back().time;
    return run;
}

RunPoint run_at(const FastestRun& run, double position) {
    const auto& p = run.points;
    // The first corner at or past position, so at a stop with two points the arrival is returned.
    const auto at =
        std::lower_bound(p.begin(), p.end(), position,
                         [](const RunPoint& point, double x) { return point.position < x; });
    if (at == p.begin()) return p.front();
    if (at == p.end()) return p.back();
    if (at->position == position) return *at;
    const RunPoint& a = *(at - 1);
    const RunPoint& b = *at;
    // Between 0 m (0 m/s, 0 s) and 200 m (20 m/s, 20 s), a position of 50 m gives v^2 = 100, v =
    // 10 m/s and a time of 2 * 50 / 10 = 10 s.
    const double share = (position - a.position) / (b.position - a.position);
    const double u = a.speed * a.speed + (b.speed * b.speed - a.speed * a.speed) * share;
    const double v = std::sqrt(std::max(0.0, u));
    const double time =
        v + a.speed > 0 ? a.time + 2 * (position - a.position) / (v + a.speed) : a.time;
    return {position, v, time};
}

}  // namespace railscen::dynamics
