#pragma once

// The one edit distance behind every "did you mean": commands, records, keywords, the keys of
// a rolling-stock file. Header only, so that the train's dynamics, which link nothing of the
// compiler, use it too.

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

namespace railscen {

// Edits (insert, delete, replace a byte) that turn one word into the other, a swap of two
// neighbouring letters counting as one edit (the commonest slip of the hand: "aderneza").
inline std::size_t edit_distance(std::string_view a, std::string_view b) {
    // Three rows of the table: two back for a swap, one back, and the one being filled.
    std::vector<std::size_t> before(b.size() + 1);
    std::vector<std::size_t> previous(b.size() + 1);
    std::vector<std::size_t> current(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1,
                                   previous[j - 1] + (a[i - 1] != b[j - 1] ? 1u : 0u)});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                current[j] = std::min(current[j], before[j - 2] + 1);
            }
        }
        std::swap(before, previous);
        std::swap(previous, current);
    }
    return previous[b.size()];
}

}  // namespace railscen
