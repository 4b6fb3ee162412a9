#pragma once

// The railway of an OpenStreetMap extract, as much of it as the import needs: the rail ways
// with the tags that matter along a route, the locations of their nodes, and the tagged
// points beside them (stations and halts, main signals, milestones).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace railscen::osm {

struct Location {
    double lat = 0;
    double lon = 0;
};

// A railway=rail way. Speeds in km/h as tagged, for the way's own direction (forward) and
// against it (backward); none where the way has no such tag.
struct RailWay {
    std::int64_t id = 0;
    std::vector<std::int64_t> nodes;
    bool service = false;  // service=* (a siding, a yard, a crossover): a route avoids it
    bool tunnel = false;
    std::optional<int> maxspeed_forward;
    std::optional<int> maxspeed_backward;
};

enum class PointKind { kStation, kHalt, kMainSignal, kMilestone };

struct RailPoint {
    std::int64_t id = 0;
    PointKind kind = PointKind::kStation;
    Location at;
    std::string name;  // UTF-8, the name tag
    // A main signal: which way it faces along its way ("forward", "backward", "both"; empty
    // when untagged). A milestone: its railway:position, in kilometres.
    std::string direction;
    std::optional<double> kilometres;
};

struct RailExtract {
    std::string file_name;  // as given, for the texts' first comment
    // The extract's own, from its header, else its newest object's; empty when it has none.
    std::string timestamp;
    std::vector<RailWay> ways;
    std::unordered_map<std::int64_t, Location> locations;  // of the rail ways' nodes found
    std::vector<RailPoint> points;
};

// Reads the extract in two passes (the rail ways and tagged points first, then the locations
// of only those ways' nodes), never holding more of it. Formats by the file's name: .osm.pbf,
// .osm, .osm.bz2, .osm.gz. Throws a ToolFailure (input) on a file that cannot be read, is not
// an extract, is cut short or corrupt, or holds no rail way.
// progress, when given, is told after each block of the file how far each pass has read:
// pass 1 or 2, the bytes read and the file's size.
using ReadProgress = std::function<void(int pass, std::uint64_t read, std::uint64_t size)>;
RailExtract read_rail_extract(const std::filesystem::path& file, const ReadProgress& progress = {});

// A tagged speed in km/h: "90", "90 km/h", "55 mph"; none for anything else ("signals").
std::optional<int> parse_speed(const char* text);

}  // namespace railscen::osm
