#pragma once

// Positions on the earth as metres on a plane touching it at an origin: x east, y north. Over
// the few tens of kilometres of a route its lengths differ from the great circle's by far less
// than a metre in a kilometre.

#include <cmath>

#include "osm/rail_extract.h"

namespace railscen::osm {

struct Point {
    double x = 0;
    double y = 0;
};

inline double distance(Point a, Point b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

class LocalPlane {
  public:
    explicit LocalPlane(Location origin)
        : origin_(origin), east_(kMetresPerDegree * std::cos(origin.lat * kPi / 180)) {}

    Point at(Location l) const {
        return {(l.lon - origin_.lon) * east_, (l.lat - origin_.lat) * kMetresPerDegree};
    }

  private:
    static constexpr double kPi = 3.14159265358979323846;
    // The mean earth radius, 6371008.8 m, over a degree.
    static constexpr double kMetresPerDegree = 6371008.8 * kPi / 180;
    Location origin_;
    double east_;
};

}  // namespace railscen::osm
