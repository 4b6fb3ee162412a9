// railscen fmt replaces a text only where its user may edit it alone: a text of another user's,
// one with other hard links, or one read-only for the user is named and left as it is. It names
// the errors the text holds, checked with the partner beside it or alone.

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

// A text from `new` with one field replaced: the row that begins with `row`, its `old` made `now`.
std::string edited(const fs::path& file, const std::string& row, const std::string& old,
                   const std::string& now) {
    std::string text = testing::read_bytes(file);
    const std::size_t at = text.find(old, text.find(row));
    text.replace(at, old.size(), now);
    return text;
}

TEST(FmtCommand, NamesTheErrorsOfTheTextItFormats) {
    // A board of 112 km/h, which the cells hold as 110: an error of the line text itself.
    const std::string board_error =
        "error: speed board vas 112 km/h is written as 110 km/h: speed boards are whole "
        "multiples of 5 [value]";
    struct FmtCase {
        const char* what;
        bool bad_line;     // the line holds the board of 112 km/h
        bool bad_train;    // the train holds a time of 25 hours
        bool partner;      // the train text lies beside the line
        std::string ends;  // the end of what fmt says of the line text; empty: nothing
    };
    const FmtCase cases[] = {
        {"an error, checked with the partner", true, false, true,
         "railscen: Demo_linea.txt: holds 1 error (checked with Demo_R 1-.txt)\n"},
        {"an error, checked alone", true, false, false,
         "railscen: Demo_linea.txt: holds 1 error (checked alone: no partner text beside it)\n"},
        {"the partner's error is the partner's", false, true, true, ""},
        {"a sound text", false, false, true, ""},
    };
    for (const FmtCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        ASSERT_EQ(testing::tool(dir.path(), {"new", "Demo", "."}).status, 0);
        const fs::path line = dir.path() / "Demo_linea.txt";
        const fs::path train = dir.path() / "Demo_R 1-.txt";
        if (c.bad_line) write_file(line, edited(line, "indicatori_vmax", "100", "112"));
        if (c.bad_train) write_file(train, edited(train, "orologio", "7", "25"));
        if (!c.partner) fs::remove(train);
        const std::string before = testing::read_bytes(line);

        const testing::ToolRun run = testing::tool(dir.path(), {"fmt", "Demo_linea.txt"});
        EXPECT_EQ(run.status, 0) << run.err;  // the layout's status
        if (c.ends.empty()) {
            EXPECT_EQ(run.err, "");
            continue;
        }
        EXPECT_NE(run.err.find("Demo_linea.txt:"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(board_error), std::string::npos) << run.err;
        ASSERT_GE(run.err.size(), c.ends.size());
        EXPECT_EQ(run.err.substr(run.err.size() - c.ends.size()), c.ends);
        // Named, and still laid out: the errors are the author's to mend.
        EXPECT_EQ(testing::read_bytes(line), before);
        EXPECT_EQ(testing::tool(dir.path(), {"fmt", "--check", "Demo_linea.txt"}).status, 0);
    }
}

}  // namespace
}  // namespace railscen
