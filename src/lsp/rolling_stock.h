#pragma once

// Rolling-stock files in the editor: the one beside a train description gives the [timetable]
// warnings on the legs its train cannot keep, and an open one gets its own diagnostics. Each
// file is read once per change, on a worker: no answer waits on a large or hostile file.

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "lsp/diagnostics.h"
#include "lsp/documents.h"
#include "model/diagnostic.h"
#include "timing/train_run.h"

namespace railscen::lsp {

// The rolling-stock file beside a train description: the one file named *.yaml or *.yml in
// the folder that holds it. None when there is none or more than one (which would be a guess).
std::optional<std::filesystem::path> rolling_stock_beside(const std::filesystem::path& train_text);

// How long an answer waits for a reading begun for it (the example's takes some 10 ms); a file
// that takes longer is answered without, and its users are published again when it is read.
inline constexpr std::chrono::milliseconds kStockWait{50};

// The readings of the rolling-stock files, one per file and content.
class StockReadings {
  public:
    // ready is called on the worker when a reading begun comes in.
    explicit StockReadings(std::function<void()> ready) : ready_(std::move(ready)) {}
    StockReadings(const StockReadings&) = delete;
    StockReadings& operator=(const StockReadings&) = delete;
    ~StockReadings();  // waits for the workers

    // The reading of the file as it stands: the editor's buffer when it holds the file open,
    // the file on disk otherwise. nullptr while it is being read.
    std::shared_ptr<const analysis::StockReading> reading(const std::filesystem::path& path,
                                                          const std::string* buffer);

    // The files whose readings came in since the last call, of content no caller was given
    // yet: their users are to be published again.
    std::vector<std::filesystem::path> take_ready();

    // Waits until no reading is under way (for tests).
    void settle();

  private:
    struct Entry {
        std::string stamp;  // the content the reading is of
        std::shared_ptr<const analysis::StockReading> done;
        std::string pending_stamp;
        std::shared_future<analysis::StockReading> pending;  // the one reading under way
    };
    bool take_if_ready(Entry& entry, std::chrono::milliseconds wait);

    std::function<void()> ready_;
    std::map<std::filesystem::path, Entry> entries_;
    std::mutex ready_mutex_;
    // The file and content of each reading that came in, as its worker ends.
    std::vector<std::pair<std::filesystem::path, std::string>> came_in_;
};

// The [timetable] warnings on the timed legs the first train of the rolling-stock file beside
// the pair's train description cannot keep; none without such a file, without a train text on
// disk, while the file is being read, or in a build without the train's dynamics. A file that
// cannot be used gives one warning on the train text's first line, saying why.
std::vector<Diagnostic> rolling_stock_warnings(const CompiledPair& compiled,
                                               const Documents& documents, StockReadings& readings);

// What the editor shows on a rolling-stock file: where it breaks the format, on its line.
std::vector<ShownDiagnostic> stock_diagnostics(const analysis::StockReading& reading,
                                               std::string_view text);

// The open text a rolling-stock file is held in, if the editor holds it open.
const std::string* stock_buffer(const Documents& documents, const std::filesystem::path& path);

}  // namespace railscen::lsp
