/*
 * Gives the value a numeric field reads back as once the compiled files have kept it, and the rule
 * in words that explains any difference. stored_value and storage_rule switch over the same
 * Storage kinds, so a kind added to the enum needs a case in both.
 */
#include "model/stored_value.h"

#include "model/cell_index.h"

namespace railscen {
namespace {

// A remainder in 0 to m - 1 for a positive m, where % alone keeps the sign of v: floor_mod(-1,
// 256) is 255, not -1.
std::int64_t floor_mod(std::int64_t v, std::int64_t m) {
    const std::int64_t r = v % m;
    return r < 0 ? r + m : r;
}

}  // namespace

std::optional<std::int64_t> stored_value(Storage storage, std::int64_t v) {
    switch (storage) {
        case Storage::kAsRead:
            return v;
        case Storage::kByte:
            return floor_mod(v, 256);
        case Storage::kWord:
            // The low 16 bits read back as signed: 40000 comes back as -25536, and 65536 as 0.
            return static_cast<std::int16_t>(static_cast<std::uint16_t>(floor_mod(v, 65536)));
        case Storage::kPositiveWord:
            // A value of 0 or less comes back unchanged; above 0 it wraps as kWord does, so 40000
            // gives -25536.
            return v <= 0 ? v : *stored_value(Storage::kWord, v);
        case Storage::kDigit:
            if (v >= 0 && v <= 9) return v;
            return std::nullopt;
        case Storage::kHeadType:
            if (v >= 0 && v <= 2) return v;
            return std::nullopt;
        case Storage::kGradient:
            // Shifted by 100 so the byte's 0 to 255 stands for -100 to 155: 156 comes back as
            // -100, and -101 as 155.
            return floor_mod(v + 100, 256) - 100;
        case Storage::kFives:
            // A whole v over 5 is never halfway between two integers: 13 gives 2.6, rounded to 3,
            // and comes back as 15.
            return round_even(static_cast<double>(v) / 5.0) * 5;
        case Storage::kBoardLeft:
            // Packed as speed * 20 beside the right speed / 5; read back by the hundreds.
            if (v < 0) return std::nullopt;
            // Integer division drops the remainder, so the speed goes down to a multiple of 5: 87
            // gives 1740 / 100 = 17, and comes back as 85.
            return v * 20 / 100 * 5;
        case Storage::kBoardRight:
            if (v < 0) return std::nullopt;
            // Only the units of the fives survive: 497 gives 99 and comes back as 495, while 500
            // gives 100 and comes back as 0.
            return floor_mod(round_even(static_cast<double>(v) / 5.0), 100) * 5;
        case Storage::kSignalTime:
            // A time of 1 to 100 comes back as 101; any other value wraps as a byte, so 0 stays 0
            // and 256 gives 0.
            if (v >= 1 && v <= 100) return 101;
            return floor_mod(v, 256);
        case Storage::kMountainKind:
            if (v >= 1 && v <= 20) return v;
            return std::nullopt;
    }
    return v;
}

std::string_view storage_rule(Storage storage) {
    switch (storage) {
        case Storage::kAsRead:
            return "";
        case Storage::kByte:
            return "it is kept in a byte, 0 to 255";
        case Storage::kWord:
            return "it is kept in 16 bits, -32768 to 32767";
        case Storage::kPositiveWord:
            return "it is kept in 16 bits, up to 32767";
        case Storage::kDigit:
            return "it is one digit, 0 to 9, packed beside another field";
        case Storage::kHeadType:
            return "a head's type is 0, 1 or 2, packed with the other head's";
        case Storage::kGradient:
            return "gradients are kept in a byte, -100 to 155 per mille";
        case Storage::kFives:
            return "speed limits are kept in fives: give a multiple of 5";
        case Storage::kBoardLeft:
            return "speed boards are whole multiples of 5";
        case Storage::kBoardRight:
            return "speed boards are whole multiples of 5, up to 495 on the right side";
        case Storage::kSignalTime:
            return "a signal's time is 0, or 101 to 255";
        case Storage::kMountainKind:
            return "a mountain's kind is 1 to 10, or 11 to 20 with spacer cells";
    }
    return "";
}

}  // namespace railscen
