/*
 * Turns seconds and metres into the text the tool prints, a negative value written as a minus
 * before the digits of its magnitude.
 */
#include "model/units_text.h"

#include <cstddef>
#include <cstdio>

namespace railscen {

std::string clock_text(std::int64_t seconds) {
    const bool negative = seconds < 0;
    const auto s = static_cast<unsigned long long>(negative ? -seconds : seconds);
    char text[40];
    // Hours do not wrap at 24: 90000 seconds give "25:00:00", and -180 gives "-0:03:00".
    std::snprintf(text, sizeof text, "%s%llu:%02llu:%02llu", negative ? "-" : "", s / 3600,
                  s / 60 % 60, s % 60);
    return text;
}

std::string metres_text(std::int64_t metres) {
    std::string digits = std::to_string(metres < 0 ? -metres : metres);
    // Commas go in from the right every three digits: "1234567" becomes "1234,567", then
    // "1,234,567".
    for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<std::size_t>(at), ",");
    }
    return (metres < 0 ? "-" : "") + digits;
}

std::string metres_range_text(std::int64_t from, std::int64_t to) {
    if (from == to) return metres_text(from) + " m";
    return metres_text(from) + "-" + metres_text(to) + " m";
}

}  // namespace railscen
