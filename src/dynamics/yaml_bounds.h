#pragma once

// What the rolling-stock reader asks of a YAML text before it reads a key: no tab in the
// indentation (YAML indents with blanks, and a parser's word on a tab names no tab), and a
// document that stays within its budget of nodes when its aliases are followed.

#include <cstddef>
#include <optional>
#include <string_view>

namespace YAML {
class Node;
}

namespace railscen::dynamics {

// The first line (from 1) whose indentation holds a tab before its content; none when no line
// does. Blank lines and comments are passed over.
std::optional<int> tab_indented_line(std::string_view text);

// Whether the node, every alias followed as often as it is named, holds more than budget nodes;
// stops counting once past it, so a few aliases that stand for billions of nodes cost no more
// than the budget.
bool expands_beyond(const YAML::Node& root, std::size_t budget);

}  // namespace railscen::dynamics
