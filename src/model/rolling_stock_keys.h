#pragma once

// The keys of a rolling-stock file in one table: where each stands, what it holds, its unit and
// the values a real vehicle gives, from the lightest tram to the heaviest freight locomotive.
// The reader checks a file by it, `railscen explain KEY` describes a key from it, and
// docs/format.md ends with it. A value outside its range is refused, naming the unit mistake
// that most likely made it (m/s for km/h, kg for t, kN for N, a percentage for a factor, a
// fraction for per mille, a braking deceleration without its sign).
//
// Pure data and words: the train's dynamics, which link nothing of the compiler, read it too.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace railscen {

// Where a key stands in the file.
enum class StockPlace { kFile, kTrain, kVehicle };

// What a key holds.
enum class StockValue {
    kText,    // a text
    kChoice,  // one of a few texts
    kList,    // a list
    kNumber,  // a number in its unit, within [low, high]
    kCurve,   // [speed km/h, force N] pairs: speeds within [0, kMaxStockSpeedKmh], forces
              // within [0, high], the largest at least low
};

// The unit mistake a value outside its range most likely comes from.
enum class StockSlip {
    kNone,
    kMetresPerSecond,  // a speed in m/s: 44.4 m/s is 160 km/h
    kKilograms,        // a mass in kg: 84000 kg is 84 t
    kKilonewtons,      // a force in kN: 300 kN is 300000 N
    kSign,             // a deceleration given positive: 0.5 is -0.5 m/s^2
    kPercent,          // the rotating mass as a percentage (8 is 1.08) or a share (0.08)
    kFraction,         // per mille given as a fraction: 0.0025 is 2.5 per mille
};

struct StockKey {
    std::string_view name;
    StockPlace place;
    StockValue value;
    bool required;
    std::string_view unit;  // "km/h", "t", "m", "m/s^2", "per mille", "N"; empty for no unit
    double low = 0;         // the range a real vehicle gives, both ends included
    double high = 0;
    StockSlip slip = StockSlip::kNone;
    std::string_view meaning;
};

// The most a rolling-stock file may hold, far above a fleet's description, far below what would
// cost the reader memory; the most nodes its YAML may expand to, aliases followed (a few
// aliases can otherwise stand for billions of nodes, and a node costs the reader some hundred
// bytes): a fleet of 200 vehicles with tables of 300 pairs; the longest tractive-effort table.
inline constexpr std::uintmax_t kMaxRollingStockBytes = std::uintmax_t{1} << 20;
inline constexpr std::size_t kMaxRollingStockNodes = 200'000;
inline constexpr std::size_t kMaxTractiveEffortPairs = 1000;
inline constexpr double kMaxStockSpeedKmh = 600;  // the fastest speed a curve may give

std::span<const StockKey> stock_keys();

// The key of that name at that place; nullptr when the format has none there.
const StockKey* find_stock_key(std::string_view name, StockPlace place);

// The key at that place nearest to a misspelt name ("tractive_efort"); empty when none is near.
std::string_view nearest_stock_key(std::string_view name, StockPlace place);

// "a vehicle", "a train", "the file".
std::string_view stock_place_words(StockPlace place);

// The value's range in words: "50 to 600 km/h".
std::string stock_range_words(const StockKey& key);

// Why a number lies outside the key's range, with the unit mistake that likely made it:
// "44.4 is below 50 to 600 km/h; this format gives km/h, and 44.4 m/s is 160 km/h". Empty when
// the value lies inside. For a curve, value is its largest force (a pair's speed is checked
// against 0 to kMaxStockSpeedKmh by the reader).
std::string stock_range_problem(const StockKey& key, double value);

// A number as the messages and the reference write it: 44.4, 160, 300000, 0.0025.
std::string stock_number(double value);

// What `railscen explain KEY` prints.
std::string stock_key_reference(const StockKey& key);

// The section of docs/format.md on the rolling-stock file.
std::string rolling_stock_markdown();

}  // namespace railscen
