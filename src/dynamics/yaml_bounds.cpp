#include "dynamics/yaml_bounds.h"

#include <yaml-cpp/yaml.h>

#include <vector>

namespace railscen::dynamics {

std::optional<int> tab_indented_line(std::string_view text) {
    int line = 1;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view row = text.substr(start, end - start);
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

bool expands_beyond(const YAML::Node& root, std::size_t budget) {
    std::size_t count = 0;
    std::vector<YAML::Node> open{root};  // a stack, not recursion: the nesting may be deep
    while (!open.empty()) {
        const YAML::Node node = open.back();
        open.pop_back();
        if (++count > budget) return true;
        if (node.IsSequence()) {
            for (const YAML::Node& item : node) open.push_back(item);
        } else if (node.IsMap()) {
            for (const auto& entry : node) {
                open.push_back(entry.first);
                open.push_back(entry.second);
            }
        }
    }
    return false;
}

}  // namespace railscen::dynamics
