/*
 * Checks the keyword tests that sort description-text fields into records: which general, object
 * and train records a field matches and in what order, and the signed curvature a curve keyword
 * gives. It also checks the rules that end or open the general section, spot comment fields and
 * read the signal repetition code count. Each test passes literal fields to one function and
 * compares its result, so no state passes between tests.
 */
#include "description_text/keywords.h"

#include <gtest/gtest.h>

namespace railscen {
namespace {

TEST(Keywords, GeneralRecordsByTheirTestsInOrder) {
    using G = GeneralRecord;
    using V = GeneralMatches;
    // An all-capitals field still matches the length record, yet a capitalised progressive field
    // matches nothing, so general matching ignores case for some records and not for others.
    EXPECT_EQ(general_matches("LUNGHEZZA PERCORSO"), V{G::kLength});
    EXPECT_EQ(general_matches("Progressiva chilometrica uno"), V{});  // exact case
    EXPECT_EQ(general_matches("progressiva chilometrica tre"), V{G::kProgressiveTre});
    EXPECT_EQ(general_matches("sfondo due"), V{G::kBackgroundDue});
    EXPECT_EQ(general_matches("ripetizione segnali 4 codici"), V{G::kSignalRepetition});
    // No "else": a field passing two tests runs both handlers in test order.
    EXPECT_EQ(general_matches("progressiva uno sfondo"),
              (V{G::kProgressiveUno, G::kBackgroundUno}));
}

TEST(Keywords, ObjectRecordsAndCurvesOnlyWithAPlan) {
    using O = ObjectRecord;
    using V = ObjectMatches;
    EXPECT_EQ(object_matches("PENDENZA", true), V{O::kGradient});
    EXPECT_EQ(object_matches("curvas3", true), V{O::kCurve});
    // The plan flag gates the curve record alone: the same keyword gives no match when it is
    // false, while the other records above are tested with it true.
    EXPECT_EQ(object_matches("curvas3", false), V{});
    EXPECT_EQ(object_matches("indicatori_vmax", true), V{O::kSpeedBoard});
    EXPECT_EQ(object_matches("cartello_indicatore", true), V{O::kSignBoard});
    // The bare word "cartello" is not enough for the sign board record, though
    // "cartello_indicatore" is.
    EXPECT_EQ(object_matches("cartello", true), V{});
    // Each header holds a record word ("curve", "pendenze", "cartelli"), yet none of them matches.
    for (const char* header :
         {"[curve]", "[pendenze]", "[montagne]", "[cartelli]", "[indicazioni]", "[fine]"}) {
        EXPECT_EQ(object_matches(header, true), V{}) << header;
    }
}

TEST(Keywords, TrainRecordsIgnoreCaseAndMatchPrefixes) {
    using T = TrainRecord;
    using V = TrainMatches;
    EXPECT_EQ(train_matches("STAZIONE"), V{T::kStation});
    // The trailing "XYZ" is ignored, so the speed limit test matches a field that begins with the
    // word.
    EXPECT_EQ(train_matches("velocitaXYZ"), V{T::kSpeedLimit});
    EXPECT_EQ(train_matches("percentuale massa frenata"), V{T::kBrakedMass});
    // The second word of "massa frenata" alone does not give the braked mass record.
    EXPECT_EQ(train_matches("frenata"), V{});
    for (const char* header : {"[aderenze]", "[vel_limite]", "[stazioni]", "[rallentamenti]",
                               "[segnali]", "[codici]", "[fine]"}) {
        EXPECT_EQ(train_matches(header), V{}) << header;
    }
}

// A keyword holding every word of a list passes every test, in test order: the lists hold
// room for all of them.
TEST(Keywords, AKeywordWithEveryWordMatchesEveryRecord) {
    using G = GeneralRecord;
    EXPECT_EQ(general_matches("lunghezza percorso progressiva tre due uno sfondo segnali "
                              "ripetizione"),
              (GeneralMatches{G::kLength, G::kProgressiveTre, G::kProgressiveDue,
                              G::kProgressiveUno, G::kBackgroundUno, G::kBackgroundDue,
                              G::kBackgroundTre, G::kSignalRepetition}));
    using O = ObjectRecord;
    EXPECT_EQ(
        object_matches("pendenza curva montagna indicatori_v cartello", true),
        (ObjectMatches{O::kGradient, O::kCurve, O::kMountain, O::kSpeedBoard, O::kSignBoard}));
    using T = TrainRecord;
    EXPECT_EQ(train_matches("massa frenata vetture velocita aderenza orologio sabbia segnale "
                            "rallentamento abbattimento stazione"),
              (TrainMatches{T::kBrakedMass, T::kCars, T::kSpeedLimit, T::kAdhesion, T::kClock,
                            T::kSand, T::kSignal, T::kSlowdown, T::kCodeRow, T::kStation}));
}

TEST(Keywords, CurveClassIsTheFirstDigitOneToSixAndSideIsAnS) {
    struct Case {
        const char* keyword;
        std::optional<double> k;
    };
    // A final "s" of either case gives a negative value, and "d" or no letter a positive one. The
    // first digit picks the size: "curvad12" reads 1 and gives 0.0001. A 7, or no digit at all,
    // gives nullopt.
    const Case cases[] = {
        {"curvas3", -0.0004}, {"curvaS2", -0.0002},     {"curva2", 0.0002},
        {"curvad12", 0.0001}, {"curvad4", 0.001},       {"curvas6", -0.003},
        {"curvad5", 0.002},   {"curvad", std::nullopt}, {"curvad7", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(curve_curvature(c.keyword), c.k) << c.keyword;
}

TEST(Keywords, SectionRulesAndCodeCount) {
    EXPECT_TRUE(ends_general_section("[curve]"));
    // Both brackets, in either order and with blanks around them, end the section. A field without
    // ']' does not, and neither does one whose first non-blank character is '-'.
    EXPECT_TRUE(ends_general_section("  x]y[  "));
    EXPECT_FALSE(ends_general_section("  -[commento]"));
    EXPECT_FALSE(ends_general_section("[curve"));
    EXPECT_TRUE(opens_general_section("xx[GENERALE]"));
    EXPECT_TRUE(is_comment_field("--- note"));
    EXPECT_EQ(repetition_code_count("ripetizione segnali 4 codici"), 4);
    EXPECT_EQ(repetition_code_count("ripetizione segnali 9 codici"), 9);
    // Only one digit is read, so "49" gives 4. With no digit the count is nullopt.
    EXPECT_EQ(repetition_code_count("ripetizione segnali 49"), 4);
    EXPECT_EQ(repetition_code_count("ripetizione segnali"), std::nullopt);
}

}  // namespace
}  // namespace railscen
