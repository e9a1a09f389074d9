/*
 * Exercises RuntimeWindowDirectory, a folder with one file per top-level window, named for its
 * process id and holding the class name on one line and the title after it. ProgramPresenter
 * writes, rewrites and removes these files as windows are created, retitled and destroyed, while
 * find_window looks through them for an exact class and title, answers only for processes still
 * alive and deletes entries of dead ones. The tests install the directory and presenters through
 * the global fw::SetPresenter and fw::SetWindowDirectory and put the previous ones back before the
 * objects they point to are destroyed; the last two tests check ConsolePresenter's tray output and
 * the stop signal's path through the main frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "ShellFixture.h"
#include "apps/zephra/ConsolePresenter.h"
#include "apps/zephra/ProgramPresenter.h"
#include "apps/zephra/RuntimeWindowDirectory.h"
#include "apps/zephra/StopSignals.h"
#include "framework/CWnd.h"
#include "framework/Window.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/UntrustedFolder.h"

namespace {

namespace fs = std::filesystem;
using zephra_app::RuntimeWindowDirectory;

class RuntimeDirectoryTest : public ::testing::Test {
protected:
    // Starts with no folder at all, so entries left by an earlier run are not counted.
    RuntimeDirectoryTest()
    {
        folder = fs::temp_directory_path() / ("zephra-directory-test-" + std::to_string(getpid()));
        fs::remove_all(folder);
    }
    ~RuntimeDirectoryTest() override { fs::remove_all(folder); }

    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder))
            names.push_back(e.path().filename().string());
        return names;
    }
    // Plants an entry as another process would: named by pid and "-16", with the class and the
    // title on two lines.
    void WriteEntry(int pid, const std::string& className, const std::string& title) const
    {
        std::ofstream(folder / (std::to_string(pid) + "-16")) << className << '\n' << title;
    }
    // The child exits at once and is reaped, so its pid names no running process, at least until
    // the system reuses it.
    static int DeadPid()
    {
        const pid_t child = fork();
        if (child == 0)
            _exit(0);
        waitpid(child, nullptr, 0);
        return child;
    }

    fs::path folder;
};

TEST_F(RuntimeDirectoryTest, PublishesTopLevelWindowsByTitleAndWithdrawsThem)
{
    auto directory = std::make_unique<RuntimeWindowDirectory>(folder);
    machine::CapturingSink out, err;
    zephra_app::ConsolePresenter console(out, err);
    zephra_app::ProgramPresenter presenter(console, *directory);
    fw::Presenter* before = fw::SetPresenter(&presenter);

    CWnd frame, child, other;
    frame.CreateEx(0, "FrameClass", "First title", 0, 0, 0, 10, 10, nullptr, nullptr);
    child.Create("STATIC", "child", WS_CHILD, CRect(0, 0, 5, 5), &frame, 7);
    other.CreateEx(0, "OtherClass", "Other", 0, 0, 0, 10, 10, nullptr, nullptr);
    // Two entries, for frame and other; the WS_CHILD window gets none.
    ASSERT_EQ(Entries().size(), 2U);
    frame.SetWindowText("Second title");
    other.DestroyWindow();
    ASSERT_EQ(Entries().size(), 1U);
    // Only frame's entry is left; it holds the new title and its name begins with this process's
    // id.
    std::ifstream in(folder / Entries().front());
    std::stringstream content;
    content << in.rdbuf();
    EXPECT_EQ(content.str(), "FrameClass\nSecond title");
    EXPECT_EQ(Entries().front().rfind(std::to_string(getpid()) + "-", 0), 0U);

    // Its own windows are found as themselves.
    EXPECT_EQ(directory->find_window(nullptr, "Second title"), frame.m_hWnd);
    // Releasing the directory removes every entry it wrote.
    directory.reset();
    EXPECT_TRUE(Entries().empty());
    // The windows are destroyed only after the old presenter is back, since presenter still refers
    // to the directory just released.
    fw::SetPresenter(before);
    child.DestroyWindow();
    frame.DestroyWindow();
}

TEST_F(RuntimeDirectoryTest, FindsLiveProcessesWindowsByExactTitleAndClassAndSweepsDeadOnes)
{
    RuntimeWindowDirectory directory(folder);
    // The parent process is alive, so its entry counts as a running copy; the dead pid's entry
    // does not.
    WriteEntry(getppid(), "AfxFrameOrView", "Running copy");
    const int dead = DeadPid();
    WriteEntry(dead, "AfxFrameOrView", "Dead copy");

    HWND found = directory.find_window(nullptr, "Running copy");
    EXPECT_NE(found, nullptr);
    // A handle found for another process maps to no window object of this process.
    EXPECT_EQ(fw::FromHandle(found), nullptr);
    EXPECT_NE(directory.find_window("AfxFrameOrView", "Running copy"), nullptr);
    // A class, when given, must match exactly, and the title must match whole: a trailing space or
    // a prefix finds nothing.
    EXPECT_EQ(directory.find_window("OtherClass", "Running copy"), nullptr);
    EXPECT_EQ(directory.find_window(nullptr, "Running copy "), nullptr);
    EXPECT_EQ(directory.find_window(nullptr, "Running"), nullptr);

    // Looking for the dead copy also deletes its entry.
    EXPECT_EQ(directory.find_window(nullptr, "Dead copy"), nullptr);
    EXPECT_FALSE(fs::exists(folder / (std::to_string(dead) + "-16")));
}

// The program refuses to start beside a running copy in another process.
TEST_F(RuntimeDirectoryTest, ProgramRefusesToStartBesideAnotherProcesssCopy)
{
    RuntimeWindowDirectory directory(folder);
    // An entry for the live parent with the program's title stands for the running copy.
    WriteEntry(getppid(), "AfxFrameOrView", kZephraTitle);
    fw::WindowDirectory* before = fw::SetWindowDirectory(&directory);
    {
        shell_test::ShellFixture f;
        f.Start();
        ASSERT_TRUE(f.ui.message_box_open());
        EXPECT_EQ(f.ui.message_box().text, "Norvel Wireless LAN Configuration Utility is already running.");
        f.ui.answer(IDOK);
        EXPECT_TRUE(f.ui.finished());
        EXPECT_EQ(f.ui.tray_icon(), nullptr);
    }
    // Put back only after the fixture's scope, so the fixture is destroyed while this directory is
    // still installed.
    fw::SetWindowDirectory(before);
}

// Sorted so listings taken at two moments compare equal whatever order the folder yields.
std::vector<std::string> Names(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string Content(const fs::path& file)
{
    std::ifstream in(file);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// A run-time folder another user can change (or one that is not a folder at all) may hold
// anything: an entry there that names a running copy is not believed, nothing is written there,
// and the program says so once and starts, its windows in a private folder of its own.
class UntrustedRuntimeFolder : public ::testing::TestWithParam<zephra_test::UntrustedRow> {};

TEST_P(UntrustedRuntimeFolder, IsNeitherBelievedNorWrittenAndTheProgramStarts)
{
    zephra_test::ScopedTempFolder temp("zephra-run");
    ASSERT_FALSE(temp.path().empty());
    const fs::path folder = temp.path() / "zephra";
    const zephra_test::UntrustedFolder made = zephra_test::MakeUntrustedFolder(folder, GetParam().kind);
    if (made.problem.empty())
        GTEST_SKIP() << "cannot give a folder to another user here";
    // The planted entry names the live parent with the program's title: a running copy, were it
    // believed.
    std::ofstream(made.contents / (std::to_string(getppid()) + "-16")) << "AfxFrameOrView\n" << kZephraTitle;
    const std::vector<std::string> planted = Names(made.contents);

    machine::CapturingSink err;
    {
        // Reports the folder's problem to err; presenter is declared after the fixture so it is
        // destroyed first, and the fixture's own presenter is set back before that.
        RuntimeWindowDirectory directory(folder, err);
        fw::WindowDirectory* before = fw::SetWindowDirectory(&directory);
        shell_test::ShellFixture f;
        zephra_app::ProgramPresenter presenter(f.ui, directory);
        fw::SetPresenter(&presenter);
        // Start must go on with no message box and a tray icon, and must neither write to nor
        // sweep the planted folder.
        f.Start();
        EXPECT_FALSE(f.ui.message_box_open());
        EXPECT_NE(f.ui.tray_icon(), nullptr);
        EXPECT_EQ(Names(made.contents), planted);
        // Requesting a stop and running 1000 ms lets the program close itself; the flag is cleared
        // so later tests are not stopped.
        zephra_app::SetStopRequested(true);
        f.ui.run_for(1000);
        zephra_app::SetStopRequested(false);
        EXPECT_TRUE(f.ui.finished());
        fw::SetPresenter(&f.ui);
        fw::SetWindowDirectory(before);
    }
    // The problem is said exactly once, as one line after the program's name.
    EXPECT_EQ(err.text(), "zephra: " + made.problem + "\n");
    EXPECT_EQ(Names(made.contents), planted);
}

INSTANTIATE_TEST_SUITE_P(Folders, UntrustedRuntimeFolder, ::testing::ValuesIn(zephra_test::kUntrustedRows),
                         zephra_test::UntrustedRowName());

// Entries a window is written through, replaced by symbolic links to a file of the user's: the
// links are replaced, the file is left as it was.
TEST_F(RuntimeDirectoryTest, AnEntryThatIsASymbolicLinkIsReplacedNotWrittenThrough)
{
    auto directory = std::make_unique<RuntimeWindowDirectory>(folder);
    machine::CapturingSink out, err;
    zephra_app::ConsolePresenter console(out, err);
    zephra_app::ProgramPresenter presenter(console, *directory);
    fw::Presenter* before = fw::SetPresenter(&presenter);
    CWnd frame;
    frame.CreateEx(0, "FrameClass", "First title", 0, 0, 0, 10, 10, nullptr, nullptr);
    ASSERT_EQ(Entries().size(), 1U);
    const std::string entry = Entries().front();

    // The user's file lies beside the folder, not in it, so removing the folder leaves it; the
    // entry and its dot-named .tmp both link to it, so writing by either name would reach it.
    const fs::path users_file = folder.string() + "-notes.txt";
    std::ofstream(users_file) << "the user's own";
    fs::remove(folder / entry);
    for (const std::string& name : {entry, "." + entry + ".tmp"})
        fs::create_symlink(users_file, folder / name);
    frame.SetWindowText("Second title");
    EXPECT_EQ(Content(users_file), "the user's own");
    // The entry is a plain file again holding the new title, while the user's file keeps its text.
    EXPECT_FALSE(fs::is_symlink(folder / entry));
    EXPECT_EQ(Content(folder / entry), "FrameClass\nSecond title");

    fw::SetPresenter(before);
    frame.DestroyWindow();
    // Presenter back, window destroyed, then directory released, so no window event reaches a
    // presenter whose directory is gone.
    directory.reset();
    fs::remove(users_file);
}

TEST(ConsolePresenter, PrintsTheTrayIconOnlyWhenItChanges)
{
    machine::CapturingSink out, err;
    zephra_app::ConsolePresenter console(out, err);
    fw::TrayIcon icon;
    icon.tip = "-55 [dBm]";
    console.tray_icon_changed(fw::TrayChange::Added, icon);
    // A Modified change with the same tip prints nothing; each change of tip prints one line, and
    // Deleted prints "tray removed".
    console.tray_icon_changed(fw::TrayChange::Modified, icon);
    icon.tip = " Disconnected ";
    console.tray_icon_changed(fw::TrayChange::Modified, icon);
    console.tray_icon_changed(fw::TrayChange::Deleted, icon);
    EXPECT_EQ(out.text(), "tray 0 \"-55 [dBm]\"\ntray 0 \" Disconnected \"\ntray removed\n");
}

// A stop signal closes the main window as a user would: icon removed, session closed, code 0.
TEST(StopSignal, ClosesTheProgramThroughItsFrame)
{
    const fs::path folder = fs::temp_directory_path() / ("zephra-stop-test-" + std::to_string(getpid()));
    {
        RuntimeWindowDirectory directory(folder);
        shell_test::ShellFixture f;
        zephra_app::ProgramPresenter presenter(f.ui, directory);
        fw::SetPresenter(&presenter);
        f.Start();
        ASSERT_NE(f.ui.tray_icon(), nullptr);
        // The stop goes through the frame as a close would: the program finishes with code 0, its
        // tray icon is gone and the machine is no longer bound.
        zephra_app::SetStopRequested(true);
        f.ui.run_for(1000);
        zephra_app::SetStopRequested(false);
        EXPECT_TRUE(f.ui.finished());
        EXPECT_EQ(f.ui.exit_code(), 0);
        EXPECT_EQ(f.ui.tray_icon(), nullptr);
        EXPECT_FALSE(f.ui.machine().bound());
        // The fixture's presenter is set back before presenter is destroyed at the end of the
        // scope; the folder is removed only after the directory is gone.
        fw::SetPresenter(&f.ui);
    }
    fs::remove_all(folder);
}

}  // namespace
