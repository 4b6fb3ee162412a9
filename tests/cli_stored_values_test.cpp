// For generated values of the numeric fields the compiled files pack, store or round: either
// the files hold exactly the value written, or check and compile report an error at that
// record.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "cli_tool.h"
#include "model/cell_rules.h"
#include "model/file_io.h"
#include "output/binary_decode.h"

namespace railscen {
namespace {

using testing::line_text;
using testing::TempFolder;
using testing::tool;
using testing::train_text;

// kCells is the cell file that compile writes into the folder and the test decodes.
constexpr const char* kLine = "L_linea.txt";
constexpr const char* kTrain = "L_T-.txt";
constexpr const char* kCells = "L_T.dat";

// A field written as value, in one record of one text; read back from the cell file.
struct Probe {
    const char* field;
    bool in_line;                                  // else in the train text
    std::function<std::string(std::int64_t)> row;  // the record holding the value
    // Returns nullopt when the cell it looks for is absent or not unique, and nullopt then fails
    // the comparison with the written value.
    std::function<std::optional<std::int64_t>(const std::vector<TrackCell>&)> read_back;
};

// Gives the single cell of the kind. A second match returns nullopt at once, so two speed boards
// read the same as none.
std::optional<TrackCell> only_cell_of(const std::vector<TrackCell>& cells, std::uint8_t kind) {
    std::optional<TrackCell> found;
    for (const TrackCell& c : cells) {
        if (c.kind == kind) {
            if (found) return std::nullopt;
            found = c;
        }
    }
    return found;
}

// Reads the first of the three speeds on the chosen side of the one speed-board cell.
std::optional<std::int64_t> board(const std::vector<TrackCell>& cells, bool left) {
    const std::optional<TrackCell> c = only_cell_of(cells, kSpeedBoard);
    if (!c) return std::nullopt;
    const BoardSpeeds b = decode_speed_board(*c);
    return left ? b.left[0] : b.right[0];
}

// time reads the cell's signal_time as stored, with no decoding; otherwise the first entry of the
// decoded left side is read.
std::optional<std::int64_t> signal(const std::vector<TrackCell>& cells, bool time) {
    const std::optional<TrackCell> c = only_cell_of(cells, kSignal);
    if (!c) return std::nullopt;
    return time ? c->signal_time : decode_signal(*c).left[0];
}

// Cells past the row at 1000 m, before the grid's run-out.
const TrackCell& layer_cell(const std::vector<TrackCell>& cells) {
    // at() throws std::out_of_range on a grid of 60 cells or fewer rather than reading past it.
    return cells.at(60);
}

std::string value_text(std::int64_t v) {
    return std::to_string(v);
}

// Each probe writes the value into one field of an otherwise fixed record, so any change in what
// is read back comes from that field alone.
const std::vector<Probe> kProbes = {
    {"speed board, left", true,
     [](std::int64_t v) {
         return "indicatori_vmax,  1000,  " + value_text(v) +
                ",  100,  100,  0,  100,  100,  "
                "100,  0";
     },
     [](const std::vector<TrackCell>& c) { return board(c, true); }},
    {"speed board, right", true,
     [](std::int64_t v) {
         // The value goes in the first speed after the 0 that ends the left side's three.
         return "indicatori_vmax,  1000,  100,  100,  100,  0,  " + value_text(v) +
                ",  100,  100,  0";
     },
     [](const std::vector<TrackCell>& c) { return board(c, false); }},
    {"gradient", true, [](std::int64_t v) { return "pendenza,  1000,  " + value_text(v); },
     [](const std::vector<TrackCell>& c) -> std::optional<std::int64_t> {
         // Gradient, train limit and adhesion are read from a cell past the 1000 m row rather than
         // from a cell of their own kind.
         return gradient_per_mille(layer_cell(c));
     }},
    {"train speed limit", false,
     [](std::int64_t v) { return "velocita,  1000,  " + value_text(v); },
     [](const std::vector<TrackCell>& c) -> std::optional<std::int64_t> {
         return train_limit_kmh(layer_cell(c));
     }},
    {"adhesion", false, [](std::int64_t v) { return "aderenza,  1000,  " + value_text(v); },
     [](const std::vector<TrackCell>& c) -> std::optional<std::int64_t> {
         return layer_cell(c).adhesion;
     }},
    {"signal aspect", false,
     [](std::int64_t v) {
         return "segnale,  2000,  1,  " + value_text(v) + ",  0,  0,  0,  0,  0,  0,  0,  0";
     },
     [](const std::vector<TrackCell>& c) { return signal(c, false); }},
    {"signal time", false,
     [](std::int64_t v) {
         return "segnale,  2000,  2,  1,  0,  0,  0,  0,  0,  0,  0,  " + value_text(v);
     },
     [](const std::vector<TrackCell>& c) -> std::optional<std::int64_t> {
         // Times from 1 to 100 are raised to 101: the simulator's shortest.
         return signal(c, true);
     }},
    {"slowdown speed", false,
     [](std::int64_t v) {
         return "rallentamento,  3000,  " + value_text(v) + ",  200,  0,  0,  0";
     },
     [](const std::vector<TrackCell>& c) -> std::optional<std::int64_t> {
         // The slowdown's speed is read from its single start cell.
         const std::optional<TrackCell> start = only_cell_of(c, kSlowdownStart);
         if (!start) return std::nullopt;
         return slowdown_kmh(*start);
     }},
};

// Values around every boundary the fields meet, and random ones over and past their ranges.
std::vector<std::int64_t> generated_values() {
    // Thirty fixed values around the fields' edges, plus 24 random ones, make 54 compiles per
    // probe.
    std::vector<std::int64_t> values = {-40000, -32769, -32768, -101,  -100,  -1,   0,   1,
                                        2,      5,      9,      10,    99,    100,  101, 112,
                                        155,    156,    160,    255,   256,   495,  500, 1275,
                                        1280,   1635,   1640,   32767, 32768, 65536};
    // The fixed seed repeats the engine's sequence on every run, though the distributions' mapping
    // of it may differ between standard library implementations.
    std::mt19937 random(12345);
    std::uniform_int_distribution<std::int64_t> wide(-70000, 70000);
    std::uniform_int_distribution<std::int64_t> narrow(-20, 300);
    for (int i = 0; i < 12; ++i) {
        values.push_back(wide(random));
        values.push_back(narrow(random));
    }
    return values;
}

// The line of the probe's record in its text: the line text's objects start at line 7, the
// train text's rows at line 2.
int record_line(const Probe& p) {
    return p.in_line ? 7 : 2;
}

class CliStoredValues : public ::testing::TestWithParam<Probe> {};

// Each value gets a fresh folder. Its record goes into one text and the other text gets none, then
// the scenario is compiled. The result is accepted either as an error at the record with status 1,
// or as status 0 with a cell file that reads back exactly the value.
TEST_P(CliStoredValues, KeptAsWrittenOrAnErrorAtTheRecord) {
    const Probe& p = GetParam();
    for (const std::int64_t v : generated_values()) {
        SCOPED_TRACE(std::string(p.field) + " " + std::to_string(v));
        TempFolder folder;
        const std::string row = p.row(v);
        write_file(folder.path() / kLine,
                   p.in_line ? line_text({row}, "10000") : line_text({}, "10000"));
        write_file(folder.path() / kTrain, p.in_line ? train_text({}) : train_text({row}));
        const testing::ToolRun run = tool(folder.path(), {"compile", kLine, kTrain});
        // For example "L_T-.txt:2:" for a train probe, or "L_linea.txt:7:" for a line probe.
        const std::string place =
            std::string(p.in_line ? kLine : kTrain) + ":" + std::to_string(record_line(p)) + ":";
        // The place and the word "error" are each searched anywhere in stderr, not on the same
        // line.
        const bool error_at_record =
            run.err.find(place) != std::string::npos && run.err.find("error") != std::string::npos;
        if (error_at_record) {
            EXPECT_EQ(run.status, 1) << run.err;
            continue;
        }
        // This ASSERT returns from the test, so an unexpected status stops the probe's remaining
        // values.
        ASSERT_EQ(run.status, 0) << run.err;
        const std::vector<TrackCell> cells =
            decode_cell_file(testing::read_bytes(folder.path() / kCells));
        EXPECT_EQ(p.read_back(cells), std::optional<std::int64_t>(v)) << run.err;
    }
}

INSTANTIATE_TEST_SUITE_P(Fields, CliStoredValues, ::testing::ValuesIn(kProbes),
                         [](const ::testing::TestParamInfo<Probe>& info) {
                             // Parameter names are built from the index because gtest accepts only
                             // letters, digits and underscores, and the field names hold blanks
                             // and commas.
                             return "field" + std::to_string(info.index);
                         });

}  // namespace
}  // namespace railscen
