#pragma once

// Finding a station of the extract by the name an author types: the name tag exactly, then
// ignoring case and accents ("schaan-vaduz", "Nendéln"), or a node id ("n1353606656") that
// picks one of several stations of one name.

#include <string>
#include <string_view>
#include <vector>

#include "osm/rail_extract.h"

namespace railscen::osm {

// The stations and halts, by name and then id.
std::vector<const RailPoint*> stations(const RailExtract& extract);

// A name in lower case with the accents of Latin letters taken off, for comparing.
std::string folded(std::string_view utf8);

// The station `wanted` names. Throws a usage failure naming `option` where none matches
// (offering the nearest names) or several do (offering their node ids).
const RailPoint& find_station(const RailExtract& extract, const std::string& wanted,
                              const std::string& option);

}  // namespace railscen::osm
