#pragma once

// What the rolling-stock reader asks of a YAML text before it builds its nodes: no tab in the
// indentation (YAML indents with blanks, and a parser's word on a tab names no tab), and a text
// that stays within its budget of nodes when its aliases are followed.

#include <cstddef>
#include <optional>
#include <string_view>

namespace railscen::dynamics {

// The first line (from 1) whose indentation holds a tab before its content; none when no line
// does. Blank lines and comments are passed over.
std::optional<int> tab_indented_line(std::string_view text);

// The first line (from 1) where brackets and braces nest deeper than depth; none when none does.
// The parser would read each level into memory before it refused the nesting: 1 MiB of "["
// took it two seconds and 140 MB.
std::optional<int> nested_beyond(std::string_view text, int depth);

// Whether the text's lists and mappings in brackets and braces hold more than budget entries,
// counted by their commas: each entry is a node, and the parser reads a whole bracketed list
// before the first of its nodes is counted (300,000 numbers in 1 MiB took it 140 MB).
bool flow_entries_beyond(std::string_view text, std::size_t budget);

// Whether the text, every alias counted as the nodes it stands for, holds more than budget
// nodes. Counted from the parser's events, without building a node, and stopped once past the
// budget: a few aliases that stand for billions of nodes cost no more than the budget, and a
// text too large to load costs one pass. Throws YAML::ParserException where the text is no YAML.
bool expands_beyond(std::string_view text, std::size_t budget);

}  // namespace railscen::dynamics
