/*
 * Converts text between Windows-1252 bytes and UTF-8, and makes an author's text fit to show on a
 * terminal or inside XML. Both directions share the one table for the bytes 0x80 to 0x9F:
 * utf8_from_1252 reads it forward and cp1252_byte searches it backward, so a change to it changes
 * both. Every UTF-8 reader here goes through next_code_point, which refuses malformed, overlong
 * and surrogate sequences. terminal_text escapes control bytes while the text is still
 * Windows-1252 and only then converts it.
 */
#include "model/text_encoding.h"

#include <cstdint>
#include <cstdio>
#include <optional>

namespace railscen {
namespace {

// Code points of the bytes 0x80 to 0x9F; 0 where the code page defines none.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Writes one, two or three bytes, so it serves only code points below 0x10000; every caller here
// passes a byte's value, a table entry or U+FFFD.
void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

std::string utf8_from_1252(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<std::uint8_t>(c);
        char32_t cp = b;
        // Bytes below 0x80 and from 0xA0 up stand for the code point of the same number; only 0x80
        // to 0x9F go through the table.
        if (b >= 0x80 && b < 0xA0)
            cp = kHighControls[b - 0x80] != 0 ? kHighControls[b - 0x80] : 0xFFFD;
        append_utf8(out, cp);
    }
    return out;
}

namespace {

// The code point of the UTF-8 sequence at bytes[i], advancing i; nullopt for a malformed,
// overlong or surrogate sequence.
std::optional<char32_t> next_code_point(std::string_view bytes, std::size_t& i) {
    // i must lie below bytes.size(); it moves only when a whole valid sequence is read, and each
    // caller here stops at the first nullopt.
    const auto lead = static_cast<std::uint8_t>(bytes[i]);
    int extra = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        // Refused leads: 0x80 to 0xBF only continue a sequence, 0xC0 and 0xC1 could only start an
        // overlong one, and 0xF5 up would lie beyond U+10FFFF.
        return std::nullopt;
    }
    // The sequence needs the bytes i to i + extra, so a lead too near the end is refused rather
    // than read past.
    if (i + static_cast<std::size_t>(extra) >= bytes.size()) return std::nullopt;
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<std::uint8_t>(bytes[i + static_cast<std::size_t>(k)]);
        if ((b & 0xC0) != 0x80) return std::nullopt;
        cp = (cp << 6) | (b & 0x3F);
    }
    const char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    // The least code point each length may hold catches overlong forms: E0 80 80 decodes to 0,
    // below 0x800, and is refused; ED A0 80 decodes to 0xD800, a surrogate.
    if (cp < smallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return std::nullopt;
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

std::optional<std::uint8_t> cp1252_byte(char32_t cp) {
    // U+0080 to U+009F have no byte of their own, since those bytes stand for the table's
    // characters instead.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<std::uint8_t>(cp);
    for (std::uint8_t k = 0; k < 32; ++k) {
        // A zero entry never matches, so no character is given one of the bytes the code page
        // leaves undefined.
        if (kHighControls[k] != 0 && kHighControls[k] == cp)
            return static_cast<std::uint8_t>(0x80 + k);
    }
    return std::nullopt;
}

}  // namespace

Cp1252Result cp1252_from_utf8(std::string_view utf8) {
    Cp1252Result result;
    result.bytes.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t start = i;
        const std::optional<char32_t> cp = next_code_point(utf8, i);
        // The first problem ends the conversion: bytes then holds only the text before it, and the
        // message counts bytes from 1.
        if (!cp) {
            result.problem = "byte " + std::to_string(start + 1) + " is not UTF-8";
            return result;
        }
        const std::optional<std::uint8_t> byte = cp1252_byte(*cp);
        if (!byte) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(*cp));
            result.problem = "\"" + std::string(utf8.substr(start, i - start)) + "\" (" + hex +
                             ") has no Windows-1252 code";
            return result;
        }
        result.bytes += static_cast<char>(*byte);
    }
    return result;
}

bool looks_like_utf8(std::string_view bytes) {
    bool high = false;
    for (std::size_t i = 0; i < bytes.size();) {
        high = high || static_cast<std::uint8_t>(bytes[i]) >= 0x80;
        if (!next_code_point(bytes, i)) return false;
    }
    // Empty or plain ASCII text gives false: it reads the same in both encodings.
    return high;
}

std::string terminal_utf8(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<std::uint8_t>(text[i]);
        // U+0080 to U+009F are encoded as C2 80 to C2 9F; looking one byte ahead lets every other
        // character led by C2 pass unchanged.
        const bool c1 = b == 0xC2 && i + 1 < text.size() &&
                        static_cast<std::uint8_t>(text[i + 1]) >= 0x80 &&
                        static_cast<std::uint8_t>(text[i + 1]) <= 0x9F;
        if ((b < 0x20 && b != '\t') || b == 0x7F || c1) {
            const std::uint8_t shown = c1 ? static_cast<std::uint8_t>(text[++i]) : b;
            out += c1 ? "\\u00" : "\\x";
            out += kHex[shown >> 4];
            out += kHex[shown & 0xF];
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string terminal_text(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<std::uint8_t>(c);
        // The escapes are ASCII, so the conversion after leaves them as they are; and
        // utf8_from_1252 turns 0x80 to 0x9F into table characters or U+FFFD, never into C1
        // controls, so only C0 and DEL need escaping.
        if ((b < 0x20 && b != '\t') || b == 0x7F) {
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 0xF];
        } else {
            out += c;
        }
    }
    return utf8_from_1252(out);
}

std::string xml_escaped(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    // Works byte by byte: every byte of a multibyte UTF-8 character is 0x80 or above, reaches the
    // default case and is copied unchanged.
    for (const char c : utf8) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default: {
                // XML holds no control character but tab and the line ends: an author's text
                // that has one would make the whole picture unreadable, so it is shown as an
                // escape, as on the terminal.
                const auto b = static_cast<unsigned char>(c);
                if ((b < 0x20 && c != '\t' && c != '\n' && c != '\r') || b == 0x7F) {
                    static constexpr char kHex[] = "0123456789abcdef";
                    out += "\\x";
                    out += kHex[b >> 4];
                    out += kHex[b & 0xF];
                } else {
                    out += c;
                }
            }
        }
    }
    return out;
}

}  // namespace railscen
