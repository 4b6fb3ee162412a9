// railscen inspect FILE: a compiled scenario's binary file as a readable table or JSON.

#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>

#include "cli/commands.h"
#include "compiled/binary_views.h"
#include "model/file_io.h"
#include "model/utf8_path.h"
#include "output/binary_decode.h"

namespace railscen::cli {
namespace {

// -1 means no single cell or slot was asked for; an empty as means the kind is told from the
// file's name.
struct InspectOptions {
    std::string file;
    int cell = -1;
    int slot = -1;
    bool json = false;
    std::string as;
};

// [[noreturn]] lets the checks below call it where no value follows.
[[noreturn]] void usage(const std::string& message) {
    throw UsageError(message);
}

// A file that does not hold what its kind says cannot be used.
[[noreturn]] void undecodable(const std::string& file, const std::string& message) {
    throw ToolFailure(FailureKind::kInput, file, file + ": " + message);
}

// Each kind's cap on the size of the file. The 0 after the switch is reached only for a value
// outside the three kinds.
std::size_t largest_file(analysis::BinaryKind kind) {
    switch (kind) {
        case analysis::BinaryKind::kScenario:
            return kMaxScenarioFileBytes;
        case analysis::BinaryKind::kCells:
            return kMaxCellFileBytes;
        case analysis::BinaryKind::kPlan:
            return kMaxPlanFileBytes;
    }
    return 0;
}

int inspect_cells(const InspectOptions& o, std::string_view bytes, std::ostream& out) {
    const std::vector<TrackCell> cells = decode_cell_file(bytes);
    if (o.cell >= 0) {
        // The index is checked against the decoded cells, so cell_words and cell_json always get
        // an index inside the vector.
        if (static_cast<std::size_t>(o.cell) >= cells.size()) {
            usage("cell " + std::to_string(o.cell) + " lies beyond the last cell " +
                  std::to_string(cells.size() - 1));
        }
        const auto index = static_cast<std::size_t>(o.cell);
        out << (o.json ? analysis::cell_json(cells, index) : analysis::cell_words(cells, index));
    } else {
        out << (o.json ? analysis::cells_json(cells) : analysis::cells_table(cells));
    }
    return kExitOk;
}

int inspect_slots(const InspectOptions& o, std::string_view bytes, std::ostream& out) {
    const Slots slots = decode_scenario_file(bytes);
    if (o.slot >= 0) {
        // The slot is checked against kSlotCount before it is used as an index into the slots.
        if (o.slot >= kSlotCount) usage("slots run from 0 to 86");
        const auto index = static_cast<std::size_t>(o.slot);
        out << (o.json ? analysis::slot_json(slots, index) : analysis::slot_words(slots, index));
    } else {
        out << (o.json ? analysis::slots_json(slots) : analysis::slots_table(slots));
    }
    return kExitOk;
}

int run_inspect(const InspectOptions& o, std::ostream& out) {
    // Only the file name decides the kind; the folders above it do not.
    const std::string name = utf8_name(utf8_path(o.file).filename());
    const std::optional<analysis::BinaryKind> kind =
        o.as.empty() ? analysis::kind_from_name(name) : analysis::kind_from_word(o.as);
    if (!kind) {
        usage("cannot tell from its name what " + o.file +
              " holds; say it with --as sim, cells or plan");
    }
    // Options that do not fit the kind are refused before the file is read.
    if (o.cell >= 0 && kind != analysis::BinaryKind::kCells) usage("--cell needs a cell file");
    if (o.slot >= 0 && kind != analysis::BinaryKind::kScenario) {
        usage("--slot needs a scenario file");
    }
    std::error_code ec;
    // A missing file is an input failure with its own message, not an error from the read.
    if (!std::filesystem::exists(o.file, ec)) undecodable(o.file, "no such file");
    // A file larger than any compile writes is refused before it is read.
    const std::string bytes = read_input_file(o.file, largest_file(*kind));
    // A DecodeError from any of the three decoders becomes an input failure naming the file; other
    // exceptions pass through.
    try {
        switch (*kind) {
            case analysis::BinaryKind::kCells:
                return inspect_cells(o, bytes, out);
            case analysis::BinaryKind::kScenario:
                return inspect_slots(o, bytes, out);
            case analysis::BinaryKind::kPlan: {
                const Plan plan = decode_plan_file(bytes);
                out << (o.json ? analysis::plan_json(plan) : analysis::plan_table(plan));
                return kExitOk;
            }
        }
    } catch (const DecodeError& e) {
        undecodable(o.file, e.what());
    }
    // Reached only if the switch matched no kind.
    return kExitOk;
}

}  // namespace

Command add_inspect_command(CLI::App& parent) {
    auto o = std::make_shared<InspectOptions>();
    CLI::App* app = parent.add_subcommand(
        "inspect", "decode a scenario (.sim), cell (.dat) or plan (_linea.dat) file");
    app->add_option("FILE", o->file, "the binary file")->required();
    CLI::Option* cell = app->add_option("--cell", o->cell, "explain one cell in words")
                            ->check(CLI::NonNegativeNumber);
    CLI::Option* slot = app->add_option("--slot", o->slot, "explain one slot in words")
                            ->check(CLI::NonNegativeNumber);
    // --cell and --slot cannot be given together; the parser refuses the pair.
    cell->excludes(slot);
    app->add_flag("--json", o->json, "JSON instead of a table");
    app->add_option("--as", o->as, "what the file holds, when its name does not tell")
        ->check(CLI::IsMember({"sim", "cells", "plan"}));
    // The error stream is unused; every failure is thrown, not printed here.
    return {app, [o](std::ostream& out, std::ostream&) { return run_inspect(*o, out); }};
}

}  // namespace railscen::cli
