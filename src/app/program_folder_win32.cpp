/*
 * Finds the folder holding the running program from its module's file name, doubling the buffer
 * until the whole name fits.
 */
#include <windows.h>

#include <filesystem>
#include <string>

#include "app/program_folder.h"
#include "model/file_io.h"

namespace railscen {

std::filesystem::path program_folder() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) throw FileError(FailureKind::kInput, {}, "cannot find the program's folder");
        // A count equal to the buffer size means the name was cut short, so only a smaller count
        // is taken as whole.
        if (n < buffer.size()) {
            buffer.resize(n);
            break;
        }
        buffer.resize(buffer.size() * 2);
    }
    return std::filesystem::path(buffer).parent_path();
}

}  // namespace railscen
