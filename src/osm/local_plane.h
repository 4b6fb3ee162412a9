#pragma once

// Positions on the earth as metres on a plane touching the WGS 84 ellipsoid at an origin: x
// east, y north, each scaled by the ellipsoid's radius of curvature there. Over the few tens of
// kilometres of a route its lengths differ from the ellipsoid's by far less than a metre in a
// kilometre.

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
    explicit LocalPlane(Location origin) : origin_(origin) {
        const double lat = origin.lat * kPi / 180;
        const double w = 1 - kE2 * std::sin(lat) * std::sin(lat);
        // The radii of curvature along the meridian and across it.
        north_ = kA * (1 - kE2) / (w * std::sqrt(w)) * kPi / 180;
        east_ = kA / std::sqrt(w) * std::cos(lat) * kPi / 180;
    }

    Point at(Location l) const {
        return {(l.lon - origin_.lon) * east_, (l.lat - origin_.lat) * north_};
    }

  private:
    static constexpr double kPi = 3.14159265358979323846;
    static constexpr double kA = 6378137.0;          // semi-major axis, m
    static constexpr double kE2 = 6.69437999014e-3;  // first eccentricity squared
    Location origin_;
    double east_ = 0;
    double north_ = 0;
};

}  // namespace railscen::osm
