/*
 * Writes the line and train description texts from a Draft. Each text is made of CR LF rows, each
 * row a keyword followed by its values, with bracketed section headers and comment rows that begin
 * "- ". Both texts open with the draft's heading as comments and close at [fine], and both pass
 * through laid_out_text before they are returned. Many values are fixed numbers written as they
 * stand.
 */
#include "import/draft_texts.h"

#include <string_view>

#include "description_text/text_layout.h"

namespace railscen::import {
namespace {

std::string fields(std::string_view keyword, const std::vector<std::string>& values) {
    std::string row(keyword);
    // Every value gets its separator, an empty one too, so a row keeps its column count. Example:
    // fields("pendenza", {"0", "0"}) gives "pendenza,  0,  0\r\n".
    for (const std::string& v : values) row += ",  " + v;
    return row + "\r\n";
}

std::string n(std::int64_t v) {
    return std::to_string(v);
}

std::string heading(const Draft& draft) {
    std::string text;
    for (const std::string& line : draft.heading) text += "- " + line + "\r\n";
    return text;
}

constexpr std::string_view kProgressiveWords[] = {"uno", "due", "tre"};

}  // namespace

std::string line_text(const Draft& draft) {
    std::string t = heading(draft);
    t += "[generale]\r\n";
    t += fields("lunghezza percorso", {n(draft.length)});
    t += "- kilometric progressives: origin (m) - value (m) - flag (1 adds 100)\r\n";
    // Three progressive rows are always written, one for each word in kProgressiveWords. A missing
    // one is written from a default Progressive, origin 0 and value 0.
    for (std::size_t i = 0; i < 3; ++i) {
        const Progressive p = i < draft.progressives.size() ? draft.progressives[i] : Progressive{};
        t += fields("progressiva chilometrica " + std::string(kProgressiveWords[i]),
                    {n(p.origin), n(p.value), "0"});
    }
    t += fields("sfondo uno", {"0"});
    t += fields("sfondo due", {"1"});
    t += fields("sfondo tre", {"0"});
    t += "[curve]\r\n";
    t += "- curves fitted to the track: s left or d right and the class 1 (10000 m) to 6 (333 m) "
         "- start - length\r\n";
    for (const CurveRecord& c : draft.curves) {
        // The side letter and the class are glued to the keyword: a left curve of class 3 gives
        // "curvas3".
        t += fields(std::string("curva") + (c.left ? "s" : "d") + n(c.curve_class),
                    {n(c.start), n(c.length)});
    }
    t += "[pendenze]\r\n";
    t += "- the extract gives no heights: the line is drawn flat\r\n";
    t += fields("pendenza", {"0", "0"});
    t += "[montagne]\r\n";
    t += "- tunnels: start (m) - end (m) - kind\r\n";
    for (const Stretch& s : draft.tunnels) t += fields("montagna", {n(s.start), n(s.end), "11"});
    t += "[cartelli]\r\n";
    t += "- speed boards where the tagged maximum speed changes: position - three speeds and "
         "stripes on the left\r\n";
    for (const SpeedBoard& b : draft.boards) {
        // The same speed fills all three speed places, and the empty values keep their column
        // places.
        t += fields("indicatori_vmax",
                    {n(b.position), n(b.kmh), n(b.kmh), n(b.kmh), "0", "", "", "", "0"});
    }
    t += "[indicazioni]\r\n";
    t += "[fine]\r\n";
    return laid_out_text(t);
}

std::string train_text(const Draft& draft) {
    std::string t = heading(draft);
    t += "\r\n[generale]\r\n";
    t += fields("percentuale massa frenata", {"100"});
    t += fields("numero vetture", {"5"});
    t += fields("sabbia", {"100"});
    t += "- the clock at the start: hour minute second\r\n";
    // The time parts are split by blanks, not commas, so they make one value. 30600 s gives "8  30
    // 0". The hour is not wrapped here.
    t += "orologio,  " + n(draft.clock / 3600) + "  " + n(draft.clock / 60 % 60) + "  " +
         n(draft.clock % 60) + "\r\n";
    t += "[aderenze]\r\n";
    t += fields("aderenza", {"0", "100"});
    t += "[vel_limite]\r\n";
    t += "- speed limit: the line's tagged maximum speed\r\n";
    for (std::size_t i = 0; i < draft.boards.size(); ++i) {
        const SpeedBoard& b = draft.boards[i];
        // The first limit is written at position 0 rather than at its board's position, so it
        // holds from the line's start.
        t += fields("velocita", {n(i == 0 ? 0 : b.position), n(b.kmh)});
    }
    t += "[stazioni]\r\n";
    t += "- station: position - category - length - 10 settings - hour minute second - name\r\n";
    for (std::size_t i = 0; i < draft.stations.size(); ++i) {
        const DraftStation& s = draft.stations[i];
        const std::int64_t time = s.time;
        // A run past midnight goes on with the next day's hours.
        const std::vector<std::string> when = {n(time / 3600 % 24), n(time / 60 % 60),
                                               n(time % 60)};
        std::vector<std::string> row;
        // The origin takes category 8. The other stations take category 4, with draft.stop_seconds
        // as the last of their ten settings.
        if (i == 0) {
            row = {n(s.position), "8", "400", "0", "0", "0", "1", "1", "0", "3", "1", "1", "1"};
        } else {
            row = {n(s.position),        "4", "400", "1", "0", "1", "1", "1", "0", "2", "1", "1",
                   n(draft.stop_seconds)};
        }
        row.insert(row.end(), when.begin(), when.end());
        row.push_back(s.name);
        t += fields("stazione", row);
    }
    t += "[rallentamenti]\r\n";
    t += "[segnali]\r\n";
    t += "- main signals facing the train: position - left head sx s1 s2 s3 - rapp - right head "
         "dx d1 d2 d3 - tempo\r\n";
    for (const std::int64_t p : draft.signals) {
        // Each signal row is its position followed by ten fixed values.
        t += fields("segnale", {n(p), "2", "3", "0", "0", "0", "0", "0", "0", "0", "0"});
    }
    t += "[codici]\r\n";
    t += "[fine]\r\n";
    return laid_out_text(t);
}

}  // namespace railscen::import
