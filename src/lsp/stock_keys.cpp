#include "lsp/stock_keys.h"

#include "lsp/positions.h"

namespace railscen::lsp {
namespace {

// One line of the text, its line end left out.
std::string_view line_of(std::string_view utf8, int line) {
    const std::optional<std::size_t> start = text_offset(utf8, line, 0);
    if (!start) return {};
    std::size_t end = utf8.find_first_of("\r\n", *start);
    if (end == std::string_view::npos) end = utf8.size();
    return utf8.substr(*start, end - *start);
}

// A line's key as YAML writes it in block style: after the indentation and any "- " of a list
// entry, up to the colon. Its indentation counts the "- " as the key's own.
struct WrittenKey {
    std::size_t indent = 0;
    std::string_view key;  // empty on a line without a key
    bool blank = true;     // nothing but blanks or a comment
};

WrittenKey written_key(std::string_view row) {
    WrittenKey out;
    std::size_t at = row.find_first_not_of(' ');
    if (at == std::string_view::npos || row[at] == '#') return out;
    out.blank = false;
    while (at + 1 < row.size() && row[at] == '-' && row[at + 1] == ' ') {
        at = row.find_first_not_of(' ', at + 1);
        if (at == std::string_view::npos) return out;
    }
    out.indent = at;
    const std::size_t colon = row.find(':', at);
    if (colon == std::string_view::npos) return out;
    std::string_view key = row.substr(at, colon - at);
    while (!key.empty() && key.back() == ' ') key.remove_suffix(1);
    if (key.find_first_of(" \"'{}[],#") == std::string_view::npos) out.key = key;
    return out;
}

}  // namespace

bool names_stock_schema(std::string_view utf8) {
    return utf8.find("railtoolkit.org/schema/rolling-stock") != std::string_view::npos;
}

StockPlace stock_place_at(std::string_view utf8, int line) {
    const WrittenKey here = written_key(line_of(utf8, line));
    std::size_t indent = here.blank ? line_of(utf8, line).size() : here.indent;
    if (indent == 0) return StockPlace::kFile;
    // The nearest line above that is less indented and names a list of the file's.
    for (int l = line - 1; l >= 0; --l) {
        const WrittenKey above = written_key(line_of(utf8, l));
        if (above.blank || above.indent >= indent) continue;
        if (above.key == "trains") return StockPlace::kTrain;
        if (above.key == "vehicles") return StockPlace::kVehicle;
        if (above.indent == 0) return StockPlace::kFile;
        indent = above.indent;
    }
    return StockPlace::kFile;
}

std::optional<std::string> stock_key_hover(std::string_view utf8, int line) {
    const WrittenKey here = written_key(line_of(utf8, line));
    if (here.key.empty()) return std::nullopt;
    const StockKey* key = find_stock_key(here.key, stock_place_at(utf8, line));
    if (key == nullptr) return std::nullopt;
    return stock_key_reference(*key);
}

std::vector<KeywordEntry> stock_key_completions(std::string_view utf8, int line) {
    const StockPlace place = stock_place_at(utf8, line);
    std::vector<KeywordEntry> out;
    for (const StockKey& key : stock_keys()) {
        if (key.place != place) continue;
        const std::string detail =
            key.value == StockValue::kNumber || key.value == StockValue::kCurve
                ? stock_range_words(key)
                : std::string(key.unit);
        out.push_back({std::string(key.name), detail, stock_key_reference(key),
                       std::string(key.name) + ": "});
    }
    return out;
}

}  // namespace railscen::lsp
