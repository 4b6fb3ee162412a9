#pragma once

// The track a train takes between stations of the extract: the shortest path over the rail
// ways from the track node nearest each station, main tracks preferred over sidings and yards
// (service=*). A way cut by the extract's border ends at its last node inside.

#include <cstdint>
#include <vector>

#include "osm/local_plane.h"
#include "osm/rail_extract.h"

namespace railscen::osm {

// A node of the route and the way that leads to it from the node before (none at the first).
struct RouteNode {
    std::int64_t id = 0;
    Point at;             // on the plane touching the earth at the first station
    double metres = 0;    // along the route from its first node
    int way = -1;         // index into the extract's ways
    bool forward = true;  // the way is run in its own direction
};

struct Route {
    LocalPlane plane{Location{}};
    std::vector<RouteNode> nodes;
    double length() const { return nodes.empty() ? 0 : nodes.back().metres; }
};

// Through the stations in order (the first, any via, the last). Throws an input failure where
// the track joins no two of them, naming both.
Route find_route(const RailExtract& extract, const std::vector<const RailPoint*>& stops);

}  // namespace railscen::osm
