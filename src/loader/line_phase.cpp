/*
 * Reads a route's line text in two stages: it finds and reads the general section, whose records
 * set the route length (and with it the cell grid and the plan), the progressive slots, the
 * background values and the signal repetition, and then it reads object records into the grid and
 * the plan. Each object handler answers with a Next: read on, leave the record loop for the
 * closing steps, or return at once after deleting the text and recording a code. Loading's
 * gradient, plan and board cursors are reset after the general section, carry progress from one
 * object record to the next, and only move forward. A length record must come before any object,
 * or cells() fails the load. Any record handler may throw LoadFailure.
 */
#include <algorithm>
#include <cmath>

#include "description_text/keywords.h"
#include "grid/line_encoders.h"
#include "grid/progressive.h"
#include "loader/loading.h"
#include "model/cell_index.h"

namespace railscen {
namespace {

// A length record above this gets code 1 and ends the phase.
constexpr std::int32_t kMaxRouteLength = 1000000;
constexpr std::int32_t kMinRouteLength = -6974;  // round_even((length + 7000) / 50) >= 1
// A curve run whose cursor passes this row records 103 and ends the phase.
constexpr std::int64_t kMaxPlanCursor = 1000000;
constexpr std::size_t kMaxTextLength = 32767;  // the scenario file stores lengths as Integer

}  // namespace

// Ties the code recorded in the run to the field where the record began, and returns the
// diagnostic so that callers can set more on it.
Diagnostic& Loading::record(std::int32_t code, const Field& at) {
    Diagnostic& d = record_code(run_, code);
    d.at = at;
    return d;
}

Diagnostic& Loading::record(std::int32_t code, std::int32_t position, const Field& at) {
    Diagnostic& d = record_code(run_, code, position);
    d.at = at;
    return d;
}

// `before` is the diagnostics count taken before the encoder ran. An unchanged count means
// run_.error_code was already set, so it is recorded again here and marked as a consequence.
// Otherwise the encoder's own last diagnostic gets the position and the field.
void Loading::locate_encoder_code(std::int32_t position, const Field& at, std::size_t before) {
    if (run_.diagnostics.size() == before) {
        // Left by the line phase: this record meets it only because loading stopped there.
        record(run_.error_code, position, at).consequence = true;
        return;
    }
    run_.error_position = position;
    run_.diagnostics.back().at = at;
}

Cells& Loading::cells() {
    if (!run_.cells) throw LoadFailure("no \"lunghezza percorso\" record before the first object");
    return *run_.cells;
}

// Worked in double. With position 4960 and margin 100, (5060) / 50 = 101.2, so a grid whose upper
// bound is 101 refuses the row and one of 102 takes it.
bool Loading::beyond_grid(std::int32_t position, int margin) {
    return cells().upper_bound() < (static_cast<double>(position) + margin) / 50.0;
}

// Returns kClosing, so a refused row still lets the line phase run its closing steps.
Loading::Next Loading::refuse(std::int32_t position, const Field& at) {
    record(15, position, at);
    return Next::kClosing;
}

// An overlong text fails the whole load instead of recording a code.
std::string Loading::text_field(const char* what) {
    std::string text = reader_->read_text();
    if (text.size() > kMaxTextLength) throw LoadFailure(std::string(what) + " too long");
    return text;
}

// Example: a text with three newlines counts four lines; for the line file it reserves 4 + 2 = 6
// more records, but only when capacity is short of size + 4.
void Loading::start_reading(std::string_view text) {
    reader_.emplace(text);
    // A record per line, and for the line text room for the train's too (a train text is
    // usually a fraction of its line's), so that the records are moved at most once.
    std::size_t lines = 1;
    for (auto at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1)) {
        ++lines;
    }
    const std::size_t room = file_ == SourceFile::kLine ? lines + lines / 2 : lines;
    if (run_.records.capacity() < run_.records.size() + lines) {
        run_.records.reserve(run_.records.size() + room);
    }
}

// The steps run in this order: slot texts, reading the text, the general section, the cursor
// reset, the objects, then closing. A missing line text records 101 at the file's start.
bool Loading::line_phase() {
    run_.slots[kLineSlot].text = run_.line_name;
    run_.slots[kTrainSlot].text = run_.train_name;
    file_ = SourceFile::kLine;
    try {
        // A file error becomes a LoadFailure, the unexpected-failure path.
        run_.texts.line = source_.line_text();
    } catch (const FileError& e) {
        throw LoadFailure(e.what());
    }
    if (!run_.texts.line) {
        record(101, Field{SourceFile::kLine, 0, 0});
        return false;
    }
    start_reading(*run_.texts.line);

    if (!seek_general_section()) return false;
    if (!general_section()) return false;

    // Runs only after the general section has filled the progressive slots.
    progressive_ordina(run_.slots);
    mountains_ = MountainState{};
    board_cursor_ = kFirstSignSlot;
    gradient_cursor_ = 0;
    // Object rows start at plan row 2, where the plan's start leaves off.
    plan_cursor_ = 2;
    if (run_.with_plan != 0 && run_.plan.exists()) run_.plan.start();

    if (!object_part()) return false;
    close_line_phase();
    return true;
}

// Reads fields until one opens the general section. If the end of the text is reached first, the
// line text is deleted and 102 is recorded, and the field read last is not tested.
bool Loading::seek_general_section() {
    for (;;) {
        const std::string field = reader_->read_text();
        if (reader_->at_end()) {
            source_.delete_line();
            record(102, here());
            return false;
        }
        if (opens_general_section(field)) return true;
    }
}

// One keyword can match several record kinds, and each kind reads its own fields in the order
// given. The section ends at the end of the text or after the values of a record whose keyword
// closes it.
bool Loading::general_section() {
    for (;;) {
        stop_record();
        if (reader_->at_end()) return true;
        std::string kw = reader_->read_text();
        if (reader_->at_end()) return true;
        // Passes over up to ten comment fields; an eleventh in a row is taken as the keyword.
        for (int i = 0; i < 10 && is_comment_field(kw); ++i) kw = reader_->read_text();
        const Field keyword = here();
        const GeneralMatches matches = general_matches(kw);
        begin_record(kw, matches);

        for (const GeneralRecord record_kind : matches) {
            ScenarioSlot& line = run_.slots[kLineSlot];
            ScenarioSlot& train = run_.slots[kTrainSlot];
            switch (record_kind) {
                case GeneralRecord::kLength: {
                    const std::int32_t length = reader_->read_long();
                    // Stored before the checks, so a rejected length is still kept in the route
                    // slot.
                    run_.slots[kRouteSlot].finish = length;
                    if (length > kMaxRouteLength) {
                        source_.delete_line();
                        record(1, here());
                        return false;
                    }
                    // A negative length still makes a grid as long as cells 0 and 1 remain
                    // (cell 1 holds the markers).
                    if (length < kMinRouteLength) throw LoadFailure("line length below -6974 m");
                    // A later length record replaces the grid and the plan.
                    run_.cells = Cells::for_route(length);
                    if (run_.with_plan != 0) run_.plan = Plan::for_route(length);
                    break;
                }
                case GeneralRecord::kProgressiveTre:
                case GeneralRecord::kProgressiveDue:
                case GeneralRecord::kProgressiveUno: {
                    const int slot = record_kind == GeneralRecord::kProgressiveTre ? kProgressiveTre
                                     : record_kind == GeneralRecord::kProgressiveDue
                                         ? kProgressiveDue
                                         : kProgressiveUno;
                    run_.slots[slot].start = reader_->read_long();
                    run_.slots[slot].finish = reader_->read_long();
                    run_.slots[slot].position = reader_->read_long();
                    break;
                }
                case GeneralRecord::kBackgroundUno:
                    line.start = reader_->read_long();
                    break;
                case GeneralRecord::kBackgroundDue:
                    line.position = reader_->read_long();
                    break;
                case GeneralRecord::kBackgroundTre:
                    line.finish = reader_->read_long();
                    break;
                case GeneralRecord::kSignalRepetition: {
                    train.start = reader_->read_long();
                    const Field start_field = here();
                    train.finish = reader_->read_long();
                    // Example: a start of 125 leaves 125 % 50 = 25, which gives code 3 at the
                    // start field.
                    if (train.start % 50 != 0) {
                        source_.delete_line();
                        record(3, start_field);
                        return false;
                    }
                    if (train.finish % 50 != 0) {
                        source_.delete_line();
                        record(4, here());
                        return false;
                    }
                    // The code count comes from the keyword itself; a keyword that yields none
                    // gives code 5 at the keyword field.
                    const std::optional<int> count = repetition_code_count(kw);
                    if (!count) {
                        source_.delete_line();
                        record(5, keyword);
                        return false;
                    }
                    train.position = *count;
                    // A finish of 0 clears the count taken from the keyword.
                    if (train.finish == 0) train.position = 0;
                    break;
                }
            }
        }
        // Tested after the record's values are read, so the closing record's values still count.
        if (ends_general_section(kw)) return true;
    }
}

bool Loading::next_keyword(std::string& keyword, int passes) {
    stop_record();
    if (reader_->at_end()) return false;
    keyword = reader_->read_text();
    if (reader_->at_end()) return false;
    for (int i = 0; i < passes && is_comment_field(keyword); ++i) {
        keyword = reader_->read_text();
        if (reader_->at_end()) return false;
    }
    return true;
}

bool Loading::object_part() {
    std::string kw;
    // Objects pass over at most two comment fields in a row, where the general section passes ten.
    while (next_keyword(kw, 2)) {
        const ObjectMatches matches = object_matches(kw, run_.with_plan != 0);
        begin_record(kw, matches);
        for (const ObjectRecord record_kind : matches) {
            Next next = Next::kGoOn;
            switch (record_kind) {
                case ObjectRecord::kGradient:
                    next = gradient_row();
                    break;
                case ObjectRecord::kCurve:
                    next = curve_row(kw);
                    break;
                case ObjectRecord::kMountain:
                    next = mountain_row();
                    break;
                case ObjectRecord::kSpeedBoard:
                    next = speed_board_row();
                    break;
                case ObjectRecord::kSignBoard:
                    next = sign_board_row();
                    break;
            }
            // A refusal by the grid rule goes on to the closing steps like the end of the file.
            if (next == Next::kClosing) return true;
            if (next == Next::kReturn) return false;
        }
    }
    return true;  // the end of the text
}

// Example: cursor 0, break n = 3 and current gradient 5 fill cells 0, 1 and 2 with 105; g then
// holds until the next record's break.
Loading::Next Loading::gradient_row() {
    const std::int32_t p = reader_->read_long();
    const Field at = here();
    const std::int32_t g = reader_->read_long();
    if (beyond_grid(p, 100)) return refuse(p, at);
    Cells& grid = cells();
    const std::int64_t n = cell_index::profile_break(p);
    // A break of 0 or below fills nothing but still sets the current gradient.
    if (n > 0) {
        // Runs at least once, even when the cursor already stands at or beyond n.
        do {
            if (grid.contains(gradient_cursor_)) {
                grid[gradient_cursor_].gradient =
                    static_cast<std::uint8_t>(std::int64_t{current_gradient_} + 100);
            }
            ++gradient_cursor_;
        } while (gradient_cursor_ < n);
    }
    current_gradient_ = g;
    return Next::kGoOn;
}

// The curvature comes from the keyword; a keyword with none deletes the text and records 103.
Loading::Next Loading::curve_row(std::string_view keyword) {
    const Field keyword_at = here();
    const std::int32_t s = reader_->read_long();
    const Field at = here();
    const std::int32_t len = reader_->read_long();
    if (beyond_grid(s, 100)) return refuse(s, at);
    const std::optional<double> k = curve_curvature(keyword);
    if (!k) {
        source_.delete_line();
        record(103, keyword_at);
        return Next::kReturn;
    }
    // With with_plan at 0 no plan is created, so a curve fails the load.
    if (!run_.plan.exists()) throw LoadFailure("no plan for a curve");
    // Straight on up to the curve's start, then the curve. Neither run computes a point
    // beyond the plan's last row; a run that computes row 1000000 ends the phase.
    auto run = [&](std::int64_t to, std::optional<double> turn) {
        // Each run is clamped to the plan's last row and to kMaxPlanCursor.
        const std::int64_t stop = std::min({to, run_.plan.last_row(), kMaxPlanCursor});
        // A start behind the cursor, such as an overlapping curve, draws nothing and still counts
        // as success.
        if (plan_cursor_ > stop) return true;
        if (turn) {
            run_.plan.extend_curve(stop, *turn);
        } else {
            run_.plan.extend_straight(stop);
        }
        // Example: s = 100 and len = 50 draw straight to row 100 (cursor 101), then curve to row
        // 150 (cursor 151).
        plan_cursor_ = stop + 1;
        if (plan_cursor_ <= kMaxPlanCursor) return true;
        source_.delete_line();
        record(103, keyword_at);
        return false;
    };
    // s + len is summed in 64 bits, so large lengths do not overflow.
    if (!run(s, std::nullopt) || !run(std::int64_t{s} + len, k)) return Next::kReturn;
    return Next::kGoOn;
}

Loading::Next Loading::mountain_row() {
    const std::int32_t inizio = reader_->read_long();
    const Field at = here();
    const std::int32_t fine = reader_->read_long();
    const std::int32_t tipo = reader_->read_long();
    if (beyond_grid(inizio, 100)) return refuse(inizio, at);
    // Called only so that a missing grid fails the load.
    cells();
    memo_montagna(run_, mountains_, inizio, fine, tipo);
    return Next::kGoOn;
}

Loading::Next Loading::speed_board_row() {
    const std::int32_t posizione = reader_->read_long();
    const Field at = here();
    SpeedBoard board;
    for (std::int32_t* v : {&board.vas, &board.vbs, &board.vcs, &board.strisces, &board.vad,
                            &board.vbd, &board.vcd, &board.strisced}) {
        *v = reader_->read_long();
    }
    // A position with no speed-board cell index is refused like one past the grid.
    if (beyond_grid(posizione, 100) || cell_index::speed_board(posizione) < 0) {
        return refuse(posizione, at);
    }
    const std::size_t before = run_.diagnostics.size();
    memo_indicatori_v_max(run_, posizione, board);
    // Tests the run's error code, so any positive code, wherever it was set, deletes the text and
    // ends the phase.
    if (run_.error_code > 0) {
        source_.delete_line();
        locate_encoder_code(posizione, at, before);
        return Next::kReturn;
    }
    return Next::kGoOn;
}

Loading::Next Loading::sign_board_row() {
    const std::int32_t p = reader_->read_long();
    const Field at = here();
    // The text is read before the checks, so the reader leaves the record whole even when the row
    // is refused.
    std::string text = text_field("sign board text");
    if (beyond_grid(p, 100) || cell_index::sign_board(p) < 0) return refuse(p, at);
    Cells& grid = cells();
    const std::int64_t i = cell_index::sign_board(p);
    // An occupied cell records 6 together with a description of what holds it.
    if (!grid.free_at(i)) {
        source_.delete_line();
        describe_occupant(run_, record(6, p, at), i);
        return Next::kReturn;
    }
    // Sign texts take slots 80 down to 0; the 82nd board has no slot left.
    if (board_cursor_ < 0) throw LoadFailure("more than 81 sign boards");
    grid[i].kind = kSignBoard;
    // The cell keeps the index of the slot that holds its text.
    grid[i].param1 = static_cast<std::int16_t>(board_cursor_);
    note_placed(run_, i);
    run_.slots[static_cast<std::size_t>(board_cursor_)].text = std::move(text);
    --board_cursor_;
    return Next::kGoOn;
}

// Deletes the line text first. The do-while writes at least one cell even when the cursor is
// already past the bound.
void Loading::close_line_phase() {
    source_.delete_line();
    Cells& grid = cells();
    // The last three cells keep gradient 0.
    do {
        if (grid.contains(gradient_cursor_)) {
            grid[gradient_cursor_].gradient =
                static_cast<std::uint8_t>(std::int64_t{current_gradient_} + 100);
        }
        ++gradient_cursor_;
    } while (gradient_cursor_ < grid.upper_bound() - 2);

    if (run_.with_plan != 0 && run_.plan.exists()) {
        // The last two plan rows are left empty; a straight run fills the plan up to the row
        // before them unless curves have already passed it.
        const std::int64_t last_computed = run_.plan.last_row() - 2;
        if (plan_cursor_ <= last_computed) {
            run_.plan.extend_straight(last_computed);
            plan_cursor_ = last_computed + 1;
        }
    }
}

}  // namespace railscen
