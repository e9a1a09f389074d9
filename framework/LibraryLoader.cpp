/*
 * Loads resource modules by file name and keeps each one once in a map keyed by its path, with a
 * use count. LoadLibraryA resolves the name through the host path, then the program's folder, then
 * the calling library's folder, matching names without regard to case. It reuses a loaded module
 * by raising its count, or else reads and parses the file. FreeLibrary lowers the count, and at
 * zero it points any module state that used the module back at its own resources before erasing
 * it. Each failure sets the last error code and a text that LastLibraryErrorText returns.
 */
#include "framework/Library.h"

#include <cctype>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <system_error>

#include "framework/ModuleState.h"
#include "framework/ResourceModule.h"
#include "framework/ResourceReader.h"
#include "common/FileText.h"
#include "platform/Files.h"
#include "platform/Kernel.h"

namespace fw {

namespace {

namespace fs = std::filesystem;

struct LoadedModule {
    std::unique_ptr<ResourceModule> module;
    // The number of LoadLibraryA calls not yet matched by FreeLibrary; the entry is erased when it
    // reaches zero.
    int uses = 0;
};

std::string g_directory;
std::map<fs::path, LoadedModule> g_loaded;
std::string g_last_error_text;

fs::path ProgramDirectory()
{
    // A directory set through SetLibraryDirectory wins; otherwise the executable's folder is used,
    // or the current directory if that link cannot be read.
    if (!g_directory.empty())
        return g_directory;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path(ec) : exe.parent_path();
}

// File names on the system's platform ignore case; the exact name is tried first.
std::optional<fs::path> FindModuleFileIn(const fs::path& directory, const fs::path& name)
{
    std::error_code ec;
    fs::path exact = directory / name.filename();
    if (fs::is_regular_file(exact, ec))
        return exact;
    auto lower = [](std::string s) {
        for (char& c : s)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    std::string wanted = lower(name.filename().string());
    // An unreadable folder ends the loop with no result; when several names differ only in case,
    // the first one the iteration yields wins.
    for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && lower(it->path().filename().string()) == wanted)
            return it->path();
    return std::nullopt;
}

// A bare name is looked up in the program's folder, then in the folder of the library whose
// code asks, so that a library finds its own resource modules beside it.
std::optional<fs::path> FindModuleFile(const std::string& file_name)
{
    fs::path name(file_name);
    // A name that includes a folder is searched for only in that folder.
    if (name.has_parent_path())
        return FindModuleFileIn(name.parent_path(), name);
    if (auto found = FindModuleFileIn(ProgramDirectory(), name))
        return found;
    if (const char* own = CurrentModuleState().directory)
        return FindModuleFileIn(own, name);
    return std::nullopt;
}

HMODULE Fail(DWORD code, std::string text = {})
{
    SetLastError(code);
    g_last_error_text = std::move(text);
    return nullptr;
}

}  // namespace

void SetLibraryDirectory(const std::string& directory) { g_directory = directory; }
const std::string& LastLibraryErrorText() { return g_last_error_text; }

}  // namespace fw

HMODULE LoadLibraryA(LPCSTR file_name)
{
    using namespace fw;
    if (!file_name || !*file_name)
        return Fail(kLibraryNotFound);
    // A full path on the machine's drive names the real file behind it.
    const std::string on_drive = platform::HostPath(file_name);
    auto path = FindModuleFile(on_drive.empty() ? std::string(file_name) : on_drive);
    if (!path)
        return Fail(kLibraryNotFound, std::string(file_name) + ": no such module");
    std::error_code ec;
    // Different spellings of the same file, such as relative paths or "..", share one entry; if
    // canonicalising fails, the found path is used as is.
    fs::path key = fs::weakly_canonical(*path, ec);
    if (ec)
        key = *path;
    if (auto it = g_loaded.find(key); it != g_loaded.end()) {
        // A second load returns the same handle with the count at 2, so two FreeLibrary calls are
        // needed to release it.
        ++it->second.uses;
        return HandleOfModule(it->second.module.get());
    }

    const std::optional<std::string> text = machine::read_file_text(*path);
    if (!text)
        return Fail(kLibraryBadFormat, path->string() + ": cannot be read");
    ResourceReadResult read = ReadResourceModule(*text, path->filename().string());
    if (!read.module)
        return Fail(kLibraryBadFormat, read.error);
    // The entry is created only after a successful parse, so a failed load leaves nothing behind.
    LoadedModule& loaded = g_loaded[key];
    loaded.module = std::move(read.module);
    loaded.uses = 1;
    return HandleOfModule(loaded.module.get());
}

std::size_t fw::LoadedLibraryCount() { return g_loaded.size(); }

BOOL FreeLibrary(HMODULE handle)
{
    using namespace fw;
    for (auto it = g_loaded.begin(); it != g_loaded.end(); ++it) {
        if (HandleOfModule(it->second.module.get()) != handle)
            continue;
        if (--it->second.uses == 0) {
            // A released module is never used again, by the program or the running library.
            for (ModuleState* state : {&CurrentModuleState(), &ProgramModuleState()})
                if (state->resources == it->second.module.get())
                    state->resources = state->own;
            g_loaded.erase(it);
        }
        return TRUE;
    }
    // A handle of no loaded module fails; Fail's null result is not used here.
    Fail(kLibraryInvalidHandle);
    return FALSE;
}
