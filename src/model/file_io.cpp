/*
 * Reads whole text files under a byte limit and turns every failure into a FileError that quotes
 * the path and the reason; it also holds the platform-neutral parts of writing: the write-failure
 * text, the string form of write_file and the paired write. read_file and read_input_file both ask
 * status_of what the path leads to first, reject anything that is not a regular file through
 * not_a_file, and only then hand the path to read_whole, which enforces the limit while it reads.
 * They differ on a missing file: read_file answers nullopt, read_input_file throws. Reads fail as
 * input, writes and deletions as output.
 */
#include "model/file_io.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <vector>

// The platform parts (the writer, file identity and the folder lock) are in file_io_posix.cpp
// and file_io_win32.cpp.

namespace railscen {
namespace {

// Every read failure is an input failure whose message already quotes the path, so the printer can
// show it as it stands.
FileError read_failure(const std::filesystem::path& path, std::string_view reason) {
    return FileError(FailureKind::kInput, path,
                     "cannot read \"" + path.string() + "\": " + std::string(reason));
}

std::string too_large(std::uintmax_t max_bytes) {
    return "it holds more than " + std::to_string(max_bytes) + " bytes, the most a text may hold";
}

// Reads at most max_bytes + 1 bytes: a file that grows while it is read, or a sparse one of
// many gigabytes, costs no more than the limit.
std::string read_whole(const std::filesystem::path& path, std::uintmax_t max_bytes) {
    // Cleared first so that an open that fails without setting errno reports "cannot open", not a
    // reason left over from an earlier call.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw read_failure(path, errno != 0 ? std::strerror(errno) : "cannot open");
    }
    // In large blocks, whatever the size was when asked: the file may change meanwhile.
    std::string text;
    std::error_code ec;
    // The size is asked without throwing; when that fails, the early check and the reserve are
    // skipped and the limit rests on the loop alone.
    const std::uintmax_t expected = std::filesystem::file_size(path, ec);
    if (!ec && expected > max_bytes) throw read_failure(path, too_large(max_bytes));
    // Reserves up front only for a known size below 1 GiB; otherwise the string grows as the
    // blocks arrive.
    if (!ec && expected < (std::uintmax_t{1} << 30)) text.reserve(expected);
    char block[1 << 16];
    // The last, partial block makes read() fail, but gcount() still holds its bytes, so the tail
    // is kept; the loop ends on a read that yields nothing. A 70000-byte file comes in as 65536
    // and then 4464 bytes.
    while (in.read(block, sizeof block) || in.gcount() > 0) {
        text.append(block, static_cast<std::size_t>(in.gcount()));
        if (text.size() > max_bytes) throw read_failure(path, too_large(max_bytes));
    }
    // Only bad() counts: eof and fail are how the loop normally ends.
    if (in.bad()) throw read_failure(path, "read error");
    return text;
}

// Why a path that is there is no file to read, in words; empty for a regular file.
std::string not_a_file(const std::filesystem::file_status& status) {
    switch (status.type()) {
        case std::filesystem::file_type::regular:
            return {};
        case std::filesystem::file_type::directory:
            return "it is a folder";
        case std::filesystem::file_type::block:
        case std::filesystem::file_type::character:
            return "it is a device, not a file";
        case std::filesystem::file_type::fifo:
            return "it is a pipe (FIFO), not a file";
        case std::filesystem::file_type::socket:
            return "it is a socket, not a file";
        default:
            return "not a regular file";
    }
}

// The status of what a path leads to; a loop of symbolic links and other failures throw.
std::filesystem::file_status status_of(const std::filesystem::path& path) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    // A link loop gets its own words; a missing path falls through with a not_found status, so
    // each caller decides what missing means.
    if (ec == std::errc::too_many_symbolic_link_levels) {
        throw read_failure(path, "its symbolic links lead round in a loop");
    }
    if (ec && ec != std::errc::no_such_file_or_directory) {
        throw read_failure(path, ec.message());
    }
    return status;
}

}  // namespace

// The one wording of a write failure, shared by both platforms' writers and by write_error.
std::string write_failure(const std::filesystem::path& path, std::string_view reason) {
    return "cannot write \"" + path.string() + "\": " + std::string(reason);
}

FileError write_error(const std::filesystem::path& path, std::string_view reason) {
    return FileError(FailureKind::kOutput, path, write_failure(path, reason));
}

void write_file(const std::filesystem::path& target, std::string_view bytes) {
    // Views the same bytes as unsigned bytes for the span overload.
    write_file(target,
               std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

void write_text_pair(const std::filesystem::path& first, std::string_view first_bytes,
                     const std::filesystem::path& second, std::string_view second_bytes) {
    // The first text is written before the second is tried. Only a FileError from the second write
    // removes the first, ignoring any failure to remove it, and is then rethrown unchanged; any
    // other exception passes on and leaves the first file in place.
    write_file(first, first_bytes);
    try {
        write_file(second, second_bytes);
    } catch (const FileError&) {
        std::error_code ignored;
        std::filesystem::remove(first, ignored);
        throw;
    }
}

std::optional<std::string> read_file(const std::filesystem::path& path, std::uintmax_t max_bytes) {
    const std::filesystem::file_status status = status_of(path);
    if (status.type() == std::filesystem::file_type::not_found) return std::nullopt;
    if (const std::string why = not_a_file(status); !why.empty()) {
        throw read_failure(path, why);
    }
    return read_whole(path, max_bytes);
}

std::string read_input_file(const std::filesystem::path& path, std::uintmax_t max_bytes) {
    const std::filesystem::file_status status = status_of(path);
    if (status.type() == std::filesystem::file_type::not_found) {
        // A missing input is reported in the system's own words for ENOENT.
        throw read_failure(path, std::strerror(ENOENT));
    }
    if (const std::string why = not_a_file(status); !why.empty()) {
        throw read_failure(path, why);
    }
    std::error_code ec;
    // Checked before reading so that the message can name the exact size; read_whole still applies
    // the limit while it reads.
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec && size > max_bytes) {
        throw read_failure(path, "it holds " + std::to_string(size) + " bytes, more than the " +
                                     std::to_string(max_bytes) + " it can hold");
    }
    return read_whole(path, max_bytes);
}

void delete_file(const std::filesystem::path& path) {
    std::error_code ec;
    // remove() reports no error for a missing path, so only a real failure sets ec.
    std::filesystem::remove(path, ec);
    if (ec) {
        throw FileError(FailureKind::kOutput, path,
                        "cannot delete \"" + path.string() + "\": " + ec.message());
    }
}

}  // namespace railscen
