#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace railscen {

// How the compiled files keep a numeric field, and so which written values come back as they
// were written. Fields the reader already bounds (bytes, 16-bit words, positions checked by an
// error code) are kAsRead.
enum class Storage {
    kAsRead,        // as the reader read it
    kByte,          // in a byte: 0 to 255
    kWord,          // in 16 bits: -32768 to 32767
    kPositiveWord,  // in 16 bits when above 0; 0 or less keeps no value
    kDigit,         // one decimal digit, packed beside another: 0 to 9
    kHeadType,      // a signal head's type, packed with the other head's: 0 to 2
    kGradient,      // gradient + 100 in a byte: -100 to 155
    kFives,         // value / 5 rounded: a multiple of 5
    kBoardLeft,     // a board's left speed / 5, in the hundreds of a 16-bit word
    kBoardRight,    // a board's right speed / 5, in the units: up to 495
    kSignalTime,    // 0, or 101 to 255 in a byte (1 to 100 are raised to 101)
    kMountainKind,  // 1 to 10, or 11 to 20 with spacer cells
};

// What the compiled files give back for a written value; nullopt when the value is kept in a
// form that reads back as no value of the field at all (a packed field spilling into another).
std::optional<std::int64_t> stored_value(Storage storage, std::int64_t written);

// Why a value does not come back: "speed boards are whole multiples of 5".
std::string_view storage_rule(Storage storage);

}  // namespace railscen
