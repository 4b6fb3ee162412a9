// The one table of warning kinds: every warning names its kind from it, and the SARIF rules and
// docs/format.md take their words from it. docs/format.md is the tables of records, error codes
// and warnings.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "support/test_support.h"
#include "warnings/warnings.h"

namespace railscen {
namespace {

using analysis::kWarningKinds;
using analysis::WarningKind;

// A warning's name is looked up while its call compiles.
static_assert(kWarningKinds[analysis::warning_kind_index("cut-off")].name == "cut-off");
static_assert(analysis::warning_kind_index("no-such-kind") == kWarningKinds.size());

bool one_line(std::string_view text) {
    return !text.empty() && text.find('\n') == std::string_view::npos && text.front() != ' ' &&
           text.back() != ' ';
}

// Names are what a message shows in brackets and a SARIF rule's id: lower-case words joined by
// hyphens, each once. The summary is one line in lower case, as a message's words are; the
// description is whole sentences.
TEST(WarningKinds, EveryKindHasItsNameAndItsWords) {
    std::set<std::string_view> names;
    for (const WarningKind& kind : kWarningKinds) {
        SCOPED_TRACE(std::string(kind.name));
        ASSERT_FALSE(kind.name.empty());
        EXPECT_EQ(kind.name.find_first_not_of("abcdefghijklmnopqrstuvwxyz-"),
                  std::string_view::npos);
        EXPECT_NE(kind.name.front(), '-');
        EXPECT_TRUE(names.insert(kind.name).second) << "named twice";
        EXPECT_EQ(analysis::find_warning_kind(kind.name), &kind);

        EXPECT_TRUE(one_line(kind.summary));
        EXPECT_TRUE(std::islower(static_cast<unsigned char>(kind.summary.front())));
        EXPECT_NE(kind.summary.back(), '.');
        EXPECT_TRUE(one_line(kind.description));
        EXPECT_TRUE(std::isupper(static_cast<unsigned char>(kind.description.front())));
        EXPECT_EQ(kind.description.back(), '.');
        EXPECT_NE(kind.description, kind.summary);
    }
    EXPECT_EQ(analysis::find_warning_kind("no-such-kind"), nullptr);
    EXPECT_EQ(analysis::find_warning_kind(""), nullptr);
}

// A warning made for a kind carries the table's name, which the text, JSON and SARIF outputs
// show.
TEST(WarningKinds, AWarningCarriesItsKindsName) {
    const Diagnostic d = analysis::warning("order", {SourceFile::kTrain, 3, 11}, "words");
    EXPECT_EQ(d.severity, Severity::kWarning);
    EXPECT_EQ(d.name, "order");
    // An error kind's finding is an error without a code.
    const Diagnostic e = analysis::warning("value", {SourceFile::kTrain, 3, 11}, "words");
    EXPECT_EQ(e.severity, Severity::kError);
    EXPECT_EQ(e.code, 0);
    EXPECT_TRUE(is_finding(e));
    EXPECT_EQ(d.reason, "words");
    EXPECT_EQ(analysis::has_cut_off_warning({d}), false);
    EXPECT_EQ(analysis::has_cut_off_warning(
                  {d, analysis::warning("cut-off", {SourceFile::kLine, 8, 1}, "cut")}),
              true);
}

TEST(WarningKinds, TheDocumentIsTheTables) {
    const std::string document =
        testing::read_bytes(std::filesystem::path(RAILSCEN_SOURCE_DIR) / "docs" / "format.md");
    EXPECT_EQ(document, analysis::reference_markdown())
        << "docs/format.md and the tables differ: railscen explain --markdown > docs/format.md";
}

}  // namespace
}  // namespace railscen
