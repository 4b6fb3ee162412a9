/*
 * Translates between the editor's UTF-8 and the Windows-1252 bytes descriptions are held in, and
 * between editor positions and byte offsets. The three UTF-8 converters share convert, which
 * decodes each code point and passes a byte and a lost flag to a sink; they differ only in what
 * the sink keeps. A character Windows-1252 lacks becomes '?', and one beyond U+FFFF becomes two
 * bytes, so each byte stands for one UTF-16 code unit. That lets utf16_column and byte_offset
 * treat byte offsets as editor columns.
 */
#include "lsp/positions.h"

#include <algorithm>
#include <utility>

#include <cstdint>

#include "model/text_encoding.h"

namespace railscen::lsp {
namespace {

// The characters Windows-1252 puts at 0x80 to 0x9F (0 where it defines none).
constexpr char32_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// The byte for a character; 0 when Windows-1252 has none (NUL itself is ASCII and kept apart).
unsigned char byte_for(char32_t c) {
    // Below 0x100 the code point is the byte itself; above it the table is searched, and index i
    // maps to byte 0x80 + i.
    if (c < 0x100) return static_cast<unsigned char>(c);
    for (int i = 0; i < 32; ++i) {
        if (kHighControls[i] == c) return static_cast<unsigned char>(0x80 + i);
    }
    return 0;
}

// Decodes one UTF-8 sequence at i; a malformed byte reads as U+FFFD and takes one byte.
char32_t next_code_point(std::string_view s, std::size_t& i) {
    const auto b = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t c = 0;
    if (b < 0x80) {
        ++i;
        return b;
    } else if ((b & 0xE0) == 0xC0) {
        extra = 1;
        c = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        extra = 2;
        c = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        extra = 3;
        c = b & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    // A sequence cut off by the text's end reads as one U+FFFD and advances a single byte, so the
    // bytes after it are decoded afresh.
    if (i + static_cast<std::size_t>(extra) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto n = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        // A lead byte followed by a non-continuation byte likewise gives U+FFFD and consumes only
        // the lead byte.
        if ((n & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (n & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return c;
}

template <typename Sink>
void convert(std::string_view utf8, Sink&& sink) {
    std::size_t i = 0;
    while (i < utf8.size()) {
        const char32_t c = next_code_point(utf8, i);
        const unsigned char b = byte_for(c);
        // A decoded NUL keeps byte 0 and is not lost; any other character mapping to 0 has no
        // byte, including the U+FFFD read from malformed input.
        if (b != 0 || c == 0) {
            sink(static_cast<char>(b), false);
        } else {
            sink('?', true);
            if (c > 0xFFFF) sink('?', false);  // two UTF-16 code units, two bytes
        }
    }
}

}  // namespace

std::string bytes_from_editor(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    convert(utf8, [&](char b, bool) { out += b; });
    return out;
}

std::size_t unrepresentable_characters(std::string_view utf8) {
    std::size_t count = 0;
    convert(utf8, [&](char, bool lost) { count += lost ? 1 : 0; });
    return count;
}

std::string lost_mask(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    convert(utf8, [&](char, bool lost) { out += lost ? '1' : '0'; });
    return out;
}

std::string editor_from_bytes(std::string_view bytes) {
    return utf8_from_1252(bytes);
}

int utf16_column(std::string_view line_bytes, std::size_t offset) {
    // A byte offset is already its UTF-16 column here, since each byte stands for one code unit;
    // offsets past the line's end clamp to its length.
    return static_cast<int>(offset < line_bytes.size() ? offset : line_bytes.size());
}

std::size_t byte_offset(std::string_view line_bytes, int column) {
    // Negative columns clamp to 0 and columns past the end to the line's length.
    if (column <= 0) return 0;
    const auto c = static_cast<std::size_t>(column);
    return c < line_bytes.size() ? c : line_bytes.size();
}

std::optional<std::size_t> text_offset(std::string_view bytes, std::int64_t line,
                                       std::int64_t column) {
    if (line < 0 || column < 0) return std::nullopt;
    std::size_t start = 0;
    // CRLF, a lone CR and a lone LF each end a line, CRLF being skipped as one break; a line past
    // the last gives nullopt.
    for (std::int64_t l = 0; l < line; ++l) {
        const std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string_view::npos) return std::nullopt;
        start =
            end + (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? 2 : 1);
    }
    std::size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = bytes.size();
    // The column may equal the line's length, the position after its last character, but not
    // exceed it: on "abc" column 3 gives offset 3 and column 4 nullopt.
    if (static_cast<std::uint64_t>(column) > end - start) return std::nullopt;
    return start + static_cast<std::size_t>(column);
}

namespace {

// The bytes and UTF-16 code units of the UTF-8 character a lead byte begins (a stray byte
// counts as one of each).
std::pair<std::size_t, int> utf8_character(unsigned char lead) {
    if (lead >= 0xF0) return {4, 2};
    if (lead >= 0xE0) return {3, 1};
    if (lead >= 0xC0) return {2, 1};
    return {1, 1};
}

}  // namespace

std::optional<std::size_t> utf8_text_offset(std::string_view utf8, std::int64_t line,
                                            std::int64_t column) {
    const std::optional<std::size_t> start = text_offset(utf8, line, 0);
    if (!start || column < 0) return std::nullopt;
    std::size_t end = utf8.find_first_of("\r\n", *start);
    if (end == std::string_view::npos) end = utf8.size();
    std::size_t at = *start;
    std::int64_t units = 0;
    while (units < column && at < end) {
        const auto [bytes, width] = utf8_character(static_cast<unsigned char>(utf8[at]));
        at = std::min(end, at + bytes);
        units += width;
    }
    // A column falling inside a four-byte character, which counts as two UTF-16 units, overshoots:
    // column 1 on a line starting with one reaches 2 and gives nullopt.
    if (units != column) return std::nullopt;
    return at;
}

int utf8_utf16_length(std::string_view utf8) {
    int units = 0;
    for (std::size_t at = 0; at < utf8.size();) {
        const auto [bytes, width] = utf8_character(static_cast<unsigned char>(utf8[at]));
        // A four-byte lead adds two units and any other byte one, and a stray continuation byte
        // counts as its own character.
        at += bytes;
        units += width;
    }
    return units;
}

std::int64_t line_count(std::string_view bytes) {
    std::int64_t lines = 1;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // A CR followed by LF counts once, at the LF, while a lone CR or LF counts alone:
        // "a\r\nb\rc" has 3 lines and the empty text 1.
        if (bytes[i] == '\n' ||
            (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')))
            ++lines;
    }
    return lines;
}

}  // namespace railscen::lsp
