// The writer, file identity and the folder lock on Windows; paths go to the system as wide text.

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "model/file_io.h"

namespace railscen {
namespace {

// Up to this many temporary names are tried before the write gives up.
constexpr int kNameAttempts = 100;

std::string system_reason(DWORD error) {
    // The system's text for a Win32 error code.
    return std::system_category().message(static_cast<int>(error));
}

std::wstring hex(std::uint64_t v) {
    wchar_t text[17];
    // 16 zero-padded hex digits plus the terminator fill the 17 slots.
    std::swprintf(text, 17, L"%016llx", static_cast<unsigned long long>(v));
    return text;
}

std::uint64_t random_bits() {
    static thread_local std::mt19937_64 generator([] {
        std::random_device device;
        // Seeded from two random_device draws, the process id and the tick count. The generator is
        // thread_local, so each thread draws from its own without locking.
        return (std::uint64_t{device()} << 32) ^ device() ^ GetCurrentProcessId() ^
               GetTickCount64();
    }());
    return generator();
}

// A hidden sibling: ".NAME.PID.tmp" first, then with random bits when that name is taken.
std::filesystem::path temporary_name(const std::filesystem::path& target, int attempt) {
    // The target's name is cut to 200 wide characters. The first attempt depends only on the
    // process id; later attempts add random hex digits.
    std::wstring name = L"." + target.filename().wstring().substr(0, 200) + L"." +
                        std::to_wstring(GetCurrentProcessId());
    if (attempt > 0) name += L"-" + hex(random_bits());
    return target.parent_path() / (name + L".tmp");
}

}  // namespace

// Writes the bytes to an exclusively created temporary beside the target, closes it, carries a
// read-only flag across, and moves it over the target. On every failure after the temporary
// exists, fail_and_remove deletes it before throwing.
void write_file(const std::filesystem::path& target, std::span<const std::uint8_t> bytes) {
    auto fail = [&](DWORD error) { throw write_error(target, system_reason(error)); };

    const std::wstring target_name = target.wstring();
    // INVALID_FILE_ATTRIBUTES is taken to mean nothing is there.
    const DWORD earlier = GetFileAttributesW(target_name.c_str());
    const bool exists = earlier != INVALID_FILE_ATTRIBUTES;
    // A folder that is a reparse point is not refused here: the move replaces the link itself.
    if (exists && (earlier & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
        (earlier & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        throw write_error(target, "a folder has that name");
    }
    const bool read_only = exists && (earlier & FILE_ATTRIBUTE_READONLY) != 0;

    std::wstring tmp;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < kNameAttempts && file == INVALID_HANDLE_VALUE; ++attempt) {
        tmp = temporary_name(target, attempt).wstring();
        // CREATE_NEW fails on any existing entry, so nothing already there is ever opened. Share
        // mode 0 keeps other opens out while the bytes go in.
        file = CreateFileW(tmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            // A taken name moves on to the next attempt; any other error ends the write at once.
            if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) fail(error);
        }
    }
    if (file == INVALID_HANDLE_VALUE) {
        throw write_error(target, "no free name for a temporary file");
    }

    // The attributes are cleared first because DeleteFileW refuses a read-only file, which the
    // temporary may be after the flag has moved.
    auto fail_and_remove = [&](DWORD error) {
        if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
        SetFileAttributesW(tmp.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(tmp.c_str());
        fail(error);
    };
    std::size_t done = 0;
    // WriteFile takes a DWORD count, so the bytes go in chunks of at most 1 GiB; a partial write
    // just continues from the count written.
    while (done < bytes.size()) {
        const DWORD chunk =
            static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, std::size_t{1} << 30));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr)) {
            fail_and_remove(GetLastError());
        }
        // A write that takes nothing would loop forever, so it fails as a write fault.
        if (written == 0) fail_and_remove(ERROR_WRITE_FAULT);
        done += written;
    }
    const BOOL closed = CloseHandle(file);
    // Cleared before any failure so that fail_and_remove does not close the handle a second time.
    file = INVALID_HANDLE_VALUE;
    if (!closed) fail_and_remove(GetLastError());

    // A read-only file cannot be replaced as it stands: the flag moves to the new file.
    if (read_only) {
        // The temporary takes the read-only flag, and the target loses it so that MoveFileExW may
        // replace it.
        SetFileAttributesW(tmp.c_str(), FILE_ATTRIBUTE_READONLY);
        SetFileAttributesW(target_name.c_str(), earlier & ~DWORD{FILE_ATTRIBUTE_READONLY});
    }
    if (!MoveFileExW(tmp.c_str(), target_name.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        const DWORD error = GetLastError();
        // On a failed move the target gets its own attributes back before the temporary is
        // removed.
        if (read_only) SetFileAttributesW(target_name.c_str(), earlier);
        fail_and_remove(error);
    }
}

std::string replacement_refusal(const std::filesystem::path& path) {
    // Nothing there, or attributes that cannot be read, is no reason to refuse.
    const DWORD attributes = GetFileAttributesW(path.wstring().c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return {};
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) return "it is read-only";
    // Access 0 opens the file only for queries; full sharing lets a file that others hold open
    // still answer. A file that cannot be opened gives no refusal.
    const HANDLE file = CreateFileW(path.wstring().c_str(), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    BY_HANDLE_FILE_INFORMATION info{};
    const BOOL ok = GetFileInformationByHandle(file, &info);
    CloseHandle(file);
    // A failed query counts as a single link.
    if (ok && info.nNumberOfLinks > 1) {
        return "it has " + std::to_string(info.nNumberOfLinks) +
               " hard links, which a replacement would split";
    }
    return {};
}

std::optional<FileIdentity> file_identity(const std::filesystem::path& path) {
    // Backup semantics let a folder be opened as well, so folders have an identity too.
    const HANDLE file = CreateFileW(path.wstring().c_str(), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    const BOOL ok = GetFileInformationByHandle(file, &info);
    CloseHandle(file);
    if (!ok) return std::nullopt;
    // The volume serial stands for the device; the two halves of the file index join into one
    // 64-bit value.
    return FileIdentity{info.dwVolumeSerialNumber,
                        (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

// 0 in handle_ stands for no mutex held.
FolderLock::FolderLock(const std::filesystem::path& folder) : handle_(0) {
    // The mutex is named after the folder's full path, lower-cased, hashed (FNV-1a) so that the
    // name stays short and holds no backslash.
    std::error_code ec;
    // Both steps use error_code overloads. On failure the path may come back empty, and the hash
    // is then taken over that text.
    std::filesystem::path full = std::filesystem::weakly_canonical(
        std::filesystem::absolute(folder.empty() ? std::filesystem::path(L".") : folder, ec), ec);
    std::wstring text = full.wstring();
    // Lower-cased so that two spellings of one folder differing only in case share one lock.
    if (!text.empty()) CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
    std::uint64_t hash = 14695981039346656037ull;
    for (const wchar_t c : text) {
        hash = (hash ^ static_cast<std::uint16_t>(c)) * 1099511628211ull;
    }
    // Names under the Local prefix live in the session's namespace, so the lock holds among
    // processes of one session.
    const std::wstring name = L"Local\\railscen-folder-" + hex(hash);
    // Opens the mutex when another process has already created it. FALSE means not owned on
    // creation; ownership comes from the wait below.
    const HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
    if (mutex == nullptr) {
        throw FileError(
            FailureKind::kOutput, full,
            "cannot lock the folder \"" + full.string() + "\": " + system_reason(GetLastError()));
    }
    // Waits with no time limit until the other run releases the mutex.
    const DWORD waited = WaitForSingleObject(mutex, INFINITE);
    // An abandoned mutex (a run that was killed) is owned all the same.
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
        const DWORD error = GetLastError();
        CloseHandle(mutex);
        throw FileError(
            FailureKind::kOutput, full,
            "cannot lock the folder \"" + full.string() + "\": " + system_reason(error));
    }
    // Stored only once the mutex is owned, so the destructor releases nothing it does not hold.
    handle_ = reinterpret_cast<std::intptr_t>(mutex);
}

FolderLock::~FolderLock() {
    const HANDLE mutex = reinterpret_cast<HANDLE>(handle_);
    if (mutex == nullptr) return;
    // Released before the handle is closed.
    ReleaseMutex(mutex);
    CloseHandle(mutex);
}

// Windows has no file-size signal to ignore.
void ignore_file_size_signal() {}

// Windows gathers the pieces and writes them as one block.
void write_file_in_pieces(const std::filesystem::path& target, std::uint64_t size,
                          const std::function<void(const PutBytes&)>& produce) {
    // The whole file is held in memory; a size of 0 gives an empty buffer.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    std::uint64_t total = 0;
    produce([&](std::uint64_t offset, std::span<const std::uint8_t> piece) {
        // Written so that nothing can wrap: offset is tested against size first, so size - offset
        // cannot underflow. With size 10, offset 8 and 3 bytes, 3 > 2 and the piece is refused.
        if (offset > size || piece.size() > size - offset) {
            throw std::logic_error(write_failure(target, "a piece lies past the file's end"));
        }
        // An empty piece copies nothing, so its data pointer is never touched.
        if (!piece.empty()) std::memcpy(bytes.data() + offset, piece.data(), piece.size());
        total += piece.size();
    });
    // Checked only after produce has returned; nothing is written before this point.
    if (total != size) {
        throw std::logic_error(write_failure(target, "the pieces do not make up the file"));
    }
    write_file(target, std::span<const std::uint8_t>(bytes));
}

std::optional<std::string> narrow_open_name(const std::filesystem::path& file) {
    const auto ascii = [](const std::wstring& name) {
        return std::all_of(name.begin(), name.end(), [](wchar_t c) { return c < 128; });
    };
    const std::wstring wide = file.wstring();
    // A path all in ASCII passes through as it is.
    if (ascii(wide)) return file.string();
    // Room for the path and MAX_PATH more.
    std::vector<wchar_t> shorter(wide.size() + MAX_PATH);
    const DWORD length =
        GetShortPathNameW(wide.c_str(), shorter.data(), static_cast<DWORD>(shorter.size()));
    // 0 means the call failed; a length at or above the buffer's size is the size it would need,
    // which is treated as no name.
    if (length == 0 || length >= shorter.size()) return std::nullopt;
    const std::wstring short_name(shorter.data(), length);
    // The short name may itself hold characters outside ASCII; then no narrow name serves.
    if (!ascii(short_name)) return std::nullopt;
    // Each wide character is below 128 here, so it narrows to the same byte.
    return std::string(short_name.begin(), short_name.end());
}

}  // namespace railscen
