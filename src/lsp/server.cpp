/*
 * Runs a Language Server Protocol server over framed JSON-RPC messages for description texts and
 * rolling-stock files. serve() gets frames from a reader thread through a shared inbox, one frame
 * per request. It also wakes when the inbox's stock_ready flag is set, to publish the users of
 * rolling-stock readings that came in. Each frame passes through handle_frame and handle, which
 * send requests to answer and notifications to on_notification. Changes to documents lead to
 * publish, which compiles a line text and a train text as a pair and sends the diagnostics for
 * each side. The last compiled pair is reused while its texts stay the same.
 */
#include "lsp/server.h"

#include <thread>
#include "compile/one_text.h"
#include "description_text/field_reader.h"

#include "lsp/diagnostics.h"
#include "lsp/hover.h"
#include "lsp/outline.h"
#include "lsp/positions.h"
#include "lsp/stock_keys.h"
#include "lsp/transport.h"

namespace railscen::lsp {
namespace {

// A request whose parameters do not fit what the method needs.
class BadParams : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Thrown by answer for a method it does not know; handle turns it into a MethodNotFound error, for
// requests only.
class MethodNotFound : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A value that is not an object is reported the same way as a missing member.
const nlohmann::json& member(const nlohmann::json& object, const char* name) {
    if (!object.is_object() || !object.contains(name)) {
        throw BadParams(std::string("missing \"") + name + "\"");
    }
    return object.at(name);
}

// A member of any other JSON type, numbers included, is refused rather than converted.
std::string string_member(const nlohmann::json& object, const char* name) {
    const nlohmann::json& value = member(object, name);
    if (!value.is_string()) throw BadParams(std::string("\"") + name + "\" is not a string");
    return value.get<std::string>();
}

// A position as the protocol gives it: 0-based line and UTF-16 column, both within 0..2^31-1.
struct Position {
    std::int64_t line = 0;
    std::int64_t character = 0;
};

// Only a whole number from 0 to 2^31-1 passes. The other cases are told apart in order: an integer
// that is not unsigned, such as -1, is negative; a float such as 1.5, or a string, is not an
// integer; what is left is an unsigned number above the bound, such as 3000000000.
std::int64_t position_field(const nlohmann::json& at, const char* name) {
    const nlohmann::json& value = member(at, name);
    if (value.is_number_unsigned() && value.get<std::uint64_t>() <= INT32_MAX) {
        return value.get<std::int64_t>();
    }
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        throw BadParams(std::string("\"") + name + "\" is negative");
    }
    if (!value.is_number_integer())
        throw BadParams(std::string("\"") + name + "\" is not an integer");
    throw BadParams(std::string("\"") + name + "\" is out of range");
}

// Both fields must be present and in range; neither is checked against any text here.
Position position_member(const nlohmann::json& object, const char* name) {
    const nlohmann::json& at = member(object, name);
    return {position_field(at, "line"), position_field(at, "character")};
}

std::string document_uri(const nlohmann::json& params) {
    return string_member(member(params, "textDocument"), "uri");
}

// The features' plain data in the protocol's terms: the one place they are converted.
nlohmann::json protocol_range(const TextRange& r) {
    return {{"start", {{"line", r.start_line}, {"character", r.start_character}}},
            {"end", {{"line", r.end_line}, {"character", r.end_character}}}};
}

// Severity is the Level's numeric value, a code of 0 is left out, and relatedInformation appears
// only when there are related places.
nlohmann::json protocol_diagnostic(const ShownDiagnostic& d) {
    nlohmann::json out = {{"range", protocol_range(d.range)},
                          {"severity", static_cast<int>(d.level)},
                          {"source", "railscen"},
                          {"message", d.message}};
    if (d.code != 0) out["code"] = d.code;
    if (!d.related.empty()) {
        nlohmann::json related = nlohmann::json::array();
        for (const RelatedPlace& r : d.related) {
            related.push_back({{"location", {{"uri", r.uri}, {"range", protocol_range(r.range)}}},
                               {"message", r.note}});
        }
        out["relatedInformation"] = std::move(related);
    }
    return out;
}

// Children are converted recursively; a symbol with none still gets an empty children array.
nlohmann::json protocol_symbol(const OutlineSymbol& s) {
    nlohmann::json children = nlohmann::json::array();
    for (const OutlineSymbol& c : s.children) children.push_back(protocol_symbol(c));
    return {{"name", s.name},
            {"detail", s.detail},
            {"kind", static_cast<int>(s.kind)},
            {"range", protocol_range(s.range)},
            {"selectionRange", protocol_range(s.selection)},
            {"children", std::move(children)}};
}

// The protocol's completion item kind for a keyword.
constexpr int kCompletionKeyword = 14;

nlohmann::json protocol_completion(const std::vector<KeywordEntry>& keywords) {
    nlohmann::json items = nlohmann::json::array();
    for (const KeywordEntry& k : keywords) {
        items.push_back({{"label", k.label},
                         {"kind", kCompletionKeyword},
                         {"detail", k.detail},
                         {"documentation", {{"kind", "plaintext"}, {"value", k.documentation}}},
                         {"insertText", k.insert}});
    }
    // isIncomplete false lets the client filter the list itself as the user types instead of
    // asking again.
    return {{"isIncomplete", false}, {"items", std::move(items)}};
}

// Change sync kind 2 is incremental, which is why didChange applies ranges. Saves carry no text,
// since the open buffer is already held. With no trigger characters, completion is given only when
// the client asks for it.
nlohmann::json capabilities() {
    return {
        {"positionEncoding", "utf-16"},
        {"textDocumentSync",
         {{"openClose", true}, {"change", 2}, {"save", {{"includeText", false}}}}},
        {"hoverProvider", true},
        {"documentSymbolProvider", true},
        {"completionProvider", {{"triggerCharacters", nlohmann::json::array()}}},
    };
}

}  // namespace

int LspServer::serve() {
    // Messages are read on a thread of their own, one each time the server asks, so that a
    // rolling-stock file read on a worker can have its users published while the editor is
    // silent. The reader asks for nothing more once the input ends.
    std::thread reader([inbox = inbox_, &in = in_] {
        // The reader reads only when the main loop has asked, so at most one frame waits in the
        // inbox at a time.
        while (true) {
            {
                std::unique_lock lock(inbox->mutex);
                inbox->changed.wait(lock, [&] { return inbox->want_frame || inbox->stop; });
                if (inbox->stop) return;
                inbox->want_frame = false;
            }
            // The read happens outside the lock, so the main loop can still wake for stock
            // readings while the reader waits on input.
            Frame frame = read_frame(in);
            const bool last =
                frame.status == Frame::Status::kEnd || frame.status == Frame::Status::kTruncated;
            {
                const std::lock_guard lock(inbox->mutex);
                inbox->frame = std::move(frame);
            }
            inbox->changed.notify_all();
            // After the end of input or a truncated frame there is nothing more to read.
            if (last) return;
        }
    });
    // Whether a frame has been asked for and not yet delivered; at the end it decides whether the
    // reader is joined or detached.
    bool asked = false;
    std::optional<int> status;
    // The loop stops on the exit notification, when the output stream fails, or when the input
    // ends.
    while (!exit_ && out_ && !status) {
        std::optional<Frame> frame;
        bool stock_ready = false;
        {
            std::unique_lock lock(inbox_->mutex);
            if (!asked) {
                inbox_->want_frame = true;
                asked = true;
                inbox_->changed.notify_all();
            }
            // The wait ends on a delivered frame or on the stock_ready flag, and both may be set
            // at once.
            inbox_->changed.wait(lock, [&] { return inbox_->frame || inbox_->stock_ready; });
            // Swapping takes the flag and clears it in one step under the lock.
            std::swap(stock_ready, inbox_->stock_ready);
            if (inbox_->frame) {
                frame = std::move(inbox_->frame);
                inbox_->frame.reset();
                asked = false;
            }
        }
        // Stock readings are published before the frame is handled, outside the lock.
        if (stock_ready) publish_stock_users();
        if (!frame) continue;
        if (frame->status == Frame::Status::kEnd || frame->status == Frame::Status::kTruncated) {
            // Exit code 0 only when shutdown came before the input ended; 1 otherwise.
            status = shut_down_ ? 0 : 1;  // the client is gone
            break;
        }
        handle_frame(std::move(*frame));
    }
    {
        const std::lock_guard lock(inbox_->mutex);
        // stop lets a reader that is waiting for a request return.
        inbox_->stop = true;
    }
    inbox_->changed.notify_all();
    // A reader still inside a read (the output failed first) is left to the process's end.
    if (asked) {
        reader.detach();
    } else {
        reader.join();
    }
    // When the loop is left by exit or by a failed output, the code again depends on whether
    // shutdown was received.
    return status.value_or(shut_down_ ? 0 : 1);
}

// Frames with a bad header or a body that is too large are answered with a null id, since no body
// was read to take an id from.
void LspServer::handle_frame(Frame frame) {
    switch (frame.status) {
        case Frame::Status::kBadHeader:
            write_frame(out_, error_response(nullptr, kParseError,
                                             "message header without a Content-Length"));
            return;
        case Frame::Status::kTooLarge:
            write_frame(out_,
                        error_response(nullptr, kRequestFailed, "message too large; skipped"));
            return;
        default:
            break;
    }
    const ParsedMessage parsed = parse_message(frame.body);
    if (parsed.error != 0) {
        // Bodies that do not parse are answered with the parser's own error code and message.
        write_frame(out_, error_response(nullptr, parsed.error, parsed.problem));
        return;
    }
    handle(parsed.value);
}

void LspServer::handle(const nlohmann::json& message) {
    if (message.is_array()) {
        // The protocol sends no batches: one refusal for the whole of it.
        write_frame(out_, error_response(nullptr, kInvalidRequest, "batches are not supported"));
        return;
    }
    if (!message.is_object() || !message.contains("method") || !message["method"].is_string()) {
        // A response from the client (we send no requests) or no message at all.
        if (message.is_object() && message.contains("id") &&
            (message.contains("result") || message.contains("error"))) {
            return;
        }
        // The id is echoed only when it is a number or a string; anything else is answered with a
        // null id.
        const nlohmann::json* id =
            message.is_object() && message.contains("id") ? &message["id"] : nullptr;
        write_frame(out_, error_response(id != nullptr && (id->is_number() || id->is_string())
                                             ? *id
                                             : nlohmann::json(),
                                         kInvalidRequest, "not a JSON-RPC request"));
        return;
    }
    const std::string method = message["method"].get<std::string>();
    const nlohmann::json no_params = nlohmann::json::object();
    // Missing params count as an empty object, so a method that needs a member reports that member
    // as missing.
    const nlohmann::json& params = message.contains("params") ? message["params"] : no_params;
    // A message with an id is a request and gets a response. One without an id is a notification
    // and gets none, not even for an error.
    const bool is_request = message.contains("id");
    const nlohmann::json id = is_request ? message["id"] : nlohmann::json();
    if (is_request && !(id.is_number_integer() || id.is_string())) {
        write_frame(out_,
                    error_response(nullptr, kInvalidRequest, "id must be a number or a string"));
        return;
    }
    try {
        if (!is_request) {
            on_notification(method, params);
            return;
        }
        // Every request but initialize is refused until initialize has been answered. After
        // shutdown every request is refused, a second shutdown included.
        if (!initialized_ && method != "initialize") {
            write_frame(out_, error_response(id, kServerNotInitialized, "not initialized"));
            return;
        }
        if (shut_down_) {
            write_frame(out_, error_response(id, kInvalidRequest, "shut down"));
            return;
        }
        reply(id, answer(method, params));
    } catch (const BadParams& e) {
        if (is_request) write_frame(out_, error_response(id, kInvalidParams, e.what()));
    } catch (const MethodNotFound&) {
        if (is_request)
            write_frame(out_, error_response(id, kMethodNotFound, "unknown method " + method));
    } catch (const std::exception& e) {
        if (is_request) write_frame(out_, error_response(id, kInternalError, e.what()));
    }
}

nlohmann::json LspServer::answer(const std::string& method, const nlohmann::json& params) {
    if (method == "initialize") {
        initialized_ = true;
        // Walks capabilities.textDocument.publishDiagnostics; at becomes null at the first step
        // that is missing or not an object.
        const nlohmann::json* at = &params;
        for (const char* name : {"capabilities", "textDocument", "publishDiagnostics"}) {
            at = at->is_object() && at->contains(name) ? &(*at)[name] : nullptr;
            if (at == nullptr) break;
        }
        // Related places are sent as such only when the client says relatedInformation is exactly
        // true. Otherwise publish copies each note into a diagnostic of its own.
        related_information_ = at != nullptr && at->is_object() &&
                               at->contains("relatedInformation") &&
                               (*at)["relatedInformation"] == true;
        return {{"capabilities", capabilities()}, {"serverInfo", {{"name", "railscen"}}}};
    }
    if (method == "shutdown") {
        // Only marks the server as shut down; the loop ends on the exit notification.
        shut_down_ = true;
        return nullptr;
    }
    if (method == "textDocument/hover") {
        const OpenDocument* d = documents_.find(document_uri(params));
        // The position is read before the document is checked, so a malformed position is refused
        // even for an unknown document, which otherwise just gets no hover.
        const Position at = position_member(params, "position");
        if (d == nullptr) return nullptr;
        if (!(d->utf8 ? utf8_text_offset : text_offset)(d->bytes, at.line, at.character)) {
            throw BadParams("position " + std::to_string(at.line) + ":" +
                            std::to_string(at.character) + " lies outside the text (" +
                            std::to_string(line_count(d->bytes)) + " lines)");
        }
        const std::int64_t line = at.line;
        std::optional<std::string> text;
        // A UTF-8 document gets a hover only when it names the rolling-stock schema. A description
        // text is compiled with its partner and looked up by its 1-based line.
        if (d->utf8) {
            if (names_stock_schema(d->bytes))
                text = stock_key_hover(d->bytes, static_cast<int>(line));
        } else {
            const CompiledPair& pair = compiled(*d);
            text =
                hover_text(pair.compiled, text_kind(d->path, d->bytes), static_cast<int>(line) + 1);
        }
        if (!text) return nullptr;
        // The hover range covers the whole line, with its width counted in UTF-16 units from the
        // line's bytes in the document's own encoding.
        const std::string_view row = FieldReader(d->bytes).line_text(static_cast<int>(line) + 1);
        const int width = d->utf8 ? utf8_utf16_length(row) : utf16_column(row, row.size());
        return {{"contents", {{"kind", "plaintext"}, {"value", *text}}},
                {"range",
                 {{"start", {{"line", line}, {"character", 0}}},
                  {"end", {{"line", line}, {"character", width}}}}}};
    }
    if (method == "textDocument/documentSymbol") {
        const OpenDocument* d = documents_.find(document_uri(params));
        // Unknown documents and UTF-8 files have no outline.
        if (d == nullptr || d->utf8) return nlohmann::json::array();
        nlohmann::json symbols = nlohmann::json::array();
        for (const OutlineSymbol& symbol :
             document_outline(d->bytes, text_kind(d->path, d->bytes))) {
            symbols.push_back(protocol_symbol(symbol));
        }
        return symbols;
    }
    if (method == "textDocument/completion") {
        const std::string uri = document_uri(params);
        const OpenDocument* d = documents_.find(uri);
        // A UTF-8 document gets stock key completions only when it names the schema, and only then
        // is the position read.
        if (d != nullptr && d->utf8) {
            const std::vector<KeywordEntry> keys =
                names_stock_schema(d->bytes)
                    ? stock_key_completions(
                          d->bytes, static_cast<int>(position_member(params, "position").line))
                    : std::vector<KeywordEntry>();
            return protocol_completion(keys);
        }
        // For a document not held open, the kind is judged from the path in its URI with no
        // content; a URI that gives no path is judged with an empty path.
        const SourceFile file = d != nullptr ? text_kind(d->path, d->bytes)
                                             : text_kind(path_from_uri(uri).value_or(""), "");
        return protocol_completion(format_keywords(file));
    }
    throw MethodNotFound(method);
}

void LspServer::on_notification(const std::string& method, const nlohmann::json& params) {
    // exit is heeded in every state, before initialize or after shutdown.
    if (method == "exit") {
        exit_ = true;
        return;
    }
    // After shutdown nothing but exit is heeded.
    if (method == "initialized" || !initialized_ || shut_down_) return;
    if (method == "textDocument/didOpen") {
        const nlohmann::json& doc = member(params, "textDocument");
        const std::string uri = string_member(doc, "uri");
        // A missing or non-integer version is taken as 0.
        documents_.open(uri, string_member(doc, "text"),
                        doc.contains("version") && doc["version"].is_number_integer()
                            ? doc["version"].get<std::int64_t>()
                            : 0);
        publish(uri);
    } else if (method == "textDocument/didChange") {
        const nlohmann::json& doc = member(params, "textDocument");
        const std::string uri = string_member(doc, "uri");
        const nlohmann::json& changes = member(params, "contentChanges");
        // A change list that is not an array, or is empty, is ignored: no edit, no new version and
        // no publish.
        if (!changes.is_array() || changes.empty()) return;
        // Incremental sync: the changes in order, each a range and its new text, or a whole text.
        for (const nlohmann::json& change : changes) {
            const std::string text = string_member(change, "text");
            if (!change.contains("range")) {
                // A change without a range replaces the whole text; the real version is set once
                // all the changes are applied.
                documents_.change(uri, text, 0);
                continue;
            }
            const nlohmann::json& range = member(change, "range");
            const Position from = position_member(range, "start");
            const Position to = position_member(range, "end");
            // Changes are applied in order, so each range refers to the text as the previous
            // change left it.
            if (!documents_.edit(uri, {from.line, from.character, to.line, to.character}, text)) {
                // A range outside the text: the client and the server no longer agree on it.
                notify("window/showMessage",
                       {{"type", 1},
                        {"message", "railscen: a change to " + uri +
                                        " lies outside the text; reopen the file"}});
                // Changes before the failing one stay applied, but the version is not updated and
                // nothing is published. Message type 1 is shown as an error.
                return;
            }
        }
        documents_.set_version(uri, doc.contains("version") && doc["version"].is_number_integer()
                                        ? doc["version"].get<std::int64_t>()
                                        : 0);
        publish(uri);
    } else if (method == "textDocument/didSave") {
        // A save carries no text, so the diagnostics are made again from the buffers already held.
        publish(document_uri(params));
    } else if (method == "textDocument/didClose") {
        const std::string uri = document_uri(params);
        // An open partner compiled with the closed buffer: it now gets the file on disk.
        std::string partner;
        std::optional<std::filesystem::path> stock_file;
        // The partner and the stock file are found before the close, while the document is still
        // held.
        if (const OpenDocument* d = documents_.find(uri); d != nullptr && d->utf8) {
            stock_file = d->path;
        } else if (d != nullptr) {
            const Pair pair = documents_.pair_for(*d);
            partner = pair.line.uri == uri ? pair.train.uri : pair.line.uri;
        }
        documents_.close(uri);
        // An empty list clears the closed document's diagnostics in the editor.
        notify("textDocument/publishDiagnostics",
               {{"uri", uri}, {"diagnostics", nlohmann::json::array()}});
        if (!partner.empty()) publish(partner);
        // The train descriptions beside a closed rolling-stock file now run the file on disk.
        if (stock_file) publish_train_texts_beside(*stock_file);
    }
}

void LspServer::publish(const std::string& uri) {
    const OpenDocument* d = documents_.find(uri);
    if (d == nullptr) return;
    // A UTF-8 document is handled as a rolling-stock file.
    if (d->utf8) {
        publish_stock_file(*d);
        return;
    }
    const CompiledPair& pair = compiled(*d);
    // The rolling-stock warnings are made once and passed to the diagnostics of both sides.
    const std::vector<Diagnostic> stock = rolling_stock_warnings(pair, documents_, stock_);
    std::vector<ShownDiagnostic> line = text_diagnostics(pair, SourceFile::kLine, stock);
    std::vector<ShownDiagnostic> train = text_diagnostics(pair, SourceFile::kTrain, stock);
    // A client that cannot show related places gets each note as a diagnostic of its own, in
    // whichever text its URI names.
    if (!related_information_) {
        // A note may lie in either text, whichever the finding is shown on.
        std::vector<ShownDiagnostic> both = line;
        both.insert(both.end(), train.begin(), train.end());
        for (auto& [file, shown] :
             {std::pair{SourceFile::kLine, &line}, std::pair{SourceFile::kTrain, &train}}) {
            const std::vector<ShownDiagnostic> notes = notes_in(both, pair.pair.side(file).uri);
            shown->insert(shown->end(), notes.begin(), notes.end());
        }
    }
    publish_side(pair, SourceFile::kLine, std::move(line));
    publish_side(pair, SourceFile::kTrain, std::move(train));
}

void LspServer::publish_side(const CompiledPair& compiled, SourceFile file,
                             std::vector<ShownDiagnostic> shown) {
    const PairSide& side = compiled.pair.side(file);
    if (side.stand_in || side.uri.empty()) return;
    // A problem finding the partner text is shown as a warning at the text's start on every
    // publish.
    if (!compiled.pair.partner_problem.empty()) {
        shown.push_back({{},
                         Level::kWarning,
                         0,
                         compiled.pair.partner_problem + "; compiled without a partner text",
                         {}});
    }
    const OpenDocument* open = documents_.find(side.uri);
    // A warning gives the count of characters read as "?" in this text.
    if (open != nullptr && open->lost_characters() > 0) {
        shown.push_back({{},
                         Level::kWarning,
                         0,
                         std::to_string(open->lost_characters()) +
                             " characters that Windows-1252 cannot hold are read as \"?\"",
                         {}});
    }
    nlohmann::json list = nlohmann::json::array();
    for (const ShownDiagnostic& d : shown) list.push_back(protocol_diagnostic(d));
    nlohmann::json params = {{"uri", side.uri}, {"diagnostics", std::move(list)}};
    // The version is sent only for an open document, to tie the diagnostics to the text they were
    // made from.
    if (open != nullptr) params["version"] = open->version;
    notify("textDocument/publishDiagnostics", std::move(params));
}

// A rolling-stock file's own diagnostics, once it is read (a file that is not one gets none),
// and the train descriptions beside it, whose warnings come from it.
void LspServer::publish_stock_file(const OpenDocument& document) {
    if (names_stock_schema(document.bytes) && analysis::has_train_dynamics()) {
        // While the file is still being read, nothing is published for it; publish_stock_users
        // does that when its reading comes in.
        if (const auto reading = stock_.reading(document.path, &document.bytes)) {
            nlohmann::json list = nlohmann::json::array();
            for (const ShownDiagnostic& d : stock_diagnostics(*reading, document.bytes)) {
                list.push_back(protocol_diagnostic(d));
            }
            notify("textDocument/publishDiagnostics", {{"uri", document.uri},
                                                       {"diagnostics", std::move(list)},
                                                       {"version", document.version}});
        }
    }
    // The train texts beside the file are published in every case, even when the file does not
    // name the schema.
    publish_train_texts_beside(document.path);
}

void LspServer::publish_train_texts_beside(const std::filesystem::path& stock_file) {
    for (const std::string& uri : documents_.uris()) {
        const OpenDocument* d = documents_.find(uri);
        // Each open description text's folder is searched again, and the text is published when
        // its one rolling-stock file is this one.
        if (d != nullptr && !d->utf8 && rolling_stock_beside(d->path) == stock_file) publish(uri);
    }
}

void LspServer::publish_stock_users() {
    // Only readings no caller has taken are returned, so each is published once.
    for (const std::filesystem::path& path : stock_.take_ready()) {
        const std::string uri = uri_from_path(path);
        // An open rolling-stock file publishes its own diagnostics and its users; a file held only
        // on disk publishes just the train texts beside it.
        if (const OpenDocument* open = documents_.find(uri); open != nullptr && open->utf8) {
            publish_stock_file(*open);  // and its users
            continue;
        }
        publish_train_texts_beside(path);
    }
}

const CompiledPair& LspServer::compiled(const OpenDocument& document) {
    Pair pair = documents_.pair_for(document);
    // The pair is reused only when both texts' bytes, URIs and names all match the last one.
    const bool same =
        last_ && last_->pair.line.bytes == pair.line.bytes &&
        last_->pair.train.bytes == pair.train.bytes && last_->pair.line.uri == pair.line.uri &&
        last_->pair.train.uri == pair.train.uri && last_->pair.line_name == pair.line_name &&
        last_->pair.train_name == pair.train_name;
    // The returned reference lives in last_ and is replaced by the next call that compiles a
    // different pair.
    if (!same) last_ = compile_pair(std::move(pair));
    return *last_;
}

void LspServer::reply(const nlohmann::json& id, nlohmann::json result) {
    // Every response and notification is written as one JSON-RPC 2.0 frame on the output.
    write_frame(out_, {{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}});
}

void LspServer::notify(const std::string& method, nlohmann::json params) {
    write_frame(out_, {{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}});
}

}  // namespace railscen::lsp
