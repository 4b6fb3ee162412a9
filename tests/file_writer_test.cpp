/*
 * Exercises the file writer: file_names builds every output name by plain concatenation,
 * write_file replaces a target by way of a temporary file beside it, and write_file_in_pieces lets
 * a producer put bytes at any offset before the file is committed. Each test works in its own
 * TempFolder and checks the target's bytes and the folder listing afterwards, so a stray temporary
 * or a damaged earlier file shows up as a failure. Fault cases are staged in-process with
 * symlinks, folders, a file-size limit, failing producers and signals; file_identity, scrivi_righe
 * and list_bytes are checked at the end.
 */
#include "model/file_io.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <span>
#include <stdexcept>

#include "description_text/scrivi_righe.h"
#include "model/file_names.h"
#include "support/test_support.h"

namespace railscen {
namespace {

using testing::read_bytes;
using testing::TempFolder;

TEST(FileNames, PlainConcatenationKeepsTheBlanks) {
    // The line name's trailing blank and the blank inside the train name are kept; only the train
    // description adds "-" before ".txt", the others join with "_".
    const FileNames n = file_names("VELARO-CUSTRA ", "R 40817");
    EXPECT_EQ(n.line_description, "VELARO-CUSTRA _linea.txt");
    EXPECT_EQ(n.train_description, "VELARO-CUSTRA _R 40817-.txt");
    EXPECT_EQ(n.notes_sheet, "VELARO-CUSTRA _R 40817_note.txt");
    EXPECT_EQ(n.slowdown_form, "VELARO-CUSTRA _R 40817_rallentamenti.txt");
    EXPECT_EQ(n.timetable_sheet, "VELARO-CUSTRA _R 40817_scheda_treno.txt");
    EXPECT_EQ(n.plan_file, "VELARO-CUSTRA _linea.dat");
    EXPECT_EQ(n.scenario_file, "VELARO-CUSTRA _R 40817.sim");
    EXPECT_EQ(n.cell_file, "VELARO-CUSTRA _R 40817.dat");
}

TEST(WriteFile, ReplacesALongerEarlierFileWhole) {
    TempFolder dir;
    const auto target = dir.path() / "VELARO-CUSTRA _R 40817.sim";
    write_file(target, std::string(5000, 'x'));
    write_file(target, std::string("new"));
    // No tail of the 5000-byte file survives and no temporary is left beside it.
    EXPECT_EQ(read_bytes(target), "new");
    EXPECT_EQ(testing::folder_listing(dir.path()),
              std::vector<std::string>{"VELARO-CUSTRA _R 40817.sim"});
}

// The writer in process, under the faults it is built for. Each case prepares the folder, writes
// "later" over a target that held "earlier" (when the case says so) and states what the folder
// holds after: the target's bytes and mode, and the files beside it.
struct WriteCase {
    const char* what;
    // Runs after "earlier" has been written, so a case can block names or limit sizes for the
    // write under test only.
    std::function<void(const std::filesystem::path& dir)> prepare;
    bool earlier = true;       // a.dat holds "earlier" before the write
    std::string failure;       // the end of the FileError's text, or empty for success
    std::string target_after;  // what a.dat reads after
    std::vector<std::string> listing;
};

// The link points at a separate file whose bytes the case checks afterwards, showing the writer
// wrote nothing through the link.
void symlink_to_victim(const std::filesystem::path& dir, const std::string& name) {
    write_file(dir / "victim", std::string("victim's own bytes"));
    std::filesystem::create_symlink(dir / "victim", dir / name);
}

// The name the writer tries first for a.dat in this process.
std::string first_temporary() {
    // The temporary's name carries the process id, so a case can occupy exactly the name this
    // process would try first.
    return ".a.dat." + std::to_string(::getpid()) + ".tmp";
}

TEST(WriteFile, FaultsLeaveTheEarlierFileWholeAndNothingIsFollowed) {
    // The symlink-at-target case sets earlier to false because create_symlink throws when its name
    // already exists; the temporary-name cases expect the blocking entry to remain in the listing
    // next to the new a.dat.
    const std::vector<WriteCase> cases = {
        {"a plain replacement", [](const auto&) {}, true, "", "later", {"a.dat"}},
        {"a symlink at the target is replaced, its file untouched",
         [](const auto& dir) { symlink_to_victim(dir, "a.dat"); },
         false,
         "",
         "later",
         {"a.dat", "victim"}},
        {"a symlink at the first temporary name is passed over",
         [](const auto& dir) { symlink_to_victim(dir, first_temporary()); },
         true,
         "",
         "later",
         {first_temporary(), "a.dat", "victim"}},
        {"a folder at the first temporary name is passed over",
         [](const auto& dir) { std::filesystem::create_directory(dir / first_temporary()); },
         true,
         "",
         "later",
         {first_temporary(), "a.dat"}},
        {"a size limit fails the write",
         [](const auto&) {
             // Exceeding RLIMIT_FSIZE raises SIGXFSZ, which would end the test process; with it
             // ignored the write fails with EFBIG instead.
             ignore_file_size_signal();
             // A 3-byte soft limit lets "later" (5 bytes) fail partway, while "earlier" was
             // already written before prepare ran.
             const rlimit limit{3, RLIM_INFINITY};
             ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
         },
         true,
         std::string("a.dat\": ") + std::strerror(EFBIG),
         "earlier",
         {"a.dat"}},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        const auto target = dir.path() / "a.dat";
        if (c.earlier) write_file(target, std::string("earlier"));
        c.prepare(dir.path());
        std::string failure;
        try {
            write_file(target, std::string("later"));
        } catch (const FileError& e) {
            failure = e.what();
        }
        // The limit is process-wide, so it is lifted right after the write, before the reads, the
        // listing and the next case.
        rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &unlimited);
        if (c.failure.empty()) {
            EXPECT_EQ(failure, "");
        } else {
            // Only the end of the message is compared because its front carries the temporary
            // folder's path.
            EXPECT_TRUE(failure.ends_with(c.failure)) << failure;
        }
        EXPECT_EQ(read_bytes(target), c.target_after);
        // In every case the target ends as a regular file, including the case where it started as
        // a symlink.
        EXPECT_FALSE(std::filesystem::is_symlink(target));
        EXPECT_EQ(testing::folder_listing(dir.path()), c.listing);
        if (std::filesystem::exists(dir.path() / "victim")) {
            EXPECT_EQ(read_bytes(dir.path() / "victim"), "victim's own bytes");
        }
    }
}

TEST(WriteFile, AFolderAtTheTargetFailsBeforeAnythingIsCreated) {
    TempFolder dir;
    const auto blocked = dir.path() / "b.dat";
    std::filesystem::create_directories(blocked / "inside");
    try {
        write_file(blocked, std::string("bytes"));
        FAIL() << "expected a FileError";
    } catch (const FileError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "cannot write \"" + blocked.string() + "\": a folder has that name");
    }
    // The folder is found before any temporary is made: the listing holds only b.dat and its
    // contents are untouched.
    EXPECT_EQ(testing::folder_listing(dir.path()), std::vector<std::string>{"b.dat"});
    EXPECT_EQ(testing::folder_listing(blocked), std::vector<std::string>{"inside"});
}

TEST(WriteFile, AReplacedFileKeepsItsPermissionBits) {
    TempFolder dir;
    const auto target = dir.path() / "a.sim";
    for (const auto perms : {std::filesystem::perms(0444), std::filesystem::perms(0640),
                             std::filesystem::perms(0755)}) {
        write_file(target, std::string("earlier"));
        std::filesystem::permissions(target, perms);
        write_file(target, std::string("later"));
        // The mode set on the earlier file must appear on the replacement, read-only 0444
        // included.
        EXPECT_EQ(std::filesystem::status(target).permissions(), perms);
        EXPECT_EQ(read_bytes(target), "later");
        // Each round returns the mode to 0644 so every round starts from the same mode.
        std::filesystem::permissions(target, std::filesystem::perms(0644));
    }
}

TEST(WriteFileInPieces, PiecesInAnyOrderMakeTheFile) {
    TempFolder dir;
    const auto target = dir.path() / "a_linea.dat";
    // Long enough that the writer reserves the file's blocks first.
    std::string expected(3 << 20, '\0');
    // 3 << 20 is 3145728 bytes; with 251 prime the pattern does not line up with power-of-two
    // offsets, for example i = 40 gives 280 % 251 = 29.
    for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = static_cast<char>(i * 7 % 251);
    const auto bytes =
        std::span(reinterpret_cast<const std::uint8_t*>(expected.data()), expected.size());
    write_file(target, std::string("earlier"));
    write_file_in_pieces(target, bytes.size(), [&](const PutBytes& put) {
        const std::size_t half = bytes.size() / 2;
        // Putting the second half first shows that each piece lands at its own offset rather than
        // in call order.
        put(half, bytes.subspan(half));  // the second half first
        put(0, bytes.first(half));
    });
    EXPECT_EQ(read_bytes(target), expected);
    EXPECT_EQ(testing::folder_listing(dir.path()), std::vector<std::string>{"a_linea.dat"});
}

TEST(WriteFileInPieces, PiecesThatDoNotMakeUpTheFileLeaveTheEarlierOne) {
    struct Case {
        const char* what;
        std::function<void(const PutBytes&)> produce;
        std::string failure;  // the end of what() of the exception that passes on
    };
    const std::uint8_t five[] = {'l', 'a', 't', 'e', 'r'};
    // A piece at offset 1 with five bytes ends at 6, past the 5-byte file; four bytes leave one
    // uncovered; a producer's own exception passes out with its message.
    const std::vector<Case> cases = {
        {"a piece past the end", [&](const PutBytes& put) { put(1, five); },
         "a piece lies past the file's end"},
        {"too few bytes", [&](const PutBytes& put) { put(0, std::span(five).first(4)); },
         "the pieces do not make up the file"},
        {"the producer fails",
         [&](const PutBytes& put) {
             put(0, std::span(five).first(2));
             throw std::runtime_error("no more points");
         },
         "no more points"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        const auto target = dir.path() / "a.dat";
        write_file(target, std::string("earlier"));
        std::string failure;
        try {
            write_file_in_pieces(target, 5, c.produce);
        } catch (const std::exception& e) {
            failure = e.what();
        }
        EXPECT_TRUE(failure.ends_with(c.failure)) << failure;
        EXPECT_EQ(read_bytes(target), "earlier");
        // In all three cases the earlier file stays and no temporary is left.
        EXPECT_EQ(testing::folder_listing(dir.path()), std::vector<std::string>{"a.dat"});
    }
}

TEST(FileIdentity, SameFileHoweverSpelledAndHardLinked) {
    TempFolder dir;
    write_file(dir.path() / "L.txt", std::string("line"));
    write_file(dir.path() / "other.txt", std::string("line"));
    std::filesystem::create_hard_link(dir.path() / "L.txt", dir.path() / "link.txt");
    std::filesystem::create_directory(dir.path() / "sub");
    const auto id = file_identity(dir.path() / "L.txt");
    ASSERT_TRUE(id.has_value());
    // Identity follows the file, not its spelling: a path through sub/.. and . and a hard link
    // match, a file with the same bytes does not, and a missing file gives nullopt.
    EXPECT_EQ(file_identity(dir.path() / "sub" / ".." / "." / "L.txt"), id);
    EXPECT_EQ(file_identity(dir.path() / "link.txt"), id);
    EXPECT_NE(file_identity(dir.path() / "other.txt"), id);
    EXPECT_EQ(file_identity(dir.path() / "absent.txt"), std::nullopt);
}

TEST(ScriviRighe, WritesLinesBeforeTheMarkerWithCrLf) {
    TempFolder dir;
    const auto target = dir.path() / "x.txt";
    const std::string_view with_blank_and_empty[] = {"a ", "", "\xE8", kEndOfList, "never"};
    scrivi_righe(target, with_blank_and_empty);
    // Each line before kEndOfList gets "\r\n", the empty line and the trailing blank included;
    // "never" after the marker is not written.
    EXPECT_EQ(read_bytes(target), "a \r\n\r\n\xE8\r\n");
    const std::string_view only_marker[] = {kEndOfList};
    scrivi_righe(target, only_marker);
    EXPECT_TRUE(std::filesystem::exists(target));
    // A list holding only the marker still creates the file, empty.
    EXPECT_EQ(read_bytes(target), "");
}

TEST(ScriviRighe, AListWithoutMarkerStopsAtAThousandLines) {
    std::vector<std::string_view> many(1200, "l");
    // Without a marker 1000 of the 1200 lines are taken, each "l\r\n" of 3 bytes, giving 3000.
    EXPECT_EQ(list_bytes(many).size(), 3000u);
}

// A program ended by a signal while it writes leaves the earlier file whole and no temporary:
// the writer removes its temporary before the signal ends the program as it would.
TEST(WriteFile, ASignalMidWriteTakesTheTemporaryAway) {
    GTEST_FLAG_SET(death_test_style, "fast");  // the child writes into this test's folder
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        TempFolder dir;
        const auto target = dir.path() / "L_linea.txt";
        write_file(target, std::string("earlier"));
        // The child writes 5 of the 10 bytes and raises the signal; KilledBySignal requires it to
        // end by that same signal, and the parent then checks the folder it left.
        EXPECT_EXIT(write_file_in_pieces(target, 10,
                                         [signal](const PutBytes& put) {
                                             const std::uint8_t half[5] = {'l', 'a', 't', 'e', 'r'};
                                             put(0, half);
                                             std::raise(signal);
                                         }),
                    ::testing::KilledBySignal(signal), "");
        EXPECT_EQ(read_bytes(target), "earlier");
        EXPECT_EQ(testing::folder_listing(dir.path()), std::vector<std::string>{"L_linea.txt"});
    }
}

}  // namespace
}  // namespace railscen
