#include "osm/rail_route.h"

#include <algorithm>
#include <limits>
#include <queue>
#include <unordered_map>

#include "model/failure.h"

namespace railscen::osm {
namespace {

// A siding's metre counts as this many of a main track's.
constexpr double kServiceCost = 5;

struct Edge {
    std::size_t to;
    int way;
    bool forward;
    double metres;
};

struct Graph {
    std::vector<std::int64_t> ids;
    std::vector<Point> at;
    std::vector<bool> on_main;  // on a way without service=*
    std::vector<std::vector<Edge>> edges;
};

Graph track_graph(const RailExtract& extract, const LocalPlane& plane) {
    Graph g;
    std::unordered_map<std::int64_t, std::size_t> index;
    auto node = [&](std::int64_t id) -> std::optional<std::size_t> {
        const auto located = extract.locations.find(id);
        if (located == extract.locations.end()) return std::nullopt;  // beyond the border
        const auto [it, added] = index.emplace(id, g.ids.size());
        if (added) {
            g.ids.push_back(id);
            g.at.push_back(plane.at(located->second));
            g.on_main.push_back(false);
            g.edges.emplace_back();
        }
        return it->second;
    };
    for (std::size_t w = 0; w < extract.ways.size(); ++w) {
        const RailWay& way = extract.ways[w];
        std::optional<std::size_t> before;
        for (const std::int64_t id : way.nodes) {
            const std::optional<std::size_t> here = node(id);
            if (here && !way.service) g.on_main[*here] = true;
            if (here && before && *here != *before) {
                const double metres = distance(g.at[*before], g.at[*here]);
                const int wi = static_cast<int>(w);
                g.edges[*before].push_back({*here, wi, true, metres});
                g.edges[*here].push_back({*before, wi, false, metres});
            }
            before = here;
        }
    }
    return g;
}

// A station beside a siding as well as a main track stands at the main track unless the siding
// is nearer by more than this.
constexpr double kMainTrackReach = 50;

// The track node nearest a point: on a main track where one is about as near.
std::size_t nearest_node(const Graph& g, Point p) {
    const double none = std::numeric_limits<double>::infinity();
    std::size_t any = 0;
    std::size_t main = 0;
    double any_d = none;
    double main_d = none;
    for (std::size_t i = 0; i < g.ids.size(); ++i) {
        const double d = distance(g.at[i], p);
        if (d < any_d) {
            any_d = d;
            any = i;
        }
        if (g.on_main[i] && d < main_d) {
            main_d = d;
            main = i;
        }
    }
    return main_d <= any_d + kMainTrackReach ? main : any;
}

struct Came {
    std::size_t from = 0;
    const Edge* edge = nullptr;
};

// Dijkstra from a to b: the nodes after a up to b with the edge into each; empty when b is a.
std::optional<std::vector<std::pair<std::size_t, const Edge*>>> shortest(const Graph& g,
                                                                         const RailExtract& extract,
                                                                         std::size_t a,
                                                                         std::size_t b) {
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> cost(g.ids.size(), inf);
    std::vector<Came> came(g.ids.size());
    using Item = std::pair<double, std::size_t>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    cost[a] = 0;
    open.emplace(0, a);
    while (!open.empty()) {
        const auto [c, n] = open.top();
        open.pop();
        if (c > cost[n]) continue;
        if (n == b) break;
        for (const Edge& e : g.edges[n]) {
            const double step =
                e.metres *
                (extract.ways[static_cast<std::size_t>(e.way)].service ? kServiceCost : 1);
            if (c + step < cost[e.to]) {
                cost[e.to] = c + step;
                came[e.to] = {n, &e};
                open.emplace(c + step, e.to);
            }
        }
    }
    if (cost[b] == inf) return std::nullopt;
    std::vector<std::pair<std::size_t, const Edge*>> path;
    for (std::size_t n = b; n != a; n = came[n].from) path.emplace_back(n, came[n].edge);
    std::reverse(path.begin(), path.end());
    return path;
}

}  // namespace

Route find_route(const RailExtract& extract, const std::vector<const RailPoint*>& stops) {
    Route route;
    route.plane = LocalPlane(stops.front()->at);
    const Graph g = track_graph(extract, route.plane);
    std::vector<std::size_t> ends;
    for (const RailPoint* s : stops) ends.push_back(nearest_node(g, route.plane.at(s->at)));
    route.nodes.push_back({g.ids[ends.front()], g.at[ends.front()], 0, -1, true});
    for (std::size_t i = 1; i < ends.size(); ++i) {
        const auto path = shortest(g, extract, ends[i - 1], ends[i]);
        if (!path) {
            throw ToolFailure(FailureKind::kInput, stops[i]->name,
                              "no track joins \"" + stops[i - 1]->name + "\" and \"" +
                                  stops[i]->name + "\" in the extract");
        }
        for (const auto& [n, e] : *path) {
            const double metres = route.nodes.back().metres + e->metres;
            route.nodes.push_back({g.ids[n], g.at[n], metres, e->way, e->forward});
        }
    }
    return route;
}

}  // namespace railscen::osm
