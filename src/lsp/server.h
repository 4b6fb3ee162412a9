#pragma once

#include <condition_variable>
#include <istream>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "lsp/diagnostics.h"
#include "lsp/documents.h"
#include "lsp/rolling_stock.h"
#include "lsp/transport.h"

namespace railscen::lsp {

// What wakes the server: a message read on the reader's thread, or a rolling-stock file read
// on a worker. Shared with the reader, which may outlive a server whose output failed.
struct Inbox {
    std::mutex mutex;
    std::condition_variable changed;
    bool want_frame = false;  // the server asks the reader for the next message
    std::optional<Frame> frame;
    bool stock_ready = false;
    bool stop = false;
};

// The language server: reads framed JSON-RPC messages, answers requests, and publishes the
// diagnostics of a pair after every open, change and save.
class LspServer {
  public:
    LspServer(std::istream& in, std::ostream& out)
        : in_(in), out_(out), inbox_(std::make_shared<Inbox>()), stock_([inbox = inbox_] {
              {
                  const std::lock_guard lock(inbox->mutex);
                  inbox->stock_ready = true;
              }
              inbox->changed.notify_all();
          }) {}

    // Serves until exit or the end of the input; returns the process's exit code (0 after a
    // shutdown request, 1 otherwise).
    int serve();

    // Handles one message already parsed; public for tests that drive the server directly.
    void handle(const nlohmann::json& message);

  private:
    void reply(const nlohmann::json& id, nlohmann::json result);
    void notify(const std::string& method, nlohmann::json params);
    nlohmann::json answer(const std::string& method, const nlohmann::json& params);
    void on_notification(const std::string& method, const nlohmann::json& params);
    void publish(const std::string& uri);
    void publish_stock_file(const OpenDocument& document);
    void publish_stock_users();
    void publish_train_texts_beside(const std::filesystem::path& stock_file);
    void handle_frame(Frame frame);
    void publish_side(const CompiledPair& compiled, SourceFile file,
                      std::vector<ShownDiagnostic> shown);
    const CompiledPair& compiled(const OpenDocument& document);

    std::istream& in_;
    std::ostream& out_;
    std::shared_ptr<Inbox> inbox_;
    Documents documents_;
    StockReadings stock_;               // after the inbox, which its workers wake
    std::optional<CompiledPair> last_;  // hovers after a change reuse its compile
    bool initialized_ = false;
    // The client shows a diagnostic's notes at their places; when it does not, each note is
    // published as a diagnostic of its own.
    bool related_information_ = false;
    bool shut_down_ = false;
    bool exit_ = false;
};

}  // namespace railscen::lsp
