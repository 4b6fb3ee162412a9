// railscen new NAME DIR: a name the scenario can hold makes a pair that checks clean; any other
// name is refused with the names that work, and nothing is written.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_tool.h"

namespace railscen {
namespace {

using testing::TempFolder;

TEST(NewCommand, ANameTheScenarioCannotHoldIsRefusedAndNothingWritten) {
    struct Case {
        std::vector<std::string> args;  // after "new"
        std::string says;               // the start of the message after "railscen: "
    };
    const Case cases[] = {
        {{"", "out"}, "NAME: a name may not be empty"},
        {{"a/b", "out"}, "NAME: a path separator (/ or \\) may not stand in a name"},
        {{"..\\..\\evil", "out"}, "NAME: a path separator (/ or \\) may not stand in a name"},
        {{"..", "out"}, "NAME: \"..\" names a folder"},
        {{"L_linea.txt", "out"}, "NAME: \"L_linea.txt\" is a file name; give the name alone"},
        {{"\xe6\xbc\xa2", "out"}, "NAME cannot be stored in Windows-1252"},
        {{"L", "out", "--train-name", "R:1"}, "--train-name: none of <>:\"|?* may stand"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        TempFolder dir;
        std::vector<std::string> args = {"new"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const testing::ToolRun run = testing::tool(dir.path(), args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err.rfind("railscen: " + c.says, 0), 0u) << run.err;
        EXPECT_NE(run.err.find("such as VELARO-CUSTRA"), std::string::npos) << run.err;
        EXPECT_TRUE(testing::folder_listing(dir.path()).empty());
    }
}

// An accented name is stored in Windows-1252 and names its files in the system's own form.
TEST(NewCommand, AnAccentedNameMakesAPairThatChecksClean) {
    TempFolder dir;
    const testing::ToolRun made = testing::tool(dir.path(), {"new", "Citt\xc3\xa0", "."});
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(testing::folder_listing(dir.path()),
              (std::vector<std::string>{"Citt\xc3\xa0_R 1-.txt", "Citt\xc3\xa0_linea.txt"}));
    const testing::ToolRun checked =
        testing::tool(dir.path(), {"check", "Citt\xc3\xa0_linea.txt", "Citt\xc3\xa0_R 1-.txt"});
    EXPECT_EQ(checked.status, 0) << checked.err;
}

}  // namespace
}  // namespace railscen
