/*
 * Parses a rolling-stock YAML file into vehicles and train formations. It stops at the first
 * problem with a RollingStockError that names the file and a 1-based line. load screens the raw
 * text for tab indentation, nesting depth and node counts before yaml-cpp builds any node.
 * parse_rolling_stock then checks the schema fields and reads every vehicle through Reader's
 * checked accessors and the key table's ranges. Trains come last, so each formation entry can be
 * looked up among the vehicle ids; find_train then picks a formation from the result.
 */
#include "dynamics/rolling_stock.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "dynamics/yaml_bounds.h"
#include "model/rolling_stock_keys.h"

namespace railscen::dynamics {
namespace {

// Where the reader is, to name the file and line of whatever breaks the format.
struct Reader {
    std::string_view file;

    // yaml-cpp marks are 0-based, hence the +1. The message reads like "`mass`: missing".
    [[noreturn]] void fail(const YAML::Node& at, std::string_view field,
                           std::string_view what) const {
        throw RollingStockError(file, at.Mark().line + 1,
                                "`" + std::string(field) + "`: " + std::string(what));
    }

    // A missing value has no mark of its own, so the error points at the enclosing mapping.
    YAML::Node required(const YAML::Node& map, const char* field) const {
        const YAML::Node value = map[field];
        if (!value) fail(map, field, "missing");
        return value;
    }

    // Any scalar passes, so an id written as 12 reads as the text "12".
    std::string text(const YAML::Node& map, const char* field) const {
        const YAML::Node value = required(map, field);
        if (!value.IsScalar()) fail(value, field, "must be a text");
        return value.Scalar();
    }

    double number(const YAML::Node& value, std::string_view field) const {
        double n = 0;
        if (!value.IsScalar() || !YAML::convert<double>::decode(value, n)) {
            fail(value, field, "must be a number");
        }
        // .nan and .inf are numbers to YAML, but no figure of a train.
        if (!std::isfinite(n)) fail(value, field, "must be a finite number");
        return n;
    }

    // A number of the key table at its place, within the range a real vehicle gives.
    double ranged(const YAML::Node& value, const char* field) const {
        const double n = number(value, field);
        const StockKey* key = find_stock_key(field, StockPlace::kVehicle);
        const std::string problem = stock_range_problem(*key, n);
        if (!problem.empty()) fail(value, field, problem);
        return n;
    }

    // An absent key gives nullopt, but a present bad value fails rather than falling back to a
    // default.
    std::optional<double> optional_ranged(const YAML::Node& map, const char* field) const {
        const YAML::Node value = map[field];
        if (!value) return std::nullopt;
        return ranged(value, field);
    }

    // Every key of a mapping must be one this format gives there: a misspelt key would be
    // passed over and its default taken without a word.
    void known_keys(const YAML::Node& map, StockPlace place) const {
        // The first unknown key fails, and a key that is not a scalar is looked up as the empty
        // text. If a near spelling exists, the message suggests it; otherwise it lists every key
        // of that place.
        for (const auto& entry : map) {
            const std::string key = entry.first.IsScalar() ? entry.first.Scalar() : "";
            if (find_stock_key(key, place) != nullptr) continue;
            const std::string_view nearest = nearest_stock_key(key, place);
            std::string said = "not a key of " + std::string(stock_place_words(place));
            if (!nearest.empty()) {
                said += "; did you mean `" + std::string(nearest) + "`?";
            } else {
                said += "; its keys are";
                for (const StockKey& k : stock_keys()) {
                    if (k.place == place) said += " `" + std::string(k.name) + "`";
                }
            }
            fail(entry.first, key, said);
        }
    }

    YAML::Node sequence(const YAML::Node& map, const char* field) const {
        const YAML::Node value = required(map, field);
        // An empty list fails here too, so a vehicles, trains or formation list always holds at
        // least one item.
        if (!value.IsSequence() || value.size() == 0)
            fail(value, field, "must be a non-empty list");
        return value;
    }
};

// The spellings are exact and case-sensitive, and a non-scalar reads as empty and fails. fail
// never returns, so no return is needed after it.
VehicleType vehicle_type(const Reader& r, const YAML::Node& vehicle) {
    const YAML::Node value = r.required(vehicle, "vehicle_type");
    const std::string type = value.IsScalar() ? value.Scalar() : "";
    if (type == "traction unit") return VehicleType::kTractionUnit;
    if (type == "multiple unit") return VehicleType::kMultipleUnit;
    if (type == "passenger") return VehicleType::kPassenger;
    if (type == "freight") return VehicleType::kFreight;
    r.fail(value, "vehicle_type",
           "must be one of \"traction unit\", \"multiple unit\", \"passenger\", \"freight\"");
}

std::string pair_words(const TractiveEffortPoint& p) {
    return "[" + stock_number(p.kmh) + ", " + stock_number(p.newtons) + "]";
}

// The pairs by rising speed, each within the range of the key table, the largest force too.
std::vector<TractiveEffortPoint> tractive_effort(const Reader& r, const YAML::Node& vehicle) {
    const YAML::Node pairs = vehicle["tractive_effort"];
    if (!pairs) return {};
    if (!pairs.IsSequence() || pairs.size() < 3) {
        r.fail(pairs, "tractive_effort", "must list at least 3 [speed, force] pairs");
    }
    if (pairs.size() > kMaxTractiveEffortPairs) {
        r.fail(pairs, "tractive_effort",
               "must list at most " + std::to_string(kMaxTractiveEffortPairs) +
                   " [speed, force] pairs, not " + std::to_string(pairs.size()));
    }
    const StockKey& key = *find_stock_key("tractive_effort", StockPlace::kVehicle);
    std::vector<TractiveEffortPoint> points;
    YAML::Node strongest;  // the pair of the largest force
    double largest = 0;
    for (const YAML::Node& pair : pairs) {
        if (!pair.IsSequence() || pair.size() != 2) {
            r.fail(pair, "tractive_effort", "each entry must be a [speed, force] pair");
        }
        const TractiveEffortPoint p{r.number(pair[0], "tractive_effort"),
                                    r.number(pair[1], "tractive_effort")};
        if (p.kmh < 0 || p.newtons < 0) r.fail(pair, "tractive_effort", "must not be negative");
        if (p.kmh > kMaxStockSpeedKmh) {
            r.fail(pair, "tractive_effort",
                   "the speed " + stock_number(p.kmh) + " km/h is above the " +
                       stock_number(kMaxStockSpeedKmh) + " km/h of a real vehicle");
        }
        if (p.newtons > key.high) {
            r.fail(pair, "tractive_effort", "the force " + stock_range_problem(key, p.newtons));
        }
        // Speeds must rise strictly, and a repeated speed and a falling one get different
        // messages. For example, [20, 90000] after [30, 95000] is told to list the pairs by rising
        // speed.
        if (!points.empty() && p.kmh <= points.back().kmh) {
            r.fail(pair, "tractive_effort",
                   p.kmh == points.back().kmh
                       ? "gives the speed " + stock_number(p.kmh) + " km/h twice"
                       : pair_words(p) + " follows " + pair_words(points.back()) +
                             ": list the pairs by rising speed");
        }
        // The first pair always sets the largest, even at 0 N. A later equal force does not
        // replace it, so an error names the first pair of the peak.
        if (points.empty() || p.newtons > largest) {
            strongest = pair;
            largest = p.newtons;
        }
        points.push_back(p);
    }
    const std::string weak = stock_range_problem(key, largest);
    if (!weak.empty()) r.fail(strongest, "tractive_effort", "the largest force " + weak);
    return points;
}

// The checks run in this order, so an unknown key is reported before a missing id. A missing
// load_limit becomes 0 while the other optional figures stay empty, and mass_traction may equal
// mass but not exceed it.
Vehicle read_vehicle(const Reader& r, const YAML::Node& node) {
    if (!node.IsMap()) r.fail(node, "vehicles", "each vehicle must be a mapping");
    r.known_keys(node, StockPlace::kVehicle);
    Vehicle v;
    v.line = node.Mark().line + 1;
    v.id = r.text(node, "id");
    v.name = r.text(node, "name");
    v.vehicle_type = vehicle_type(r, node);
    v.length = r.ranged(r.required(node, "length"), "length");
    v.mass = r.ranged(r.required(node, "mass"), "mass");
    v.load_limit = r.optional_ranged(node, "load_limit").value_or(0);
    v.mass_traction = r.optional_ranged(node, "mass_traction");
    if (v.mass_traction && *v.mass_traction > v.mass) {
        r.fail(node["mass_traction"], "mass_traction", "must not exceed the vehicle's mass");
    }
    v.speed_limit = r.optional_ranged(node, "speed_limit");
    v.a_braking = r.optional_ranged(node, "a_braking");
    v.rotation_mass = r.optional_ranged(node, "rotation_mass");
    v.base_resistance = r.optional_ranged(node, "base_resistance");
    v.rolling_resistance = r.optional_ranged(node, "rolling_resistance");
    v.air_resistance = r.optional_ranged(node, "air_resistance");
    // Only the value of power_type is checked here, against its three spellings.
    if (const YAML::Node power = node["power_type"]) {
        const std::string p = power.IsScalar() ? power.Scalar() : "";
        if (p != "diesel" && p != "electric" && p != "steam") {
            r.fail(power, "power_type", "must be one of \"diesel\", \"electric\", \"steam\"");
        }
    }
    v.tractive_effort = tractive_effort(r, node);
    return v;
}

// Every formation id must name a vehicle already read. The same id may appear several times, as a
// train of three identical coaches would need.
TrainFormation read_train(const Reader& r, const YAML::Node& node,
                          const std::map<std::string, std::size_t>& vehicles) {
    if (!node.IsMap()) r.fail(node, "trains", "each train must be a mapping");
    r.known_keys(node, StockPlace::kTrain);
    TrainFormation t;
    t.line = node.Mark().line + 1;
    t.id = r.text(node, "id");
    t.name = r.text(node, "name");
    for (const YAML::Node& id : r.sequence(node, "formation")) {
        if (!id.IsScalar()) r.fail(id, "formation", "each entry must be a vehicle id");
        if (!vehicles.contains(id.Scalar())) {
            r.fail(id, "formation", "no vehicle \"" + id.Scalar() + "\"");
        }
        t.formation.push_back(id.Scalar());
    }
    return t;
}

// The deepest a file's brackets and braces may nest: a rolling-stock file needs three.
constexpr int kMaxNesting = 64;

YAML::Node load(const Reader& r, std::string_view text) {
    if (const std::optional<int> line = tab_indented_line(text)) {
        throw RollingStockError(r.file, *line,
                                "a tab in the indentation; YAML indents with blanks");
    }
    if (const std::optional<int> line = nested_beyond(text, kMaxNesting)) {
        throw RollingStockError(
            r.file, *line, "lists and mappings nested deeper than " + std::to_string(kMaxNesting));
    }
    // Only yaml-cpp's parser exceptions become "not YAML" errors, with their 0-based line made
    // 1-based.
    try {
        // Counted before a node is built: the nodes cost far more than the text.
        if (flow_entries_beyond(text, kMaxRollingStockNodes) ||
            expands_beyond(text, kMaxRollingStockNodes)) {
            throw RollingStockError(
                r.file, 0,
                "more than " + stock_number(static_cast<double>(kMaxRollingStockNodes)) +
                    " YAML nodes, its aliases followed: the most a rolling-stock file may hold");
        }
        return YAML::Load(std::string(text));
    } catch (const YAML::ParserException& e) {
        throw RollingStockError(r.file, e.mark.line + 1, "not YAML: " + e.msg);
    }
}

}  // namespace

RollingStock parse_rolling_stock(std::string_view text, std::string_view file_name) {
    const Reader r{file_name};
    const YAML::Node root = load(r, text);
    if (!root.IsMap()) r.fail(root, "schema", "the file must be a mapping with `schema`");
    r.known_keys(root, StockPlace::kFile);
    const YAML::Node schema = r.required(root, "schema");
    // Both schema fields must match their constants as exact text.
    if (!schema.IsScalar() || schema.Scalar() != kRollingStockSchema) {
        r.fail(schema, "schema", "must be \"" + std::string(kRollingStockSchema) + "\"");
    }
    const YAML::Node version = r.required(root, "schema_version");
    if (!version.IsScalar() || version.Scalar() != kRollingStockSchemaVersion) {
        r.fail(version, "schema_version",
               "must be \"" + std::string(kRollingStockSchemaVersion) + "\"");
    }
    // A file needs at least one of the two lists. A file with trains but no vehicles still fails,
    // at its first formation entry, because the id map stays empty.
    if (!root["trains"] && !root["vehicles"]) r.fail(root, "vehicles", "missing");

    RollingStock stock;
    // Filled before any train is read.
    std::map<std::string, std::size_t> vehicles;  // by id, for the formations
    if (root["vehicles"]) {
        for (const YAML::Node& node : r.sequence(root, "vehicles")) {
            stock.vehicles.push_back(read_vehicle(r, node));
            const std::string& id = stock.vehicles.back().id;
            // emplace refuses a second equal id, and the error points at the later vehicle's id.
            if (!vehicles.emplace(id, stock.vehicles.size() - 1).second) {
                r.fail(node["id"], "id", "vehicle id \"" + id + "\" twice");
            }
        }
    }
    if (root["trains"]) {
        for (const YAML::Node& node : r.sequence(root, "trains")) {
            stock.trains.push_back(read_train(r, node, vehicles));
        }
    }
    return stock;
}

const TrainFormation* find_train(const RollingStock& stock, std::string_view id) {
    // An empty id selects the first train, or nullptr when there is none; otherwise the first
    // train with that id is returned. The pointer points into stock.trains.
    if (id.empty()) return stock.trains.empty() ? nullptr : &stock.trains.front();
    for (const TrainFormation& t : stock.trains) {
        if (t.id == id) return &t;
    }
    return nullptr;
}

}  // namespace railscen::dynamics
