/*
 * Reads the rail network out of an OpenStreetMap extract with libosmium, in two passes over the
 * file. The first, RailHandler, keeps each railway=rail way with its node ids and tags, and each
 * station, halt, main signal and positioned milestone, noting the newest timestamp read. The
 * second, LocationHandler, keeps the locations of just the nodes those ways list. Each failure,
 * from a missing file to a corrupt block or an extract without track, is thrown as a ToolFailure
 * of kind kInput through cannot_read.
 */
#include "osm/rail_extract.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <osmium/handler.hpp>
#include <osmium/io/any_input.hpp>
#include <osmium/osm/node.hpp>
#include <osmium/osm/timestamp.hpp>
#include <osmium/osm/way.hpp>
#include <osmium/visitor.hpp>

#include "model/failure.h"
#include "model/file_io.h"
#include "model/utf8_path.h"

namespace railscen::osm {
namespace {

bool is(const char* value, const char* wanted) {
    return value != nullptr && std::strcmp(value, wanted) == 0;
}

std::optional<PointKind> point_kind(const osmium::TagList& tags) {
    const char* railway = tags["railway"];
    if (is(railway, "station")) return PointKind::kStation;
    if (is(railway, "halt")) return PointKind::kHalt;
    // A signal is taken only with railway:signal:main present, whatever its value, and a milestone
    // only with a railway:position to read.
    if (is(railway, "signal") && tags["railway:signal:main"] != nullptr) {
        return PointKind::kMainSignal;
    }
    if (is(railway, "milestone") && tags["railway:position"] != nullptr) {
        return PointKind::kMilestone;
    }
    return std::nullopt;
}

// railway:position "12.3" or "12,3", kilometres.
std::optional<double> kilometres(const char* text) {
    if (text == nullptr) return std::nullopt;
    std::string s(text);
    // strtod reads a decimal point in the C locale, so a comma is turned into one first: "12,3"
    // gives 12.3.
    std::replace(s.begin(), s.end(), ',', '.');
    char* end = nullptr;
    const double km = std::strtod(s.c_str(), &end);
    // Trailing text is accepted, so "12.3 km" gives 12.3; text without digits, or one reading as
    // infinity or NaN, gives nullopt.
    if (end == s.c_str() || !std::isfinite(km)) return std::nullopt;
    return km;
}

// The first pass: rail ways and tagged points; nodes' locations are not kept yet.
class RailHandler : public osmium::handler::Handler {
  public:
    explicit RailHandler(RailExtract& extract) : extract_(extract) {}

    void node(const osmium::Node& node) {
        // Every node counts for the newest time, tagged or not, and every way does too.
        newest_ = std::max(newest_, node.timestamp());
        const std::optional<PointKind> kind = point_kind(node.tags());
        if (!kind || !node.location().valid()) return;
        RailPoint p;
        p.id = node.id();
        p.kind = *kind;
        p.at = {node.location().lat(), node.location().lon()};
        if (const char* name = node.tags()["name"]) p.name = name;
        if (const char* d = node.tags()["railway:signal:direction"]) p.direction = d;
        p.kilometres = kilometres(node.tags()["railway:position"]);
        extract_.points.push_back(std::move(p));
    }

    void way(const osmium::Way& way) {
        newest_ = std::max(newest_, way.timestamp());
        const osmium::TagList& tags = way.tags();
        if (!is(tags["railway"], "rail")) return;
        RailWay w;
        w.id = way.id();
        // Only node ids are kept; no location handler runs in this pass, so a way's geometry comes
        // from the second pass's locations.
        for (const osmium::NodeRef& ref : way.nodes()) w.nodes.push_back(ref.ref());
        // Any service value sets the flag, and any tunnel value but "no".
        w.service = tags["service"] != nullptr;
        const char* tunnel = tags["tunnel"];
        w.tunnel = tunnel != nullptr && !is(tunnel, "no");
        const std::optional<int> both = parse_speed(tags["maxspeed"]);
        w.maxspeed_forward = parse_speed(tags["maxspeed:forward"]);
        w.maxspeed_backward = parse_speed(tags["maxspeed:backward"]);
        // A direction's own tag wins over maxspeed: maxspeed=100 with maxspeed:forward=80 gives 80
        // forward and 100 backward; an unreadable value counts as absent.
        if (!w.maxspeed_forward) w.maxspeed_forward = both;
        if (!w.maxspeed_backward) w.maxspeed_backward = both;
        extract_.ways.push_back(std::move(w));
    }

    // The time of the newest node or way read, for an extract whose header gives none.
    const osmium::Timestamp& newest() const { return newest_; }

  private:
    RailExtract& extract_;
    osmium::Timestamp newest_;
};

// The second pass: the locations of the wanted nodes, a sorted list of ids.
class LocationHandler : public osmium::handler::Handler {
  public:
    // wanted must be sorted and free of duplicates for binary_search, and must outlive the
    // handler, which holds only a reference.
    LocationHandler(const std::vector<std::int64_t>& wanted, RailExtract& extract)
        : wanted_(wanted), extract_(extract) {}

    void node(const osmium::Node& node) {
        // A node without a valid location is skipped, so a way's node can be missing from
        // locations.
        if (!node.location().valid()) return;
        if (!std::binary_search(wanted_.begin(), wanted_.end(), node.id())) return;
        extract_.locations[node.id()] = {node.location().lat(), node.location().lon()};
    }

  private:
    const std::vector<std::int64_t>& wanted_;
    RailExtract& extract_;
};

[[noreturn]] void cannot_read(const std::filesystem::path& file, const std::string& why) {
    const std::string name = utf8_name(file);
    throw ToolFailure(FailureKind::kInput, name,
                      "cannot read the extract \"" + name + "\": " + why);
}

osmium::io::File osmium_file(const std::filesystem::path& file) {
    std::error_code ec;
    // The error-code forms do not throw; a path that cannot be inspected is reported as no such
    // file.
    if (!std::filesystem::is_regular_file(file, ec)) {
        cannot_read(file, std::filesystem::exists(file, ec) ? "not a file" : "no such file");
    }
    if (std::filesystem::file_size(file, ec) == 0) cannot_read(file, "the file is empty");
    // The format comes from the name as given, the name the reader opens from the system.
    const std::optional<std::string> opened = narrow_open_name(file);
    if (!opened) {
        cannot_read(file,
                    "its name holds characters the extract reader cannot open it by; give "
                    "it a name in plain ASCII");
    }
    try {
        osmium::io::File f(utf8_name(file));
        // check() throws when the suffix names no format it knows, which the catch below reports.
        f.check();
        f.filename(*opened);
        return f;
    } catch (const std::exception&) {
        cannot_read(file,
                    "not an OpenStreetMap extract by its name; give a .osm.pbf, .osm or .osm.bz2 "
                    "file");
    }
}

}  // namespace

std::optional<int> parse_speed(const char* text) {
    if (text == nullptr) return std::nullopt;
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    // Only 1 to 1000 is read; strtol skips leading spaces, and "none" has no digits and gives
    // nullopt.
    if (end == text || v <= 0 || v > 1000) return std::nullopt;
    while (*end == ' ') ++end;
    // Miles per hour become km/h: 100 mph gives lround(160.9344), 161. Any other unit, or a list
    // such as "80;100", gives nullopt.
    if (std::strcmp(end, "mph") == 0) return static_cast<int>(std::lround(v * 1.609344));
    if (*end != '\0' && std::strcmp(end, "km/h") != 0 && std::strcmp(end, "kmh") != 0) {
        return std::nullopt;
    }
    return static_cast<int>(v);
}

namespace {

// A pass over the extract, block by block, telling progress how far it has read.
template <typename Handler>
void read_pass(osmium::io::Reader& reader, Handler& handler, int pass,
               const ReadProgress& progress) {
    // An empty buffer ends the pass; progress, when set, hears after each buffer how far into the
    // file the reader has come.
    while (osmium::memory::Buffer buffer = reader.read()) {
        osmium::apply(buffer, handler);
        if (progress) progress(pass, reader.offset(), reader.file_size());
    }
}

}  // namespace

RailExtract read_rail_extract(const std::filesystem::path& file, const ReadProgress& progress) {
    RailExtract extract;
    extract.file_name = utf8_name(file.filename());
    const osmium::io::File input = osmium_file(file);
    try {
        osmium::io::Reader reader(input,
                                  osmium::osm_entity_bits::node | osmium::osm_entity_bits::way);
        const osmium::io::Header header = reader.header();
        // The replication timestamp wins over the plain one; a header with neither gives an empty
        // string, filled below from the newest object.
        extract.timestamp = header.get("osmosis_replication_timestamp", header.get("timestamp"));
        RailHandler rails(extract);
        read_pass(reader, rails, 1, progress);
        // Closed before a second reader opens the same File and reads it again from the start.
        reader.close();
        if (extract.timestamp.empty() && rails.newest().valid()) {
            extract.timestamp = rails.newest().to_iso() + " (its newest object)";
        }

        std::vector<std::int64_t> wanted;
        for (const RailWay& w : extract.ways)
            wanted.insert(wanted.end(), w.nodes.begin(), w.nodes.end());
        std::sort(wanted.begin(), wanted.end());
        // Sorted and unique as LocationHandler needs, so a node shared by two ways is looked up
        // once.
        wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
        // Without any way there is nothing to locate; the second pass is skipped and the check
        // below refuses the extract.
        if (!wanted.empty()) {
            osmium::io::Reader second(input, osmium::osm_entity_bits::node);
            LocationHandler locations(wanted, extract);
            read_pass(second, locations, 2, progress);
            second.close();
        }
    } catch (const std::exception& e) {
        // An exception from either pass, osmium's included, is reported with its own words as a
        // damaged file.
        cannot_read(file, std::string("it is cut short or corrupt (") + e.what() + ")");
    }
    // Refused when no rail way was found or none of their nodes came with a location.
    if (extract.ways.empty() || extract.locations.empty()) {
        cannot_read(file, "it holds no railway track (no railway=rail way with its nodes)");
    }
    return extract;
}

}  // namespace railscen::osm
