#pragma once

// The names the driver's documents make of a scenario's words: a sign board's place, the
// train's number, the line's two places. Names are Windows-1252 bytes as the texts hold them.

#include <string>
#include <string_view>

namespace railscen::paper {

// The place a sign board names: its groups without their parentheses and padding, joined by one
// blank, leaving out a last group that holds a figure (a length, a height, a voltage), each
// word with a capital first letter: "Galleria Monte Alto".
std::string sign_board_name(std::string_view text);

// The train's number: the last word of the train name ("R 40817" -> "40817").
std::string train_number(std::string_view train_name);

// The line's two place words: the line name's parts before and after its hyphen, trimmed
// ("VELARO-CUSTRA " -> "VELARO", "CUSTRA").
struct LinePlaces {
    std::string from;
    std::string to;
};
LinePlaces line_places(std::string_view line_name);

}  // namespace railscen::paper
