// railscen fmt replaces a text only where its user may edit it alone: a text of another user's,
// one with other hard links, or one read-only for the user is named and left as it is.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "cli_tool.h"

namespace railscen {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

const std::string kNotLaidOut =
    "[generale]\r\nlunghezza percorso,20000\r\n[curve]\r\ncurvas3,500,150\r\n[fine]\r\n";

struct Case {
    const char* what;
    std::function<void(const fs::path& text)> prepare;
    bool as_root_only;  // the case needs to hand the file to another user
    bool as_user_only;  // root may write a read-only file, as its shell would
    std::string says;   // the end of the message; empty: laid out
};

TEST(FmtCommand, ATextItsUserMayNotEditAloneIsLeftAsItIs) {
    const bool root = ::geteuid() == 0;
    const Case cases[] = {
        {"a text of the user's own", [](const fs::path&) {}, false, false, ""},
        {"a text with another hard link",
         [](const fs::path& text) { fs::create_hard_link(text, text.parent_path() / "link.txt"); },
         false, false, "it has 2 hard links, which a replacement would split"},
        {"a text of another user's",
         [](const fs::path& text) { ASSERT_EQ(::chown(text.c_str(), 65534, 65534), 0); }, true,
         false, "it belongs to another user, who would lose it to you"},
        {"a read-only text",
         [](const fs::path& text) { fs::permissions(text, fs::perms::owner_read); }, false, true,
         "it is read-only for you (Permission denied)"},
    };
    for (const Case& c : cases) {
        if ((c.as_root_only && !root) || (c.as_user_only && root)) continue;
        SCOPED_TRACE(c.what);
        TempFolder dir;
        const fs::path text = dir.path() / "L_linea.txt";
        write_file(text, kNotLaidOut);
        c.prepare(text);
        const testing::ToolRun run = testing::tool(dir.path(), {"fmt", "L_linea.txt"});
        if (c.says.empty()) {
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_NE(testing::read_bytes(text), kNotLaidOut);
            continue;
        }
        EXPECT_EQ(run.status, 3);
        EXPECT_EQ(run.err, "railscen: L_linea.txt: left as it is: " + c.says + "\n");
        EXPECT_EQ(testing::read_bytes(text), kNotLaidOut);
        fs::permissions(text, fs::perms::owner_all);
    }
}

}  // namespace
}  // namespace railscen
