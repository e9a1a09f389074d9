#pragma once
// A fresh folder under the temporary directory, removed with everything in it at the end of
// the scope. With `as_tmpdir`, it is also TMPDIR meanwhile: what a death test's child makes
// there (a machine's temporary system drive) goes with it, since the child dies without
// running its destructors.

#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

namespace zephra_test {

class ScopedTempFolder {
public:
    explicit ScopedTempFolder(const std::string& name, bool as_tmpdir = false)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / (name + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()) != nullptr)
            m_path = pattern;
        if (as_tmpdir && !m_path.empty()) {
            if (const char* old = getenv("TMPDIR"))
                m_old_tmpdir = old;
            setenv("TMPDIR", m_path.c_str(), 1);
            m_set_tmpdir = true;
        }
    }
    ~ScopedTempFolder()
    {
        if (m_set_tmpdir) {
            if (m_old_tmpdir)
                setenv("TMPDIR", m_old_tmpdir->c_str(), 1);
            else
                unsetenv("TMPDIR");
        }
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    ScopedTempFolder(const ScopedTempFolder&) = delete;
    ScopedTempFolder& operator=(const ScopedTempFolder&) = delete;

    // Empty when the folder could not be made.
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
    std::optional<std::string> m_old_tmpdir;
    bool m_set_tmpdir = false;
};

}  // namespace zephra_test
