/*
 * Turns an import request into a draft scenario. It looks up the named stations, finds the route
 * through them, and measures along it the stations, speed boards, tunnels, curves and main
 * signals. Names pass through name_1252, so the texts hold Windows-1252 bytes. Stations it leaves
 * out and names it changes are reported in warnings rather than thrown. time_stations times the
 * draft, and its times are copied back into the scenario's stations before both texts are written.
 */
#include "import/import_scenario.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "import/along_route.h"
#include "import/station_times.h"
#include "model/failure.h"
#include "model/text_encoding.h"
#include "osm/rail_route.h"
#include "osm/station_names.h"

namespace railscen::import {
namespace {

// A capital of Latin Extended-A (U+0100 to U+017F), which pairs capitals and small letters
// alternately, the capital first, with the pairing shifted by one from U+0139 to U+0148 and from
// U+0179 on.
bool capital(const std::string& utf8) {
    // Only two-byte sequences reach U+0100 to U+017F. The code point joins the lead byte's low
    // five bits with the continuation byte's six. For example, C4 8C gives 0x10C, which is even
    // and unshifted, so it is a capital. 0x13D is odd and shifted, so it is a capital too, while
    // 0x142 is even and shifted, so it is small.
    if (utf8.size() != 2) return false;
    const char32_t c = ((static_cast<unsigned char>(utf8[0]) & 0x1Fu) << 6) |
                       (static_cast<unsigned char>(utf8[1]) & 0x3Fu);
    if (c < 0x100 || c > 0x17F) return false;
    const bool shifted = (c >= 0x139 && c <= 0x148) || c >= 0x179;
    return (c % 2 == 1) == shifted;
}

}  // namespace

std::string name_1252(const std::string& utf8, bool& changed) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t len = 1;
        const auto b = static_cast<unsigned char>(utf8[i]);
        // The lead byte sets the length. Continuation bytes and ASCII take one byte each. A lead
        // byte near the end takes only what is left, since substr stops at the string's end.
        if (b >= 0xF0) {
            len = 4;
        } else if (b >= 0xE0) {
            len = 3;
        } else if (b >= 0xC0) {
            len = 2;
        }
        const std::string one = utf8.substr(i, len);
        const Cp1252Result r = cp1252_from_utf8(one);
        if (r.ok()) {
            out += r.bytes;
        } else {
            std::string plain = osm::folded(one);
            // The folded form is used only when it starts with an ASCII byte and differs from the
            // character. For a Latin Extended-A capital, its first byte is moved from small letter
            // to capital.
            const bool ascii =
                !plain.empty() && static_cast<unsigned char>(plain[0]) < 0x80 && plain != one;
            if (ascii && capital(one)) plain[0] = static_cast<char>(plain[0] - 'a' + 'A');
            out += ascii ? plain : "?";
            changed = true;
        }
        i += len;
    }
    // Commas would split a row written by fields, so they become blanks.
    std::replace(out.begin(), out.end(), ',', ' ');
    return out;
}

ImportedScenario import_scenario(const osm::RailExtract& extract, const ImportRequest& request) {
    std::vector<const osm::RailPoint*> stops = {
        &osm::find_station(extract, request.from, "--from")};
    for (const std::string& v : request.via)
        stops.push_back(&osm::find_station(extract, v, "--via"));
    stops.push_back(&osm::find_station(extract, request.to, "--to"));
    const osm::Route route = osm::find_route(extract, stops);
    // A route shorter than one station spacing, 800 m, is refused.
    if (route.length() < kStationSpacing) {
        throw ToolFailure(FailureKind::kInput, request.to,
                          "no track between \"" + stops.front()->name + "\" and \"" +
                              stops.back()->name +
                              "\": " + std::to_string(std::lround(route.length())) +
                              " m of track join them, too few for a line");
    }

    ImportedScenario s;
    s.measured_metres = route.length();
    s.line_length = on_grid(route.length());
    s.track = points_per_metre(route);

    // The stations along the track in order, the chosen ends at the ends.
    std::vector<StationFound> found;
    for (const osm::RailPoint* p : osm::stations(extract)) {
        if (p == stops.front() || p == stops.back()) continue;
        const OnRoute o = on_route(route, route.plane.at(p->at));
        // A station counts when it lies within 150 m of the track and at least 50 m from either
        // end. The chosen ends are skipped here because they are added separately.
        if (o.off > kStationReach || o.metres < kGrid || o.metres > route.length() - kGrid)
            continue;
        found.push_back({p->name, o.metres, on_grid(o.metres), 0});
    }
    std::sort(found.begin(), found.end(),
              [](const StationFound& a, const StationFound& b) { return a.metres < b.metres; });
    s.stations.push_back({stops.front()->name, 0, 0, 0});
    for (const StationFound& f : found) {
        const StationFound& before = s.stations.back();
        // The same name again within the spacing, such as a second node of one station, is dropped
        // without a warning. Each station is measured against the last one kept.
        if (f.name == before.name && f.position - before.position < kStationSpacing) continue;
        if (f.position - before.position < kStationSpacing) {
            s.warnings.push_back("\"" + f.name + "\" at " + std::to_string(f.position) +
                                 " m is left out: it lies too close to \"" + before.name +
                                 "\" for the format's station zones");
            continue;
        }
        s.stations.push_back(f);
    }
    // The loop checks again after each pop, since the new last station may also be too close to
    // the end. The size test keeps the origin.
    while (s.stations.size() > 1 && s.line_length - s.stations.back().position < kStationSpacing) {
        s.warnings.push_back("\"" + s.stations.back().name + "\" at " +
                             std::to_string(s.stations.back().position) +
                             " m is left out: it lies too close to the last station");
        s.stations.pop_back();
    }
    // The end station sits at the snapped line length, while its metres keep the measured route
    // length.
    s.stations.push_back({stops.back()->name, route.length(), s.line_length, 0});

    s.boards = speed_boards(extract, route, s.line_length);
    s.tunnels = tunnels(extract, route, s.line_length);
    s.curves = fitted_curves(s.track);
    s.fit = plan_distance(plan_of(s.curves, static_cast<std::int32_t>(s.line_length)), s.track);
    s.tightest_radius = tightest_radius(s.track);

    Draft draft;
    const std::string from_extract =
        "from the OpenStreetMap extract " + extract.file_name +
        (extract.timestamp.empty() ? std::string() : " of " + extract.timestamp);
    bool changed = false;
    draft.heading = {
        name_1252("Line " + stops.front()->name + " - " + stops.back()->name +
                      " made by railscen import " + from_extract,
                  changed),
        "\xA9 OpenStreetMap contributors, ODbL 1.0 (opendatacommons.org/licenses/odbl/1-0)",
        "measured along the rail ways: " + std::to_string(std::lround(s.measured_metres)) + " m",
    };
    changed = false;
    draft.length = s.line_length;
    draft.curves = s.curves;
    draft.tunnels = s.tunnels;
    draft.boards = s.boards;
    draft.progressives = progressives(extract, route);
    // The boards are passed so that signals stay off their cells, and each rejected signal adds to
    // s.signals_skipped.
    draft.signals = signals(extract, route, s.line_length, s.boards, s.signals_skipped);
    s.signals_written = static_cast<int>(draft.signals.size());
    for (const StationFound& f : s.stations) {
        bool lost = false;
        // The warning shows the written bytes decoded back to UTF-8.
        const std::string name = name_1252(f.name, lost);
        if (lost) {
            s.warnings.push_back("\"" + f.name +
                                 "\" holds characters Windows-1252 cannot; written as \"" +
                                 utf8_from_1252(name) + "\"");
        }
        // The time stays 0 until time_stations sets it.
        draft.stations.push_back({f.position, name, 0});
    }
    draft.clock = request.depart;
    // time_stations needs draft.clock set first. Its times are copied back by index, which holds
    // because draft.stations is built one for one from s.stations.
    s.timing = time_stations(draft, request);
    for (std::size_t i = 0; i < s.stations.size(); ++i) s.stations[i].time = draft.stations[i].time;
    // The texts are written after timing, so their station rows carry the times.
    s.line_text = line_text(draft);
    s.train_text = train_text(draft);
    return s;
}

}  // namespace railscen::import
