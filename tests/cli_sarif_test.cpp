// --format sarif: the diagnostics as a SARIF 2.1.0 log, read back here and held against the
// JSON records it is made from. The log's validity against the standard is proved by the
// validator (tests/sarif/validate.mjs).

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli_tool.h"
#include "model/error_codes.h"
#include "model/file_io.h"
#include "report/diagnostics.h"
#include "support/test_support.h"
#include "warnings/kinds.h"

namespace railscen {
namespace {

using testing::line_text;
using testing::TempFolder;
using testing::train_text;

// Where the Debian package installs docs/format.md, which every rule's help links into.
constexpr std::string_view kReference = "file:///usr/share/doc/railscen/format.md";

// A signal on a speed board's cell (error 16 with a note on the board) and a gradient row out
// of order (an "order" warning with a note on the row before).
void write_faulty_scenario(const std::filesystem::path& folder) {
    write_file(folder / "L_linea.txt",
               line_text({"indicatori_vmax,  6050,  100,  100,  105,  0,  ,  ,  ,  0",
                          "pendenza,  11000,  1", "pendenza,  1200,  2"}));
    write_file(folder / "L_T-.txt",
               train_text({"segnale,    6050,   2, 4, 0,  0, 0,    2,  2,0,0, 255"}));
}

nlohmann::json region_of(const nlohmann::json& record) {
    return {{"startLine", record.at("line")},
            {"startColumn", record.at("column")},
            {"endColumn", record.at("column").get<int>() + 1}};
}

TEST(CliSarif, EveryDiagnosticIsAResultMadeFromItsJsonRecord) {
    TempFolder folder;
    write_faulty_scenario(folder.path());
    const std::string version = testing::tool(folder.path(), {"--version"}).out;
    for (const char* command : {"check", "compile"}) {
        SCOPED_TRACE(command);
        const testing::ToolRun json =
            testing::tool(folder.path(), {command, "--format", "json", "L_linea.txt", "L_T-.txt"});
        const testing::ToolRun sarif =
            testing::tool(folder.path(), {command, "--format", "sarif", "L_linea.txt", "L_T-.txt"});
        EXPECT_EQ(sarif.status, 1);
        EXPECT_EQ(sarif.err, "");
        const nlohmann::json records = nlohmann::json::parse(json.out).at("diagnostics");
        const nlohmann::json log = nlohmann::json::parse(sarif.out);
        EXPECT_EQ(log.at("version"), "2.1.0");
        ASSERT_EQ(log.at("runs").size(), 1u);
        const nlohmann::json& run = log.at("runs")[0];
        const nlohmann::json& driver = run.at("tool").at("driver");
        EXPECT_EQ(driver.at("name"), "railscen");
        EXPECT_EQ("railscen " + driver.at("version").get<std::string>() + "\n", version);

        const nlohmann::json& results = run.at("results");
        ASSERT_EQ(records.size(), 2u) << json.out;
        ASSERT_EQ(results.size(), records.size()) << sarif.out;
        for (std::size_t i = 0; i < results.size(); ++i) {
            const nlohmann::json& record = records[i];
            const nlohmann::json& result = results[i];
            EXPECT_EQ(result.at("level"), record.at("severity"));
            EXPECT_EQ(result.at("message").at("text"), record.at("message"));
            EXPECT_EQ(result.at("locations"),
                      nlohmann::json::array({{{"physicalLocation",
                                               {{"artifactLocation", {{"uri", record.at("file")}}},
                                                {"region", region_of(record)}}}}}));
            // The rule the result names, by id and by index.
            const nlohmann::json& rule = driver.at("rules").at(result.at("ruleIndex").get<int>());
            EXPECT_EQ(rule.at("id"), result.at("ruleId"));
            EXPECT_EQ(rule.at("defaultConfiguration").at("level"), record.at("severity"));
            // Every note becomes a related location with its message.
            ASSERT_EQ(result.at("relatedLocations").size(), record.at("related").size());
            for (std::size_t n = 0; n < record.at("related").size(); ++n) {
                const nlohmann::json& note = record.at("related")[n];
                const nlohmann::json at{{"artifactLocation", {{"uri", note.at("file")}}},
                                        {"region", region_of(note)}};
                const nlohmann::json expected{{"id", n},
                                              {"message", {{"text", note.at("message")}}},
                                              {"physicalLocation", at}};
                EXPECT_EQ(result.at("relatedLocations")[n], expected);
            }
        }
        const nlohmann::json& error = results[0];
        EXPECT_EQ(error.at("ruleId"), "RS16");
        EXPECT_EQ(error.at("properties"),
                  (nlohmann::json{{"metres", 6050}, {"cell", records[0].at("cell")}}));
        ASSERT_EQ(error.at("relatedLocations").size(), 1u);
        EXPECT_EQ(error.at("relatedLocations")[0].at("physicalLocation").at("artifactLocation"),
                  (nlohmann::json{{"uri", "L_linea.txt"}}));
        const nlohmann::json& order = results[1];
        EXPECT_EQ(order.at("ruleId"), "order");
        EXPECT_FALSE(order.contains("properties"));
        // The rules in full: the words of the code and of the warning kind, and a link to
        // their headings in the format reference.
        const ErrorCodeInfo& signal = *find_error_code(16);
        const analysis::WarningKind& rows = *analysis::find_warning_kind("order");
        const nlohmann::json rules =
            nlohmann::json::array({{{"id", "RS16"},
                                    {"defaultConfiguration", {{"level", "error"}}},
                                    {"shortDescription", {{"text", signal.meaning}}},
                                    {"fullDescription", {{"text", signal.raised_by}}},
                                    {"help", {{"text", signal.remedy}}},
                                    {"helpUri", std::string(kReference) + "#error-16"}},
                                   {{"id", "order"},
                                    {"defaultConfiguration", {{"level", "warning"}}},
                                    {"shortDescription", {{"text", rows.summary}}},
                                    {"fullDescription", {{"text", rows.description}}},
                                    {"helpUri", std::string(kReference) + "#warning-order"}}});
        EXPECT_EQ(driver.at("rules"), rules);
    }
}

TEST(CliSarif, ACleanScenarioIsALogWithNoResults) {
    TempFolder folder;
    ASSERT_EQ(testing::tool(folder.path(), {"sources", "."}).status, 0);
    const FileNames names = file_names(kScenarioLineName, kScenarioTrainName);
    const testing::ToolRun run = testing::railscen(
        folder.path(),
        {"check", "--format", "sarif", names.line_description, names.train_description});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    const nlohmann::json log = nlohmann::json::parse(run.out);
    EXPECT_EQ(log.at("runs")[0].at("results"), nlohmann::json::array());
    EXPECT_EQ(log.at("runs")[0].at("tool").at("driver").at("rules"), nlohmann::json::array());
}

// A record as diagnostic_records makes it, at a file or at none.
nlohmann::json record_at(const nlohmann::json& file, const nlohmann::json& line) {
    return {{"severity", "warning"},
            {"code", nullptr},
            {"name", "swapped"},
            {"message", "m"},
            {"file", file},
            {"line", line},
            {"column", line.is_null() ? nlohmann::json(nullptr) : nlohmann::json(3)},
            {"metres", nullptr},
            {"cell", nullptr},
            {"related", nlohmann::json::array()}};
}

nlohmann::json only_result(const nlohmann::json& record) {
    return nlohmann::json::parse(report::diagnostics_sarif(nlohmann::json::array({record})))
        .at("runs")[0]
        .at("results")[0];
}

// The anchors a Markdown viewer gives the headings of docs/format.md: lower case, blanks as
// hyphens, other punctuation dropped; a heading met twice gets no plain anchor the second time.
std::map<std::string, int> reference_anchors() {
    const std::string document =
        testing::read_bytes(std::filesystem::path(RAILSCEN_SOURCE_DIR) / "docs" / "format.md");
    std::map<std::string, int> anchors;
    std::istringstream lines(document);
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with('#')) continue;
        std::string anchor;
        for (const char c : line.substr(line.find_first_not_of('#'))) {
            const auto u = static_cast<unsigned char>(c);
            if (std::isalnum(u) || c == '-' || c == '_') {
                anchor += static_cast<char>(std::tolower(u));
            } else if (c == ' ') {
                anchor += '-';
            }
        }
        if (anchor.starts_with('-')) anchor.erase(0, 1);
        ++anchors[anchor];
    }
    return anchors;
}

// Every rule a log can hold, of every code and every kind of warning and of one of each that
// this version does not know, has its two descriptions and a link to a heading that
// docs/format.md holds once.
TEST(CliSarif, EveryRuleIsDescribedAndLinksToItsHeading) {
    struct Case {
        nlohmann::json code;
        nlohmann::json name;
        std::string short_text;
        std::string full_text;  // empty: any words
        std::string anchor;
    };
    std::vector<Case> cases;
    for (const ErrorCodeInfo& e : error_code_table()) {
        cases.push_back({e.code, nullptr, std::string(e.meaning),
                         std::string(e.raised_by.empty() ? e.meaning : e.raised_by),
                         "error-" + std::to_string(e.code)});
    }
    for (const analysis::WarningKind& kind : analysis::kWarningKinds) {
        cases.push_back(
            {nullptr, kind.name, std::string(kind.summary), std::string(kind.description),
             (kind.severity == Severity::kError ? "error-" : "warning-") + std::string(kind.name)});
    }
    cases.push_back({999, nullptr, "unknown code", "", "error-codes"});
    cases.push_back({nullptr, nullptr, "a warning of an unknown kind", "", "warnings"});

    const std::map<std::string, int> anchors = reference_anchors();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.anchor);
        nlohmann::json record = record_at("L_linea.txt", 4);
        record["code"] = c.code;
        record["name"] = c.name;
        if (!c.code.is_null()) record["severity"] = "error";
        const nlohmann::json rule =
            nlohmann::json::parse(report::diagnostics_sarif(nlohmann::json::array({record})))
                .at("runs")[0]
                .at("tool")
                .at("driver")
                .at("rules")
                .at(0);
        EXPECT_EQ(rule.at("shortDescription").at("text"), c.short_text);
        const std::string full = rule.at("fullDescription").at("text");
        if (c.full_text.empty()) {
            EXPECT_FALSE(full.empty());
        } else {
            EXPECT_EQ(full, c.full_text);
        }
        EXPECT_EQ(rule.at("helpUri"), std::string(kReference) + "#" + c.anchor);
        const auto found = anchors.find(c.anchor);
        EXPECT_TRUE(found != anchors.end() && found->second == 1)
            << "docs/format.md has no single heading for #" << c.anchor;
    }
}

// File names become URIs: relative ones relative references, absolute ones file URIs, with
// every byte outside the unreserved characters percent-encoded.
TEST(CliSarif, FileNamesBecomeUris) {
    const std::pair<const char*, const char*> cases[] = {
        {"L_linea.txt", "L_linea.txt"},
        {"VELARO-CUSTRA _linea.txt", "VELARO-CUSTRA%20_linea.txt"},
        {"my line/R 1-.txt", "my%20line/R%201-.txt"},
        {"/srv/a b/L_linea.txt", "file:///srv/a%20b/L_linea.txt"},
        {"C:/Users/Anna/L_linea.txt", "file:///C:/Users/Anna/L_linea.txt"},
        {"citt\xc3\xa0:1#2%_linea.txt", "citt%C3%A0%3A1%232%25_linea.txt"},
    };
    for (const auto& [file, uri] : cases) {
        SCOPED_TRACE(file);
        EXPECT_EQ(only_result(record_at(file, 4))
                      .at("locations")[0]
                      .at("physicalLocation")
                      .at("artifactLocation")
                      .at("uri"),
                  uri);
    }
}

// A text as a whole has a location without a region; a diagnostic about no text has none.
TEST(CliSarif, LocationsFollowWhatTheRecordKnows) {
    EXPECT_EQ(only_result(record_at("L_linea.txt", nullptr)).at("locations"),
              nlohmann::json::parse(
                  R"([{"physicalLocation": {"artifactLocation": {"uri": "L_linea.txt"}}}])"));
    EXPECT_EQ(only_result(record_at(nullptr, nullptr)).at("locations"), nlohmann::json::array());
}

}  // namespace
}  // namespace railscen
