#include "paper/names.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace railscen::paper {
namespace {

std::string trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return "";
    const std::size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

bool is_letter_1252(unsigned char c) {
    return std::isalpha(c) != 0 || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}

unsigned char lower_1252(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
    return c;
}

unsigned char upper_1252(unsigned char c) {
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 32);
    return c;
}

// Each word with a capital first letter and the rest small.
std::string capitalised(std::string_view text) {
    std::string out;
    bool word_start = true;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (is_letter_1252(c)) {
            out += static_cast<char>(word_start ? upper_1252(c) : lower_1252(c));
            word_start = false;
        } else {
            out += ch;
            word_start = c == ' ';
        }
    }
    return out;
}

}  // namespace

std::string sign_board_name(std::string_view text) {
    std::vector<std::string> groups;
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t open = rest.find('(');
        if (open == std::string_view::npos) {
            if (!trimmed(rest).empty()) groups.push_back(trimmed(rest));
            break;
        }
        if (!trimmed(rest.substr(0, open)).empty()) groups.push_back(trimmed(rest.substr(0, open)));
        const std::size_t close = rest.find(')', open);
        const std::string_view inside = rest.substr(
            open + 1, close == std::string_view::npos ? std::string_view::npos : close - open - 1);
        if (!trimmed(inside).empty()) groups.push_back(trimmed(inside));
        if (close == std::string_view::npos) break;
        rest.remove_prefix(close + 1);
    }
    if (groups.size() > 1 && std::any_of(groups.back().begin(), groups.back().end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c)) != 0;
        })) {
        groups.pop_back();
    }
    std::string joined;
    for (const std::string& g : groups) joined += (joined.empty() ? "" : " ") + g;
    return capitalised(joined);
}

std::string train_number(std::string_view train_name) {
    const std::string name = trimmed(train_name);
    const std::size_t blank = name.rfind(' ');
    return blank == std::string::npos ? name : name.substr(blank + 1);
}

LinePlaces line_places(std::string_view line_name) {
    const std::size_t hyphen = line_name.find('-');
    if (hyphen == std::string_view::npos) return {trimmed(line_name), ""};
    return {trimmed(line_name.substr(0, hyphen)), trimmed(line_name.substr(hyphen + 1))};
}

}  // namespace railscen::paper
