/*
 * Maps a keyword field, the first field of a record, to the records it names. It runs substring
 * tests in a fixed order with no else, so one field can yield several records. The other functions
 * class a field as a comment or as a section boundary, pull the curve class and the repetition
 * code count out of a keyword, and give the spelt-out keyword lists used for suggestions.
 */
#include "description_text/keywords.h"

#include "description_text/field_reader.h"

namespace railscen {

GeneralMatches general_matches(std::string_view kw) {
    GeneralMatches found;
    // Appends in call order, so the list comes out in test order and the handlers later run in
    // that same order.
    auto test = [&](bool holds, GeneralRecord record) {
        if (holds) found.push_back(record);
    };
    test(contains_any_case(kw, "percorso") && contains_any_case(kw, "lunghezza"),
         GeneralRecord::kLength);
    // The number words are matched exactly, so "progressiva chilometrica tre" gives
    // kProgressiveTre and nothing else, and "sfondo due" gives only kBackgroundDue.
    test(contains_exact(kw, "tre") && contains_exact(kw, "progressiva"),
         GeneralRecord::kProgressiveTre);
    test(contains_exact(kw, "due") && contains_exact(kw, "progressiva"),
         GeneralRecord::kProgressiveDue);
    test(contains_exact(kw, "uno") && contains_exact(kw, "progressiva"),
         GeneralRecord::kProgressiveUno);
    test(contains_exact(kw, "sfondo") && contains_exact(kw, "uno"), GeneralRecord::kBackgroundUno);
    test(contains_exact(kw, "sfondo") && contains_exact(kw, "due"), GeneralRecord::kBackgroundDue);
    test(contains_exact(kw, "sfondo") && contains_exact(kw, "tre"), GeneralRecord::kBackgroundTre);
    test(contains_exact(kw, "segnali") && contains_exact(kw, "ripetizione"),
         GeneralRecord::kSignalRepetition);
    return found;
}

ObjectMatches object_matches(std::string_view kw, bool with_plan) {
    ObjectMatches found;
    auto test = [&](bool holds, ObjectRecord record) {
        if (holds) found.push_back(record);
    };
    test(contains_any_case(kw, "pendenza"), ObjectRecord::kGradient);
    // Without a plan, curves are not read: their fields become keyword fields of their own.
    test(with_plan && contains_any_case(kw, "curva"), ObjectRecord::kCurve);
    test(contains_any_case(kw, "montagna"), ObjectRecord::kMountain);
    test(contains_any_case(kw, "indicatori_v"), ObjectRecord::kSpeedBoard);
    // Both parts are needed: "cartello_indicatore" matches, but a bare "cartello" does not.
    test(contains_any_case(kw, "cartello") && contains_any_case(kw, "indicat"),
         ObjectRecord::kSignBoard);
    return found;
}

TrainMatches train_matches(std::string_view kw) {
    TrainMatches found;
    auto test = [&](bool holds, TrainRecord record) {
        if (holds) found.push_back(record);
    };
    // kBrakedMass needs both words, so "percentuale massa frenata" matches it, while a field
    // holding only "massa" matches no train record.
    test(contains_any_case(kw, "frenata") && contains_any_case(kw, "massa"),
         TrainRecord::kBrakedMass);
    test(contains_any_case(kw, "vetture"), TrainRecord::kCars);
    test(contains_any_case(kw, "velocit"), TrainRecord::kSpeedLimit);
    test(contains_any_case(kw, "aderenza"), TrainRecord::kAdhesion);
    test(contains_any_case(kw, "orologio"), TrainRecord::kClock);
    test(contains_any_case(kw, "sabbia"), TrainRecord::kSand);
    test(contains_any_case(kw, "segnale"), TrainRecord::kSignal);
    test(contains_any_case(kw, "rallentamento"), TrainRecord::kSlowdown);
    test(contains_any_case(kw, "abbattimento"), TrainRecord::kCodeRow);
    test(contains_any_case(kw, "stazione"), TrainRecord::kStation);
    return found;
}

// Example: "[curve]" closes the section, while "- [note]" and a field without both brackets do
// not. The hyphen counts only as the first non-blank byte.
bool ends_general_section(std::string_view kw) {
    if (!contains_exact(kw, "[") || !contains_exact(kw, "]")) return false;
    const std::size_t first = kw.find_first_not_of(' ');
    return first == std::string_view::npos || kw[first] != '-';
}

// A hyphen anywhere counts, so a field such as "a-b" is taken as a comment too.
bool is_comment_field(std::string_view field) {
    return contains_exact(field, "-");
}

bool opens_general_section(std::string_view field) {
    return contains_any_case(field, "[generale]");
}

std::optional<double> curve_curvature(std::string_view kw) {
    static constexpr double kPerClass[] = {0.0001, 0.0002, 0.0004, 0.001, 0.002, 0.003};
    // Digits are tried from 1 upward, so the smallest class digit present wins wherever it stands.
    // "curvas3" gives 0.0004, made -0.0004 by its "s", and "curvad4" gives 0.001.
    for (int digit = 1; digit <= 6; ++digit) {
        if (kw.find(static_cast<char>('0' + digit)) != std::string_view::npos) {
            const double k = kPerClass[digit - 1];
            return contains_any_case(kw, "s") ? -k : k;
        }
    }
    return std::nullopt;
}

std::optional<int> repetition_code_count(std::string_view kw) {
    // "4" is tried first, so a keyword holding both digits counts 4 codes.
    if (contains_exact(kw, "4")) return 4;
    if (contains_exact(kw, "9")) return 9;
    return std::nullopt;
}

std::span<const std::string_view> line_keywords() {
    // Static storage keeps the returned span valid after the call.
    static constexpr std::string_view kWords[] = {
        "lunghezza percorso",
        "progressiva chilometrica",
        "sfondo",
        "ripetizione segnali",
        "pendenza",
        "curva",
        "montagna",
        "indicatori_vmax",
        "cartello_indicatore",
    };
    return kWords;
}

std::span<const std::string_view> train_keywords() {
    static constexpr std::string_view kWords[] = {
        "percentuale massa frenata",
        "numero vetture",
        "velocita",
        "aderenza",
        "orologio",
        "sabbia",
        "segnale",
        "rallentamento",
        "abbattimento",
        "stazione",
    };
    return kWords;
}

}  // namespace railscen
