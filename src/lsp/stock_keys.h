#pragma once

// Hover and completion in a rolling-stock file, from the one table of its keys: what a key
// holds, its unit and range, and the keys that may stand where the cursor is.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lsp/outline.h"
#include "model/rolling_stock_keys.h"

namespace railscen::lsp {

// Whether a YAML text is a rolling-stock file: it names the format's schema.
bool names_stock_schema(std::string_view utf8);

// Where a 0-based line of a rolling-stock file stands: in a train (under `trains`), a vehicle
// (under `vehicles`) or the file itself, by the indentation of the lines above it.
StockPlace stock_place_at(std::string_view utf8, int line);

// What the key written on a 0-based line is (`railscen explain KEY`'s words); none on a line
// that holds no key of its place.
std::optional<std::string> stock_key_hover(std::string_view utf8, int line);

// The keys that may stand at a 0-based line, each inserted as "KEY: ".
std::vector<KeywordEntry> stock_key_completions(std::string_view utf8, int line);

}  // namespace railscen::lsp
