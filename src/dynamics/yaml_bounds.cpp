/*
 * Checks YAML text against size bounds before it is read in full. tab_indented_line finds tab
 * indentation, while nested_beyond and flow_entries_beyond scan flow brackets and commas as raw
 * text. expands_beyond feeds the yaml-cpp parser's events through NodeCounter, which counts nodes
 * as aliases would expand them. NodeCounter aborts the parse by throwing PastBudget once the count
 * passes the budget.
 */
#include "dynamics/yaml_bounds.h"

#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/parser.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

namespace railscen::dynamics {
namespace {

// Thrown only to stop parsing; expands_beyond catches it.
struct PastBudget {};

// Counts nodes as the parser meets them; an anchored node's size is kept for its aliases.
class NodeCounter : public YAML::EventHandler {
  public:
    explicit NodeCounter(std::size_t budget) : budget_(budget) {}

    void OnDocumentStart(const YAML::Mark&) override {}
    void OnDocumentEnd() override {}
    void OnNull(const YAML::Mark&, YAML::anchor_t anchor) override { leaf(anchor); }
    // An alias adds the whole size of its anchored node, nested aliases included, so repeated
    // aliasing is counted as its expansion would be.
    void OnAlias(const YAML::Mark&, YAML::anchor_t anchor) override {
        const auto size = sizes_.find(anchor);
        add(size == sizes_.end() ? 1 : size->second);  // an alias of a node still open: 1
    }
    void OnScalar(const YAML::Mark&, const std::string&, YAML::anchor_t anchor,
                  const std::string&) override {
        leaf(anchor);
    }
    void OnSequenceStart(const YAML::Mark&, const std::string&, YAML::anchor_t anchor,
                         YAML::EmitterStyle::value) override {
        open(anchor);
    }
    void OnSequenceEnd() override { close(); }
    void OnMapStart(const YAML::Mark&, const std::string&, YAML::anchor_t anchor,
                    YAML::EmitterStyle::value) override {
        open(anchor);
    }
    void OnMapEnd() override { close(); }

  private:
    struct Open {
        YAML::anchor_t anchor;
        std::uint64_t count_before;
    };

    void add(std::uint64_t nodes) {
        count_ += nodes;
        if (count_ > budget_) throw PastBudget{};
    }
    void leaf(YAML::anchor_t anchor) {
        add(1);
        if (anchor != YAML::NullAnchor) sizes_[anchor] = 1;
    }
    void open(YAML::anchor_t anchor) {
        // count_before is taken before the node's own count, so its size includes itself: an
        // anchored sequence of three scalars has size 4.
        open_.push_back({anchor, count_});
        add(1);
    }
    void close() {
        if (open_.empty()) return;
        const Open o = open_.back();
        open_.pop_back();
        // A repeated anchor overwrites the earlier size, so later aliases get the latest node's
        // size.
        if (o.anchor != YAML::NullAnchor) sizes_[o.anchor] = count_ - o.count_before;
    }

    std::uint64_t budget_;
    std::uint64_t count_ = 0;  // at most twice the budget: each addition is checked
    std::vector<Open> open_;
    std::unordered_map<YAML::anchor_t, std::uint64_t> sizes_;
};

}  // namespace

std::optional<int> tab_indented_line(std::string_view text) {
    int line = 1;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view row = text.substr(start, end - start);
        // Blank and comment lines are skipped, since YAML allows no tabs in indentation; the
        // 1-based line of the first such line is returned.
        const std::size_t content = row.find_first_not_of(" \t\r");
        if (content != std::string_view::npos && row[content] != '#' &&
            row.substr(0, content).find('\t') != std::string_view::npos) {
            return line;
        }
        ++line;
        start = end + 1;
    }
    return std::nullopt;
}

namespace {

// Calls on_bracket(c, line) for each bracket or brace and on_comma(open) for each comma, outside
// quoted texts and comments; open is how deep the comma stands in brackets and braces. Stops
// when a call returns true.
template <typename OnBracket, typename OnComma>
void scan_flow(std::string_view text, OnBracket on_bracket, OnComma on_comma) {
    int line = 1;
    int open = 0;
    char quote = 0;  // the quote of a quoted text the scan is in
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') ++line;
        if (quote != 0) {
            // In double quotes a backslash skips the next character; single-quoted text ends at
            // the next single quote.
            if (c == '\\' && quote == '"') {
                ++i;
            } else if (c == quote) {
                quote = 0;
            }
            continue;
        }
        // # starts a comment only at the start of the text or after a space or newline.
        if (c == '#' && (i == 0 || text[i - 1] == ' ' || text[i - 1] == '\n')) {
            const std::size_t end = text.find('\n', i);
            if (end == std::string_view::npos) break;
            // Moving i to just before the newline means the loop's next step counts that newline.
            i = end - 1;  // the newline is counted next
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '[' || c == '{') {
            if (on_bracket(++open, line)) return;
        } else if ((c == ']' || c == '}') && open > 0) {
            --open;
        } else if (c == ',' && open > 0) {
            if (on_comma()) return;
        }
    }
}

}  // namespace

std::optional<int> nested_beyond(std::string_view text, int depth) {
    std::optional<int> found;
    scan_flow(
        text,
        [&](int open, int line) {
            // With depth 2, [[x]] passes, but the line of the third bracket in [[[x]]] is
            // returned.
            if (open > depth) found = line;
            return found.has_value();
        },
        [] { return false; });
    return found;
}

bool flow_entries_beyond(std::string_view text, std::size_t budget) {
    std::size_t commas = 0;
    // Commas are counted across every flow collection in the text, and the scan stops at the first
    // one past budget.
    scan_flow(
        text, [](int, int) { return false; }, [&] { return ++commas > budget; });
    return commas > budget;
}

bool expands_beyond(std::string_view text, std::size_t budget) {
    std::istringstream in{std::string(text)};
    YAML::Parser parser(in);
    NodeCounter counter(budget);
    try {
        // Every document is walked. Only PastBudget is caught here, so a parse error leaves this
        // function.
        while (parser.HandleNextDocument(counter)) {
        }
    } catch (const PastBudget&) {
        return true;
    }
    return false;
}

}  // namespace railscen::dynamics
