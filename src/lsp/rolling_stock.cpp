/*
 * Finds the rolling-stock file beside a train description, reads it on a worker thread, and turns
 * the reading into warnings for the train text and diagnostics for the file itself. StockReadings
 * keeps one entry per file path: the last finished reading with the stamp of the content it was
 * made from, and at most one reading under way. reading() starts a worker when the stamp has
 * changed. The worker adds its path and stamp to came_in_ under ready_mutex_ and calls the ready
 * callback, and take_ready() later collects the readings no caller has taken. Workers never touch
 * entries_ themselves.
 */
#include "lsp/rolling_stock.h"

#include <system_error>

#include "lsp/positions.h"
#include "model/file_io.h"
#include "model/rolling_stock_keys.h"
#include "model/utf8_path.h"
#include "warnings/warnings.h"

namespace railscen::lsp {
namespace {

// What a file holds now, to tell whether a reading is of it: an open buffer by its content,
// a file on disk by its size and time of change.
std::string stamp_of(const std::filesystem::path& path, const std::string* buffer) {
    // An open buffer is stamped by its size and hash, and a file on disk by its size and time of
    // change, so the file is not read just to tell whether it changed.
    if (buffer != nullptr) {
        return "open " + std::to_string(buffer->size()) + " " +
               std::to_string(std::hash<std::string>{}(*buffer));
    }
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // A file that cannot be examined still gets a stamp, so its reading, which reports the
    // failure, is reused while the error message stays the same.
    if (ec) return "unreadable " + ec.message();
    const auto changed = std::filesystem::last_write_time(path, ec);
    if (ec) return "unreadable " + ec.message();
    return "disk " + std::to_string(size) + " " +
           std::to_string(changed.time_since_epoch().count());
}

// A reading as the worker makes it: the text within the reader's bounds, then its trains.
analysis::StockReading read_stock(const std::filesystem::path& path,
                                  std::optional<std::string> buffer) {
    const std::string name = utf8_name(path);
    std::string text;
    if (buffer) {
        // An over-large buffer is refused before any parsing, with the same bound that is passed
        // to read_input_file for a file on disk.
        if (buffer->size() > kMaxRollingStockBytes) {
            return {nullptr, 0,
                    "more than " + std::to_string(kMaxRollingStockBytes) +
                        " bytes: the most a rolling-stock file may hold"};
        }
        text = std::move(*buffer);
    } else {
        try {
            text = read_input_file(path, kMaxRollingStockBytes);
        } catch (const FileError& e) {
            // A file that cannot be read gives a reading with no train and the error as its
            // problem, so no exception leaves the worker.
            return {nullptr, 0, e.what()};
        }
    }
    return analysis::read_stock_text(text, {name, ""});
}

}  // namespace

std::optional<std::filesystem::path> rolling_stock_beside(const std::filesystem::path& train_text) {
    std::error_code ec;
    // A bare file name has no parent path, so the current folder is searched.
    const std::filesystem::path folder =
        train_text.has_parent_path() ? train_text.parent_path() : std::filesystem::path(".");
    std::optional<std::filesystem::path> found;
    // An error opening or advancing the folder ends the search with what was found so far.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (!is_utf8_file(it->path()) || !it->is_regular_file(ec)) continue;
        // A second candidate makes the answer nullopt: with two or more files there is no telling
        // which one is meant.
        if (found) return std::nullopt;
        found = it->path();
    }
    return found;
}

StockReadings::~StockReadings() {
    // Each worker captures this object, so it must not be destroyed before they end.
    settle();
}

bool StockReadings::take_if_ready(Entry& entry, std::chrono::milliseconds wait) {
    // With no reading under way, or one not done within wait, nothing changes. A finished reading
    // becomes the entry's done reading, and its stamp becomes the entry's stamp.
    if (!entry.pending.valid() || entry.pending.wait_for(wait) != std::future_status::ready) {
        return false;
    }
    entry.done = std::make_shared<const analysis::StockReading>(entry.pending.get());
    entry.stamp = std::move(entry.pending_stamp);
    entry.pending = {};
    return true;
}

std::shared_ptr<const analysis::StockReading> StockReadings::reading(
    const std::filesystem::path& path, const std::string* buffer) {
    // operator[] makes an empty entry the first time a path is asked for.
    Entry& entry = entries_[path];
    const std::string stamp = stamp_of(path, buffer);
    // A reading that finished since the last call is taken first, so its stamp can match without
    // any wait.
    take_if_ready(entry, std::chrono::milliseconds(0));
    if (entry.done && entry.stamp == stamp) return entry.done;
    // One reading of a file at a time: content that comes while one is under way is read when
    // it ends (its users are published again then, and ask for it).
    if (entry.pending.valid()) return nullptr;
    // The worker gets its own copy of the buffer, because the editor's text may change or close
    // while the worker reads.
    std::optional<std::string> copy;
    if (buffer != nullptr) copy = *buffer;
    entry.pending_stamp = stamp;
    // The worker records its path and stamp and calls ready_ before it returns its result, so the
    // future may not yet be ready when the callback runs; take_ready waits for that.
    entry.pending = std::async(std::launch::async, [this, path, stamp, copy = std::move(copy)] {
                        analysis::StockReading r = read_stock(path, copy);
                        {
                            const std::lock_guard lock(ready_mutex_);
                            came_in_.emplace_back(path, stamp);
                        }
                        ready_();
                        return r;
                    }).share();
    // Only a reading begun for this answer is waited for.
    if (take_if_ready(entry, kStockWait)) return entry.done;
    return nullptr;
}

std::vector<std::filesystem::path> StockReadings::take_ready() {
    std::vector<std::pair<std::filesystem::path, std::string>> came_in;
    {
        const std::lock_guard lock(ready_mutex_);
        // Swapping under the lock leaves came_in_ empty for workers still running.
        came_in.swap(came_in_);
    }
    std::vector<std::filesystem::path> out;
    for (const auto& [path, stamp] : came_in) {
        Entry& entry = entries_[path];
        // One already given to a caller is known there.
        if (entry.pending.valid() && entry.pending_stamp == stamp) {
            entry.pending.wait();  // its worker is returning it
            take_if_ready(entry, std::chrono::milliseconds(0));
            out.push_back(path);
        }
    }
    return out;
}

void StockReadings::settle() {
    // Results are left in pending; a later reading() or take_ready() still collects them.
    for (const auto& [path, entry] : entries_) {
        if (entry.pending.valid()) entry.pending.wait();
    }
}

const std::string* stock_buffer(const Documents& documents, const std::filesystem::path& path) {
    const OpenDocument* open = documents.find(uri_from_path(path));
    // The pointer points into the open document and holds only while Documents keeps that document
    // unchanged.
    return open != nullptr ? &open->bytes : nullptr;
}

std::vector<Diagnostic> rolling_stock_warnings(const CompiledPair& c, const Documents& documents,
                                               StockReadings& readings) {
    const PairSide& train = c.pair.train;
    if (!analysis::has_train_dynamics() || train.stand_in || train.path.empty()) return {};
    if (c.run().error_code != 0 || c.compiled.fatal) return {};
    const std::optional<std::filesystem::path> stock = rolling_stock_beside(train.path);
    if (!stock) return {};
    const std::shared_ptr<const analysis::StockReading> reading =
        readings.reading(*stock, stock_buffer(documents, *stock));
    if (!reading) return {};
    if (!reading->train) {
        const std::string at =
            reading->problem_line > 0 ? ":" + std::to_string(reading->problem_line) + ": " : ": ";
        return {analysis::warning("rolling-stock", {SourceFile::kTrain, 1, 1},
                                  "rolling stock beside the texts cannot be used: " +
                                      utf8_name(*stock) + at + reading->problem)};
    }
    try {
        const analysis::LimitRule rule{};
        // The timed legs and the train's run are both built with the same default LimitRule.
        return analysis::train_run_warnings(analysis::timed_legs(c.run(), rule),
                                            analysis::train_run(c.run(), *reading, rule));
    } catch (const std::exception& e) {
        // Whatever the train makes of the route, the server answers with a warning.
        return {analysis::warning(
            "rolling-stock", {SourceFile::kTrain, 1, 1},
            "rolling stock beside the texts cannot be used: " + std::string(e.what()))};
    }
}

std::vector<ShownDiagnostic> stock_diagnostics(const analysis::StockReading& reading,
                                               std::string_view text) {
    // A reading without a problem shows nothing.
    if (reading.problem.empty()) return {};
    TextRange range;
    if (reading.problem_line > 0) {
        const int line = reading.problem_line - 1;
        const std::optional<std::size_t> from = utf8_text_offset(text, line, 0);
        std::size_t end = from ? text.find_first_of("\r\n", *from) : std::string_view::npos;
        // A line past the text's end gives an empty row and so a zero-width range. A problem
        // without a line keeps the default range at the file's start.
        if (end == std::string_view::npos) end = text.size();
        const std::string_view row = from ? text.substr(*from, end - *from) : std::string_view();
        range = {line, 0, line, utf8_utf16_length(row)};
    }
    // The problem is shown as an error with code 0, which protocol_diagnostic leaves out, and with
    // no related places.
    return {{range, Level::kError, 0, reading.problem, {}}};
}

}  // namespace railscen::lsp
