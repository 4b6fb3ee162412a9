/*
 * Holds the rolling-stock YAML keys in one constant table, and serves as the source for key
 * lookups, spelling suggestions, range messages and reference text. Each entry gives a key's place
 * (the file, a train or a vehicle), its kind of value, whether it is required, its unit, its
 * bounds, its slip and its meaning. find_stock_key and nearest_stock_key search the table by name
 * within one place. stock_range_problem checks a number against a key's bounds and, when the
 * number falls outside, tries the key's slip conversion to name the likely unit mistake.
 * stock_number formats every number printed, and stock_key_reference and rolling_stock_markdown
 * render the table as text and Markdown.
 */
#include "model/rolling_stock_keys.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "model/edit_distance.h"

namespace railscen {
namespace {

using P = StockPlace;
using V = StockValue;
using S = StockSlip;

// From the lightest tram (a section of 5 t, 50 km/h, 30 kN, braking 3 m/s^2 on its track
// brakes) to the heaviest freight locomotive (a multi-section unit of 1 MN) and the longest
// multiple unit given as one vehicle.
constexpr std::array kKeys{
    StockKey{"schema", P::kFile, V::kText, true, "", 0, 0, S::kNone,
             "the format's name: https://railtoolkit.org/schema/rolling-stock.json"},
    StockKey{"schema_version", P::kFile, V::kText, true, "", 0, 0, S::kNone,
             "the format's version: \"2022.05\""},
    StockKey{"trains", P::kFile, V::kList, false, "", 0, 0, S::kNone,
             "the trains, each an id, a name and a formation; `trains` or `vehicles` is given"},
    StockKey{"vehicles", P::kFile, V::kList, false, "", 0, 0, S::kNone,
             "the vehicles the formations name"},
    StockKey{"id", P::kTrain, V::kText, true, "", 0, 0, S::kNone,
             "the train's id, which --train names"},
    StockKey{"name", P::kTrain, V::kText, true, "", 0, 0, S::kNone, "the train's name"},
    StockKey{"formation", P::kTrain, V::kList, true, "", 0, 0, S::kNone,
             "the vehicle ids from the front; an id may repeat, and one vehicle at least is a "
             "traction unit or a multiple unit"},
    StockKey{"id", P::kVehicle, V::kText, true, "", 0, 0, S::kNone,
             "the vehicle's id, which formations name; once in the file"},
    StockKey{"name", P::kVehicle, V::kText, true, "", 0, 0, S::kNone, "the vehicle's name"},
    StockKey{"vehicle_type", P::kVehicle, V::kChoice, true, "", 0, 0, S::kNone,
             "\"traction unit\", \"multiple unit\", \"passenger\" or \"freight\"; a formation "
             "with a passenger car or a multiple unit is a passenger train"},
    StockKey{"power_type", P::kVehicle, V::kChoice, false, "", 0, 0, S::kNone,
             "\"diesel\", \"electric\" or \"steam\"; read, not used"},
    StockKey{"length", P::kVehicle, V::kNumber, true, "m", 1, 500, S::kNone,
             "over the buffers or couplers"},
    StockKey{"mass", P::kVehicle, V::kNumber, true, "t", 1, 2000, S::kKilograms,
             "empty, ready to run"},
    StockKey{"load_limit", P::kVehicle, V::kNumber, false, "t", 0.1, 1000, S::kKilograms,
             "the most it may carry; the train runs fully loaded"},
    StockKey{"mass_traction", P::kVehicle, V::kNumber, false, "t", 1, 2000, S::kKilograms,
             "on the powered axles, at most the mass; a unit without a curve pulls with "
             "0.2 of its weight"},
    StockKey{"speed_limit", P::kVehicle, V::kNumber, false, "km/h", 50, 600, S::kMetresPerSecond,
             "the top speed; the train takes its vehicles' lowest"},
    StockKey{"a_braking", P::kVehicle, V::kNumber, false, "m/s^2", -3, -0.05, S::kSign,
             "the braking deceleration, negative; the train takes its units' weakest, else "
             "-0.375 for a passenger train and -0.225 for a freight train"},
    StockKey{"rotation_mass", P::kVehicle, V::kNumber, false, "factor", 1, 1.5, S::kPercent,
             "the rotating-mass factor on the empty mass; 1.09 for a unit, 1.06 for a car "
             "when none is given"},
    StockKey{"base_resistance", P::kVehicle, V::kNumber, false, "per mille", 0.2, 20, S::kFraction,
             "the running resistance at rest, in N per kN of weight (of the powered axles' "
             "mass for a unit)"},
    StockKey{"rolling_resistance", P::kVehicle, V::kNumber, false, "per mille", 0.05, 20,
             S::kFraction,
             "the resistance that grows with v / 100 km/h (a unit: on its unpowered mass, "
             "at rest)"},
    StockKey{"air_resistance", P::kVehicle, V::kNumber, false, "per mille", 0.05, 50, S::kFraction,
             "the resistance at 100 km/h that grows with the square of the speed"},
    StockKey{"tractive_effort", P::kVehicle, V::kCurve, false, "N", 1000, 2'000'000,
             S::kKilonewtons,
             "the force at the wheel rim over the speed, [km/h, N] pairs by rising speed, "
             "3 at least; a straight line between them, the end forces beyond"},
};

// Both bounds are inclusive, and a NaN fails both comparisons, so it counts as outside.
bool inside(const StockKey& key, double v) {
    return v >= key.low && v <= key.high;
}

// The leading space is part of the result, so callers append it directly; a factor has no unit
// word, so "1 to 1.5" stands alone.
std::string unit_after(const StockKey& key) {
    return key.unit.empty() || key.unit == "factor" ? "" : " " + std::string(key.unit);
}

// value rounded to three significant digits, as a conversion is said: 159.84 is "160".
std::string rounded(double value) {
    // Zero and non-finite values have no logarithm to scale by, so they are formatted unchanged.
    if (value == 0 || !std::isfinite(value)) return stock_number(value);
    // The power of ten of the leading digit: for 159.84, log10 is about 2.2, so digits is 2.
    const int digits = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    // The scale keeps three significant digits: 10^(2-2) = 1, and 159.84 rounds to 160; for
    // 0.0375, digits is -2, the scale is 0.0001, and the value stays 0.0375.
    const double scale = std::pow(10.0, digits - 2);
    return stock_number(std::round(value / scale) * scale);
}

// The words after "; " naming the slip, or empty when the value converted does not fall in.
std::string slip_words(const StockKey& key, double v) {
    // The value as the author wrote it, shown before its conversion.
    const std::string given = stock_number(v);
    switch (key.slip) {
        case S::kMetresPerSecond:
            // Each case converts v into the key's unit and names the slip only when the result
            // lands in range: a speed_limit of 44.4 is below 50, but 44.4 * 3.6 = 159.84 is
            // inside, so it reads "44.4 m/s is 160 km/h".
            if (!inside(key, v * 3.6)) return {};
            return "this format gives km/h, and " + given + " m/s is " + rounded(v * 3.6) + " km/h";
        case S::kKilograms:
            // A mass of 80000 is above 2000, while 80000 / 1000 = 80 t is inside.
            if (!inside(key, v / 1000)) return {};
            return "this format gives t, and " + given + " kg is " + rounded(v / 1000) + " t";
        case S::kKilonewtons:
            // A force of 300 is below 1000, while 300 * 1000 = 300000 N is inside.
            if (!inside(key, v * 1000)) return {};
            return "this format gives N, and " + given + " kN is " + rounded(v * 1000) + " N";
        case S::kSign:
            // An a_braking of 0.5 is above -0.05; negated, it gives -0.5, which is inside -3 to
            // -0.05.
            if (!inside(key, -v)) return {};
            return "this format gives a deceleration as a negative number: " + rounded(-v);
        case S::kPercent:
            // Read as a percentage: a rotation_mass of 9 is above 1.5, and 1 + 9 / 100 = 1.09 is
            // inside.
            if (v > key.high && inside(key, 1 + v / 100)) {
                return "this format gives a factor, and " + given + " % more is " +
                       rounded(1 + v / 100);
            }
            // Read as the excess alone: 0.06 is below 1, and 1 + 0.06 = 1.06 is inside; any other
            // value names no slip.
            if (v < key.low && inside(key, 1 + v)) {
                return "this format gives the factor itself, and " + given + " more is " +
                       rounded(1 + v);
            }
            return {};
        case S::kFraction:
            // A base_resistance of 0.002 is below 0.2, and 0.002 * 1000 = 2 per mille is inside.
            if (!inside(key, v * 1000)) return {};
            return "this format gives per mille (N per kN of weight), and " + given +
                   " as a fraction is " + rounded(v * 1000) + " per mille";
        case S::kNone:
            return {};
    }
    // Reached only if key.slip holds a value that none of the cases names; then no slip is named.
    return {};
}

// Gives the phrase for the reference heading and the Markdown column ("each train");
// stock_place_words gives the phrase for a single instance ("a train").
std::string place_heading(StockPlace place) {
    switch (place) {
        case P::kFile:
            return "the file";
        case P::kTrain:
            return "each train";
        case P::kVehicle:
            return "each vehicle";
    }
    return {};
}

// A number is described by its unit alone, so length reads "m".
std::string value_words(const StockKey& key) {
    switch (key.value) {
        case V::kText:
            return "text";
        case V::kChoice:
            return "one of its words";
        case V::kList:
            return "list";
        case V::kNumber:
            return key.unit == "factor" ? "factor" : std::string(key.unit);
        case V::kCurve:
            return "[km/h, N] pairs";
    }
    return {};
}

}  // namespace

std::span<const StockKey> stock_keys() {
    return kKeys;
}

// "id" and "name" exist both for a train and for a vehicle, so the place is part of the match; the
// first entry in table order wins.
const StockKey* find_stock_key(std::string_view name, StockPlace place) {
    for (const StockKey& k : kKeys) {
        if (k.place == place && k.name == name) return &k;
    }
    return nullptr;
}

std::string_view nearest_stock_key(std::string_view name, StockPlace place) {
    std::string_view nearest;
    // Distances below best are accepted, which means up to a quarter of the name's length, and at
    // least 1: "speedlimit" has 10 characters, so best starts at 3 and "speed_limit", one edit
    // away, is found.
    std::size_t best = std::max<std::size_t>(1, name.size() / 4) + 1;
    for (const StockKey& k : kKeys) {
        if (k.place != place) continue;
        const std::size_t d = edit_distance(name, k.name);
        // The strict comparison keeps the earliest key in table order on a tie; the result is
        // empty when no key is near enough.
        if (d < best) {
            best = d;
            nearest = k.name;
        }
    }
    return nearest;
}

std::string_view stock_place_words(StockPlace place) {
    switch (place) {
        case P::kFile:
            return "the file";
        case P::kTrain:
            return "a train";
        case P::kVehicle:
            return "a vehicle";
    }
    return {};
}

std::string stock_number(double value) {
    char text[48];
    // Whole numbers below 1e15 print with no decimal point (2000 gives "2000"); fractions, larger
    // values, inf and nan fall to %.6g, with six significant digits (-0.375 gives "-0.375").
    if (std::isfinite(value) && std::fabs(value) < 1e15 && value == std::round(value)) {
        std::snprintf(text, sizeof text, "%.0f", value);
    } else {
        std::snprintf(text, sizeof text, "%.6g", value);
    }
    return text;
}

std::string stock_range_words(const StockKey& key) {
    // A curve has two axes: speeds run up to kMaxStockSpeedKmh, key.high caps each force, and
    // key.low is the least its largest force may be.
    if (key.value == V::kCurve) {
        return "speeds 0 to " + stock_number(kMaxStockSpeedKmh) + " km/h, forces 0 to " +
               stock_number(key.high) + " N, the largest at least " + stock_number(key.low) +
               " N; at most " + std::to_string(kMaxTractiveEffortPairs) + " pairs";
    }
    // Text, choice and list keys have no range, so their range is empty.
    if (key.value != V::kNumber) return {};
    return stock_number(key.low) + " to " + stock_number(key.high) + unit_after(key);
}

std::string stock_range_problem(const StockKey& key, double value) {
    // An out-of-range speed_limit of 44.4 gives "44.4 is below the 50 to 600 km/h of a real
    // vehicle; this format gives km/h, and 44.4 m/s is 160 km/h".
    if (inside(key, value)) return {};
    std::string out = stock_number(value) + " is " + (value < key.low ? "below" : "above") +
                      " the " + stock_number(key.low) + " to " + stock_number(key.high) +
                      unit_after(key) + " of a real vehicle";
    const std::string slip = slip_words(key, value);
    return slip.empty() ? out : out + "; " + slip;
}

std::string stock_key_reference(const StockKey& key) {
    std::string out = std::string(key.name) + " (" + place_heading(key.place) + ", " +
                      (key.required ? "required" : "optional") + "): " + value_words(key) + "\n";
    // The range line appears only where a range exists; the meaning follows, indented by two
    // spaces.
    if (key.value == V::kNumber || key.value == V::kCurve) {
        out += "  range: " + stock_range_words(key) + "\n";
    }
    return out + "  " + std::string(key.meaning) + "\n";
}

// kMaxRollingStockBytes >> 20 gives whole MiB and drops any remainder below one MiB.
std::string rolling_stock_markdown() {
    std::string out =
        "\n## Rolling-stock files\n\n"
        "The YAML file of `--rolling-stock` (run, timetable, documents, render): its trains, each "
        "a formation of vehicle ids, and the vehicles. A key the table does not give at its "
        "place, a value outside its range (named with the unit mistake that likely made it), "
        "tractive-effort pairs out of the order of their speeds and a tab in the indentation are "
        "refused at their line. A file holds at most " +
        std::to_string(kMaxRollingStockBytes >> 20) + " MiB and " +
        stock_number(static_cast<double>(kMaxRollingStockNodes)) +
        " YAML nodes, its aliases followed; a tractive-effort table at most " +
        std::to_string(kMaxTractiveEffortPairs) +
        " pairs.\n\n"
        "| Key | Of | Value | Range | Meaning |\n"
        "|---|---|---|---|---|\n";
    // One row per entry in table order, so "id" and "name" each appear twice, once for trains and
    // once for vehicles; keys without a range leave that cell empty.
    for (const StockKey& k : kKeys) {
        out += "| `" + std::string(k.name) + "`" + (k.required ? " (required)" : "") + " | " +
               place_heading(k.place) + " | " + value_words(k) + " | " + stock_range_words(k) +
               " | " + std::string(k.meaning) + " |\n";
    }
    return out;
}

}  // namespace railscen
