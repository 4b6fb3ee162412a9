// The rolling-stock reader: files that break the format, named by field and line; and trains
// made into mass points, with the format's defaults and its rules for combining a formation,
// worked by hand.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "dynamics/rolling_stock.h"
#include "dynamics/train_dynamics.h"
#include "model/rolling_stock_keys.h"

namespace railscen::dynamics {
namespace {

// Alias for the gravity constant, used to turn the per-mille and kg-of-weight figures of the
// hand-worked cases into newtons.
constexpr double g = kGravity;

const std::string kHeader =
    "schema: https://railtoolkit.org/schema/rolling-stock.json\n"
    "schema_version: \"2022.05\"\n";

// One train of LOCO and CAR (its formation on line 6), then LOCO from line 8 with
// loco_extra from line 13, then CAR.
std::string file(const std::string& loco_extra, const std::string& formation = "[LOCO, CAR]") {
    // loco_extra must end in a newline and be indented four blanks to stay a key of LOCO; an empty
    // loco_extra and the default formation give a file the reader accepts.
    return kHeader +
           "trains:\n"
           "  - id: T\n"
           "    name: Test train\n"
           "    formation: " +
           formation +
           "\n"
           "vehicles:\n"
           "  - id: LOCO\n"
           "    name: Locomotive\n"
           "    vehicle_type: traction unit\n"
           "    length: 19.5\n"
           "    mass: 84\n" +
           loco_extra +
           "  - id: CAR\n"
           "    name: Coach\n"
           "    vehicle_type: passenger\n"
           "    length: 26.4\n"
           "    mass: 40\n";
}

// Returns the reader's message when it throws RollingStockError; any other exception escapes and
// fails the test. The name "stock.yaml" becomes the prefix every expected message starts with.
std::string message_of(const std::string& text) {
    try {
        // The result is dropped: only whether the reader throws, and with what text, matters here.
        parse_rolling_stock(text, "stock.yaml");
    } catch (const RollingStockError& e) {
        return e.what();
    }
    // No expected message equals this, so a file the reader wrongly accepts shows up as a plain
    // mismatch.
    return "(accepted)";
}

// Table-driven: each text is paired with the whole message the reader must give, compared exactly,
// with the file name, the line and, for values beyond the range of a real vehicle, the hint about
// the likely unit slip.
TEST(RollingStock, AFileThatBreaksTheFormatIsRefusedNamingTheFieldAndLine) {
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {"schema: rolling_stock\nschema_version: \"2022.05\"\nvehicles: []\n",
         "stock.yaml:1: `schema`: must be \"https://railtoolkit.org/schema/rolling-stock.json\""},
        {"schema: https://railtoolkit.org/schema/rolling-stock.json\nschema_version: 2024.07\n",
         "stock.yaml:2: `schema_version`: must be \"2022.05\""},
        {kHeader, "stock.yaml:1: `vehicles`: missing"},
        {kHeader + "vehicles:\n  - id: A\n    name: A\n    vehicle_type: freight\n    mass: 20\n",
         "stock.yaml:4: `length`: missing"},
        {file("    speed_limit: -160\n"),
         "stock.yaml:13: `speed_limit`: -160 is below the 50 to 600 km/h of a real vehicle"},
        {file("    load_limit: heavy\n"), "stock.yaml:13: `load_limit`: must be a number"},
        {file("    mass_traction: 90\n"),
         "stock.yaml:13: `mass_traction`: must not exceed the vehicle's mass"},
        {file("    rotation_mass: 0.95\n"),
         "stock.yaml:13: `rotation_mass`: 0.95 is below the 1 to 1.5 of a real vehicle"},
        // A value outside the range of a real vehicle, with the unit mistake that made it.
        {file("    a_braking: 0.5\n"),
         "stock.yaml:13: `a_braking`: 0.5 is above the -3 to -0.05 m/s^2 of a real vehicle; "
         "this format gives a deceleration as a negative number: -0.5"},
        {file("    speed_limit: 44.4\n"),
         "stock.yaml:13: `speed_limit`: 44.4 is below the 50 to 600 km/h of a real vehicle; "
         "this format gives km/h, and 44.4 m/s is 160 km/h"},
        {file("    mass_traction: 84000\n"),
         "stock.yaml:13: `mass_traction`: 84000 is above the 1 to 2000 t of a real vehicle; "
         "this format gives t, and 84000 kg is 84 t"},
        {file("    rotation_mass: 8\n"),
         "stock.yaml:13: `rotation_mass`: 8 is above the 1 to 1.5 of a real vehicle; this "
         "format gives a factor, and 8 % more is 1.08"},
        {file("    base_resistance: 0.0025\n"),
         "stock.yaml:13: `base_resistance`: 0.0025 is below the 0.2 to 20 per mille of a real "
         "vehicle; this format gives per mille (N per kN of weight), and 0.0025 as a fraction "
         "is 2.5 per mille"},
        {file("    tractive_effort: [[0, 300], [60, 250], [140, 100]]\n"),
         "stock.yaml:13: `tractive_effort`: the largest force 300 is below the 1000 to 2000000 "
         "N of a real vehicle; this format gives N, and 300 kN is 300000 N"},
        {file("    tractive_effort:\n      - [0, 3e9]\n      - [60, 250000]\n"
              "      - [140, 100000]\n"),
         "stock.yaml:14: `tractive_effort`: the force 3000000000 is above the 1000 to 2000000 N "
         "of a real vehicle"},
        {file("    tractive_effort:\n      - [0, 300000]\n      - [100, 150000]\n"
              "      - [60, 250000]\n"),
         "stock.yaml:16: `tractive_effort`: [60, 250000] follows [100, 150000]: list the pairs "
         "by rising speed"},
        {file("\tmass_traction: 80\n"),
         "stock.yaml:13: a tab in the indentation; YAML indents with blanks"},
        {file("    power_type: nuclear\n"),
         "stock.yaml:13: `power_type`: must be one of \"diesel\", \"electric\", \"steam\""},
        {file("    tractive_effort: [[0, 300000], [100, 150000]]\n"),
         "stock.yaml:13: `tractive_effort`: must list at least 3 [speed, force] pairs"},
        {file("    tractive_effort:\n      - [0, 300000]\n      - [50, 300000, 1]\n"
              "      - [100, 150000]\n"),
         "stock.yaml:15: `tractive_effort`: each entry must be a [speed, force] pair"},
        {file("    tractive_effort:\n      - [0, 300000]\n      - [0, 250000]\n"
              "      - [100, 150000]\n"),
         "stock.yaml:15: `tractive_effort`: gives the speed 0 km/h twice"},
        // A misspelt key would be passed over and its default taken.
        {file("    tractive_efort: [[0, 300000], [50, 250000], [100, 150000]]\n"),
         "stock.yaml:13: `tractive_efort`: not a key of a vehicle; did you mean "
         "`tractive_effort`?"},
        {file("    UUID: 7d1c\n"),
         "stock.yaml:13: `UUID`: not a key of a vehicle; its keys are `id` `name` "
         "`vehicle_type` `power_type` `length` `mass` `load_limit` `mass_traction` `speed_limit` "
         "`a_braking` `rotation_mass` `base_resistance` `rolling_resistance` `air_resistance` "
         "`tractive_effort`"},
        {kHeader + "train: []\n",
         "stock.yaml:3: `train`: not a key of the file; did you mean "
         "`trains`?"},
        // A NaN once read past the end of the table when the run looked a force up.
        {file("    tractive_effort:\n      - [0, 300000]\n      - [.nan, 250000]\n"
              "      - [100, 150000]\n"),
         "stock.yaml:15: `tractive_effort`: must be a finite number"},
        {file("    tractive_effort:\n      - [0, 300000]\n      - [50, .inf]\n"
              "      - [100, 150000]\n"),
         "stock.yaml:15: `tractive_effort`: must be a finite number"},
        {file("", "[LOCO, WAGON]"), "stock.yaml:6: `formation`: no vehicle \"WAGON\""},
        {file("", "[]"), "stock.yaml:6: `formation`: must be a non-empty list"},
        {file("  - id: LOCO\n    name: Again\n    vehicle_type: freight\n    length: 9\n"
              "    mass: 9\n"),
         "stock.yaml:13: `id`: vehicle id \"LOCO\" twice"},
        {kHeader + "vehicles:\n  - id: A\n    name: A\n    vehicle_type: locomotive\n",
         "stock.yaml:6: `vehicle_type`: must be one of \"traction unit\", \"multiple unit\", "
         "\"passenger\", \"freight\""},
        {kHeader + "vehicles: [\n", "stock.yaml:4: not YAML: end of sequence flow not found"},
    };
    // The offending text is streamed with a failure so the case can be told apart from the others.
    for (const auto& c : cases) EXPECT_EQ(message_of(c.text), c.message) << c.text;
}

// Every number of a vehicle in the key table is read at both ends of its range and refused just
// beyond them, at its line. The fixture gives length and mass, and a mass of 84 t, which
// mass_traction may not exceed.
TEST(RollingStock, EveryRangeOfTheKeyTableHoldsAtItsEnds) {
    // Only the numeric keys of a vehicle are walked. Length and mass are skipped because the
    // fixture already sets them for LOCO.
    for (const StockKey& key : stock_keys()) {
        if (key.place != StockPlace::kVehicle || key.value != StockValue::kNumber) continue;
        if (key.name == "length" || key.name == "mass") continue;
        SCOPED_TRACE(std::string(key.name));
        const auto with = [&](double value) {
            return file("    " + std::string(key.name) + ": " + stock_number(value) + "\n");
        };
        // For mass_traction the top that must still be accepted is LOCO's own 84 t, because
        // anything above the vehicle's mass is refused for that reason alone (see the cases
        // table).
        const double high = key.name == "mass_traction" ? 84 : key.high;
        EXPECT_EQ(message_of(with(key.low)), "(accepted)");
        EXPECT_EQ(message_of(with(high)), "(accepted)");
        // Steps a tenth of the bound's size past it, and at least 0.01 so a bound of zero still
        // moves. For a_braking's top of -0.05 the step is max(0.01, 0.005) = 0.01, giving -0.04;
        // for rotation_mass's top of 1.5 it gives 1.65.
        const double below = key.low - std::max(0.01, std::fabs(key.low) / 10);
        const double above = key.high + std::max(0.01, std::fabs(key.high) / 10);
        for (const double beyond : {below, above}) {
            // rfind(prefix, 0) == 0 checks that the message starts with the prefix; the rest of
            // the wording and any hint are not checked. For mass_traction the value above its
            // range must get the range message, not the one about exceeding the mass.
            EXPECT_EQ(message_of(with(beyond))
                          .rfind("stock.yaml:13: `" + std::string(key.name) +
                                     "`: " + stock_number(beyond) + " is ",
                                 0),
                      0u)
                << message_of(with(beyond));
        }
    }
}

// Checks that keys a vehicle gives are kept as read, in the file's units, and that those it omits
// stay unset rather than being filled with defaults at this stage.
TEST(RollingStock, AValidFileKeepsWhatItGivesAndLeavesTheRestUnset) {
    const RollingStock stock = parse_rolling_stock(
        file("    speed_limit: 140\n    a_braking: -0.5\n"
             "    tractive_effort: [[0, 250000], [60, 250000], [140, 100000]]\n"),
        "stock.yaml");
    ASSERT_EQ(stock.vehicles.size(), 2u);
    const Vehicle& loco = stock.vehicles[0];
    EXPECT_EQ(loco.vehicle_type, VehicleType::kTractionUnit);
    EXPECT_EQ(loco.line, 8);
    EXPECT_EQ(loco.speed_limit, 140);
    EXPECT_EQ(loco.a_braking, -0.5);
    // Omitted optional keys read as unset; defaults are applied only when a train is combined.
    EXPECT_FALSE(loco.rotation_mass);
    EXPECT_FALSE(loco.base_resistance);
    ASSERT_EQ(loco.tractive_effort.size(), 3u);
    EXPECT_EQ(loco.tractive_effort[1].kmh, 60);
    // An omitted load_limit reads as 0, not unset.
    EXPECT_EQ(stock.vehicles[1].load_limit, 0);
    // An empty id finds the first train, the same object as looking up "T"; an id no train has
    // gives nullptr.
    ASSERT_NE(find_train(stock, ""), nullptr);
    EXPECT_EQ(find_train(stock, "")->formation, (std::vector<std::string>{"LOCO", "CAR"}));
    EXPECT_EQ(find_train(stock, "T"), find_train(stock, ""));
    EXPECT_EQ(find_train(stock, "U"), nullptr);
}

// Reads the text and combines its first train, so every text passed here must define at least one
// train.
TrainDynamics dynamics_of(const std::string& text) {
    const RollingStock stock = parse_rolling_stock(text, "stock.yaml");
    return train_dynamics(stock, stock.trains.front(), "stock.yaml");
}

// A multiple unit of 100 t that gives only what the format requires: rotating mass 1.09, the
// passenger train's 0.375 m/s^2, 504 km/h, the adhesion 0.2 m g as its effort, no resistance.
TEST(TrainDynamics, TheFormatsDefaultsFillWhatAFileLeavesOut) {
    // Flow-style YAML: the whole train and vehicle fit on a few lines, and the vehicle gives only
    // the required keys.
    const TrainDynamics t = dynamics_of(kHeader +
                                        "trains: [{id: U, name: Unit, formation: [EMU]}]\n"
                                        "vehicles:\n"
                                        "  - {id: EMU, name: EMU, vehicle_type: multiple unit,\n"
                                        "     length: 70, mass: 100}\n");
    EXPECT_TRUE(t.passenger);
    // Tonnes in the file become kilograms: 100 t is 100,000 kg.
    EXPECT_DOUBLE_EQ(t.mass, 100'000);
    EXPECT_DOUBLE_EQ(t.rotation_mass, 1.09);
    EXPECT_DOUBLE_EQ(t.braking, 0.375);
    // The combined limit is held in m/s: 140 m/s is the 504 km/h default, since 140 × 3.6 = 504.
    EXPECT_DOUBLE_EQ(t.speed_limit, 140);
    // Without a curve, the effort is the adhesion force 0.2 m g at any speed; here 0.2 × 100,000 ×
    // g, both at rest and at 50 m/s.
    EXPECT_DOUBLE_EQ(tractive_effort(t, 0), 0.2 * 100'000 * g);
    EXPECT_DOUBLE_EQ(tractive_effort(t, 50), 0.2 * 100'000 * g);
    // No resistance keys anywhere leaves the running resistance at zero.
    EXPECT_DOUBLE_EQ(running_resistance(t, 30), 0);

    const TrainDynamics freight = dynamics_of(
        kHeader + "trains: [{id: F, name: Freight, formation: [LOCO, WAGON]}]\nvehicles:\n" +
        "  - {id: LOCO, name: L, vehicle_type: traction unit, length: 20, mass: 80}\n" +
        "  - {id: WAGON, name: W, vehicle_type: freight, length: 15, mass: 25}\n");
    EXPECT_FALSE(freight.passenger);
    // A formation holding a freight wagon takes the freight deceleration, 0.225 m/s^2.
    EXPECT_DOUBLE_EQ(freight.braking, 0.225);
    // Default rotating-mass factors, 1.09 for the traction unit and 1.06 for the wagon, weighted
    // by mass: (87.2 + 26.5) / 105 ≈ 1.0829.
    EXPECT_DOUBLE_EQ(freight.rotation_mass, (1.09 * 80 + 1.06 * 25) / 105);
}

// A locomotive and three coaches, worked by hand with v in km/h:
// - mass 84 + 3 (40 + 6) = 222 t; rotating mass (1.12 * 84 + 1.04 * 120) / 204;
// - locomotive: 2.5 per mille of 84 t + 2 per mille of 84 t ((v + 15) / 100)^2;
// - coaches (Sauthoff): 138 t (1.0 + 0.6 v / 100 + 0.8 ((v + 15) / 100)^2) per mille.
//   At 85 km/h: 210 + 168 + 138 (1.0 + 0.51 + 0.8) = 696.78 kg of weight;
//   at rest: 210 + 3.78 + 138 (1.0 + 0.018) = 354.264 kg of weight.
TEST(TrainDynamics, APassengerFormationCombinesItsVehiclesAsTheFormatSays) {
    const TrainDynamics t = dynamics_of(
        kHeader +
        "trains: [{id: RE, name: Regional, formation: [LOCO, CAR, CAR, CAR]}]\n"
        "vehicles:\n"
        "  - {id: LOCO, name: L, vehicle_type: traction unit, length: 19.5, mass: 84,\n"
        "     mass_traction: 84, speed_limit: 140, a_braking: -0.5, rotation_mass: 1.12,\n"
        "     base_resistance: 2.5, air_resistance: 2,\n"
        "     tractive_effort: [[0, 250000], [60, 250000], [140, 100000]]}\n"
        "  - {id: CAR, name: C, vehicle_type: passenger, length: 26.4, mass: 40,\n"
        "     load_limit: 6, speed_limit: 160, rotation_mass: 1.04,\n"
        "     base_resistance: 1.0, rolling_resistance: 0.6, air_resistance: 0.8}\n");
    EXPECT_TRUE(t.passenger);
    // 19.5 + 3 × 26.4 = 98.7 m, compared with a tolerance because the sum is in floating point.
    EXPECT_NEAR(t.length, 98.7, 1e-9);
    // Each coach's load_limit of 6 t counts in the mass: 84 + 3 × 46 = 222 t.
    EXPECT_DOUBLE_EQ(t.mass, 222'000);
    // The weights are the empty masses, 84 + 3 × 40 = 204 t, not the loaded 222 t.
    EXPECT_DOUBLE_EQ(t.rotation_mass, (1.12 * 84 + 1.04 * 120) / 204);
    // The lowest limit of the formation, the locomotive's 140 km/h below the coaches' 160,
    // converted to m/s.
    EXPECT_DOUBLE_EQ(t.speed_limit, 140 / 3.6);
    // The braking is held as a positive magnitude, though the file gives a_braking as -0.5.
    EXPECT_DOUBLE_EQ(t.braking, 0.5);
    // Resistance comes back in newtons: the kilograms of weight worked out above times g.
    EXPECT_NEAR(running_resistance(t, 85 / 3.6), 696.78 * g, 1e-6);
    EXPECT_NEAR(running_resistance(t, 0), 354.264 * g, 1e-6);
    // Linear interpolation between [60, 250000] and [140, 100000]: 250,000 - (40 / 80) × 150,000 =
    // 175,000 N at 100 km/h.
    EXPECT_DOUBLE_EQ(tractive_effort(t, 100 / 3.6), 175'000);
}

// Strahl's formula for freight wagons has no term in v, and no head wind:
// 90 t (1.2 + 0.5 (v / 100)^2) per mille, 153 kg of weight at 100 km/h. Two locomotives add
// their efforts where either curve bends: at 100 km/h 175 + 100 kN; at 130 km/h
// 118.75 kN and the second's last point, 80 kN.
TEST(TrainDynamics, AFreightFormationTakesStrahlsResistanceAndAddsItsUnitsEfforts) {
    const TrainDynamics t =
        dynamics_of(kHeader +
                    "trains: [{id: G, name: Goods, formation: [LOCO, LOCO2, WAGON]}]\n"
                    "vehicles:\n"
                    "  - {id: LOCO, name: L, vehicle_type: traction unit, length: 19, mass: 80,\n"
                    "     tractive_effort: [[0, 250000], [60, 250000], [140, 100000]]}\n"
                    "  - {id: LOCO2, name: L2, vehicle_type: traction unit, length: 16, mass: 64,\n"
                    "     tractive_effort: [[0, 200000], [100, 100000], [120, 80000]]}\n"
                    "  - {id: WAGON, name: W, vehicle_type: freight, length: 15, mass: 25,\n"
                    "     load_limit: 65, base_resistance: 1.2, rolling_resistance: 0.9,\n"
                    "     air_resistance: 0.5}\n");
    EXPECT_FALSE(t.passenger);
    // 90 t is the wagon loaded, 25 + 65; the locomotives give no resistance keys and add nothing.
    // At 100 km/h: 90 × (1.2 + 0.5) = 153 kg.
    EXPECT_NEAR(running_resistance(t, 100 / 3.6), 153 * g, 1e-6);
    // At rest only the constant term is left: 90 × 1.2 = 108 kg of weight.
    EXPECT_NEAR(running_resistance(t, 0), 108 * g, 1e-6);
    const struct {
        double kmh;
        double newtons;
    } efforts[] = {{0, 450'000}, {60, 390'000}, {100, 275'000}, {130, 198'750}, {200, 180'000}};
    for (const auto& e : efforts) {
        EXPECT_NEAR(tractive_effort(t, e.kmh / 3.6), e.newtons, 1e-6) << e.kmh << " km/h";
    }
}

// Only vehicles of type traction unit or multiple unit provide tractive effort, so a train of
// coaches alone is refused when combined, though the reader accepts the file.
TEST(TrainDynamics, AFormationWithoutATractionUnitIsRefused) {
    const std::string text =
        kHeader + "trains: [{id: X, name: Coaches, formation: [CAR]}]\nvehicles:\n" +
        "  - {id: CAR, name: C, vehicle_type: passenger, length: 26, mass: 40}\n";
    const RollingStock stock = parse_rolling_stock(text, "stock.yaml");
    try {
        train_dynamics(stock, stock.trains.front(), "stock.yaml");
        // Reached only if combining did not throw.
        FAIL() << "accepted";
    } catch (const RollingStockError& e) {
        EXPECT_STREQ(
            e.what(),
            "stock.yaml:3: `formation`: train \"X\" has no traction unit or multiple unit");
    }
}

// The shipped examples are valid files whose trains can run: each its loaded mass, and a
// starting acceleration of a real train, between 0.1 and 1 m/s^2.
TEST(RollingStock, TheShippedExamplesReadAndRun) {
    // Each example file with the loaded mass its single train must come to, in tonnes.
    const struct {
        const char* file;
        double tonnes;
    } examples[] = {{"regional-emu.yaml", 330},
                    {"regional-loco-hauled.yaml", 314},
                    {"freight-train.yaml", 727}};
    for (const auto& e : examples) {
        SCOPED_TRACE(e.file);
        // EXAMPLES_DIR comes from the build as a string literal naming the directory of the
        // examples.
        std::ifstream in(std::string(EXAMPLES_DIR) + "/" + e.file);
        std::stringstream text;
        text << in.rdbuf();
        const RollingStock stock = parse_rolling_stock(text.str(), e.file);
        ASSERT_EQ(stock.trains.size(), 1u);
        const TrainDynamics t = train_dynamics(stock, stock.trains.front(), e.file);
        EXPECT_NEAR(t.mass, e.tonnes * 1000, 1e-6);
        // Starting acceleration with the rotating mass: (F(0) - R(0)) / (m × rotation_mass), in
        // m/s^2.
        const double start =
            (tractive_effort(t, 0) - running_resistance(t, 0)) / (t.mass * t.rotation_mass);
        EXPECT_GT(start, 0.1);
        EXPECT_LT(start, 1.0);
    }
}

}  // namespace
}  // namespace railscen::dynamics
