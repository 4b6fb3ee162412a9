#include "osm/station_names.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "model/edit_distance.h"
#include "model/failure.h"

namespace railscen::osm {
namespace {

// The Latin-1 letters U+00C0 to U+00FF without their accents, lower case; '\0' where there is
// no plain letter (the multiplication and division signs).
constexpr char kLatin1Plain[] =
    "aaaaaaaceeeeiiiidnooooo\0ouuuuyts"
    "aaaaaaaceeeeiiiidnooooo\0ouuuuyty";

// A few letters of Latin Extended-A that names of the region carry.
char extended_plain(char32_t c) {
    if (c >= 0x100 && c <= 0x105) return 'a';
    if (c >= 0x106 && c <= 0x10D) return 'c';
    if (c >= 0x10E && c <= 0x111) return 'd';
    if (c >= 0x112 && c <= 0x11B) return 'e';
    if (c >= 0x11C && c <= 0x123) return 'g';
    if (c >= 0x128 && c <= 0x131) return 'i';
    if (c >= 0x139 && c <= 0x142) return 'l';
    if (c >= 0x143 && c <= 0x148) return 'n';
    if (c >= 0x14C && c <= 0x151) return 'o';
    if (c >= 0x154 && c <= 0x159) return 'r';
    if (c >= 0x15A && c <= 0x161) return 's';
    if (c >= 0x162 && c <= 0x167) return 't';
    if (c >= 0x168 && c <= 0x173) return 'u';
    if (c >= 0x179 && c <= 0x17E) return 'z';
    return '\0';
}

std::string ids_of(const std::vector<const RailPoint*>& points) {
    std::string text;
    for (const RailPoint* p : points) {
        char at[64];
        std::snprintf(at, sizeof at, " at %.5f, %.5f", p->at.lat, p->at.lon);
        text += (text.empty() ? "" : "; ") + std::string("n") + std::to_string(p->id) + at;
    }
    return text;
}

}  // namespace

std::vector<const RailPoint*> stations(const RailExtract& extract) {
    std::vector<const RailPoint*> list;
    for (const RailPoint& p : extract.points) {
        if (p.kind == PointKind::kStation || p.kind == PointKind::kHalt) list.push_back(&p);
    }
    std::sort(list.begin(), list.end(), [](const RailPoint* a, const RailPoint* b) {
        return a->name != b->name ? a->name < b->name : a->id < b->id;
    });
    return list;
}

std::string folded(std::string_view utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            out += static_cast<char>(b >= 'A' && b <= 'Z' ? b - 'A' + 'a' : b);
            ++i;
            continue;
        }
        if ((b & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
            const char32_t c =
                ((b & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
            char plain = '\0';
            if (c >= 0xC0 && c <= 0xFF) plain = kLatin1Plain[c - 0xC0];
            if (c >= 0x100) plain = extended_plain(c);
            if (c == 0xDF) {
                out += "ss";
            } else if (plain != '\0') {
                out += plain;
            } else {
                out.append(utf8.substr(i, 2));
            }
            i += 2;
            continue;
        }
        out += static_cast<char>(b);
        ++i;
    }
    return out;
}

const RailPoint& find_station(const RailExtract& extract, const std::string& wanted,
                              const std::string& option) {
    const std::vector<const RailPoint*> all = stations(extract);
    if (wanted.size() > 1 && (wanted[0] == 'n' || wanted[0] == 'N') &&
        wanted.find_first_not_of("0123456789", 1) == std::string::npos) {
        const std::int64_t id = std::strtoll(wanted.c_str() + 1, nullptr, 10);
        for (const RailPoint* p : all) {
            if (p->id == id) return *p;
        }
        throw ToolFailure(FailureKind::kUsage, option,
                          option + ": no station or halt in the extract is node " + wanted +
                              "; railscen import EXTRACT --list shows them");
    }
    std::vector<const RailPoint*> found;
    for (const RailPoint* p : all) {
        if (p->name == wanted) found.push_back(p);
    }
    if (found.empty()) {
        const std::string key = folded(wanted);
        for (const RailPoint* p : all) {
            if (folded(p->name) == key) found.push_back(p);
        }
    }
    if (found.size() == 1) return *found.front();
    if (found.size() > 1) {
        throw ToolFailure(FailureKind::kUsage, option,
                          option + ": " + std::to_string(found.size()) + " stations are named \"" +
                              wanted + "\"; give one by its node id: " + ids_of(found));
    }
    // The nearest names, by edits on the folded names; a name that holds the one typed (the
    // first word of "Schaan-Vaduz") nearest of all.
    const std::string key = folded(wanted);
    std::vector<std::pair<std::size_t, std::string>> near;
    for (const RailPoint* p : all) {
        if (p->name.empty()) continue;
        const std::string name = folded(p->name);
        near.emplace_back(name.find(key) != std::string::npos ? 0 : edit_distance(key, name),
                          p->name);
    }
    std::sort(near.begin(), near.end());
    near.erase(std::unique(near.begin(), near.end()), near.end());
    std::string offer;
    for (std::size_t i = 0; i < near.size() && i < 3; ++i) {
        if (i > 0 && near[i].first > near[0].first + 2) break;
        offer += (offer.empty() ? "" : ", ") + std::string("\"") + near[i].second + "\"";
    }
    std::string message = option + ": no station or halt named \"" + wanted + "\" in the extract";
    message += offer.empty() ? " (it has none)" : "; nearest: " + offer;
    throw ToolFailure(FailureKind::kUsage, option, message);
}

}  // namespace railscen::osm
