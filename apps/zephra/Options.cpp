/*
 * Parses and checks zephra's command line, then works out from the options which machine runs and
 * where its state is kept. ParseOptions fills an Options from the static option table and then
 * adds the --snapshot-scale check. SettleMachineChoice runs next: it makes the choice between the
 * host and a simulated machine and may fill in the interface and the wpa_supplicant folder.
 * MachineStorageFor and MachineDirProblem both get the state directory from StateDirectoryFor, so
 * they need the settled host and interface fields; with a snapshot folder neither keeps anything.
 * The usage text and the manual take their option texts from the same table that parsing uses.
 */
#include "apps/zephra/Options.h"

#include <unistd.h>

#include "machine/StateDirectory.h"
#include "machine/host/SysNet.h"
#include "machine/host/WifiManager.h"

namespace zephra_app {

namespace {
// Debian's wpa_supplicant keeps one control socket per interface here.
constexpr const char* kDefaultWpaControlFolder = "/run/wpa_supplicant";
}  // namespace

// Built once on first call, as a function-local static. Each entry pairs an option's texts with
// the Options member that the parser fills for it.
const std::vector<cli::Option<Options>>& OptionTable()
{
    static const std::vector<cli::Option<Options>> table = {
        {{"--scenario", "", "FILE", "a file name",
          "the machine to run on, a JSON scenario (default: the built-in one)"},
         &Options::scenario_file},
        {{"--machine-dir", "", "DIR", "a folder", "keep the machine's state in DIR instead of its own directory"},
         &Options::machine_dir},
        {{"--fresh", "", "", "", "start from the scenario's initial state, replacing the kept one"},
         &Options::fresh},
        {{"--in-process", "", "", "",
          "run on a machine of the program's own instead of the machine service that the user's programs share"},
         &Options::in_process},
        {{"--host", "", "", "",
          "run on this computer's own Wi-Fi: its first wireless interface, managed by NetworkManager, iwd or "
          "wpa_supplicant, instead of a simulated machine"},
         &Options::host},
        {{"--interface", "", "NAME", "an interface name",
          "run on this computer's wireless interface NAME (implies --host)"},
         &Options::interface},
        {{"--wpa-ctrl-dir", "", "DIR", "a folder",
          "find wpa_supplicant's control sockets in DIR instead of /run/wpa_supplicant (implies --host)"},
         &Options::wpa_ctrl_dir},
        {{"--wifi-manager", "", "NAME", "networkmanager, iwd or wpa_supplicant",
          "use the Wi-Fi manager NAME for the interface instead of the one found to manage it (implies --host)"},
         &Options::wifi_manager},
        {{"--auto", "", "", "",
          "run on this computer's Wi-Fi when it has a wireless interface, else on the built-in simulated "
          "machine, and say which on standard error (what the menu and login entries run)"},
         &Options::automatic},
        {{"--snapshot", "", "DIR", "a folder",
          "write PNG pictures of the tray icon and of each page of the window to DIR (drawn offscreen, "
          "no display needed), then exit; runs on a fresh machine that keeps nothing"},
         &Options::snapshot_folder},
        {{"--snapshot-scale", "", "N", "a whole number from 1 to 4",
          "draw the snapshot's pictures at N device pixels per pixel, as on a screen N times as dense (default 1)"},
         &Options::snapshot_scale},
        {{"--help", "-h", "", "", "print the usage and the options, then exit"}, &Options::help},
    };
    // The reference stays valid for the whole run, because the table is static.
    return table;
}

namespace {
// SnapshotScale compares against the character '0' + this value, so it must stay a single digit.
constexpr int kLargestSnapshotScale = 4;
}  // namespace

int SnapshotScale(const Options& options)
{
    const std::string& text = options.snapshot_scale;
    // Only one character from '1' to '4' is accepted; empty text, "0", "10" or "2x" all give 1.
    // For example, "3" gives '3' - '0' = 3, and "5" fails the upper bound and gives 1.
    if (text.size() != 1 || text[0] < '1' || text[0] > '0' + kLargestSnapshotScale)
        return 1;
    return text[0] - '0';
}

std::string SnapshotScaleProblem(const Options& options)
{
    // Without the option the scale is 1 and nothing is wrong.
    if (options.snapshot_scale.empty())
        return "";
    // Checked before the value, so a scale given without --snapshot reports that problem whatever
    // the value is.
    if (options.snapshot_folder.empty())
        return "--snapshot-scale: only with --snapshot";
    // SnapshotScale returns 1 both for "1" and for any text it rejects. So a result other than 1,
    // or the literal "1", means the text was valid. For example, "7" yields 1 but is not "1", so
    // it falls through to the error.
    if (SnapshotScale(options) != 1 || options.snapshot_scale == "1")
        return "";
    return "--snapshot-scale " + options.snapshot_scale + ": not a whole number from 1 to " + std::to_string(kLargestSnapshotScale);
}

Options ParseOptions(int argc, const char* const* argv)
{
    Options options;
    // The parser's own error comes first. The scale is checked only when the line parsed cleanly,
    // so at most one problem is reported.
    options.error = cli::ParseCommandLine(OptionTable(), argc, argv, options);
    if (options.error.empty())
        options.error = SnapshotScaleProblem(options);
    return options;
}

// The usage is rendered from the manual, so it lists the same options the manual does.
std::string UsageText() { return cli::UsageText(ProgramManual()); }

const cli::Manual& ProgramManual()
{
    // Built once and kept for the program's life. Its options section comes from OptionTable, so a
    // new table entry shows up in --help without any other change.
    static const cli::Manual manual{
        .program = "zephra",
        .purpose = "configuration and status utility of a wireless LAN adapter, on a simulated machine or on this "
                   "computer's own Wi-Fi",
        .description = {
            "Runs the wireless LAN configuration utility on a simulated machine: on the desktop when there "
            "is one (DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM set), else headless.",
            "On the desktop the program puts its icon in the system tray, showing once a second whether the "
            "adapter is connected and how strong the signal is. Double-click the icon to open the window with "
            "the pages Connection Status, Wireless Network, Advanced, Statistics and Version; right-click it "
            "for the menu (Show, Hide, Exit). Where the desktop has no tray, the program says so once and "
            "opens the window at start. Headless, it prints the tray icon's changes.",
            "The machine keeps its state (its registry) from one run to the next in a directory of its own: "
            "$XDG_STATE_HOME/zephra/MACHINE/, else ~/.local/state/zephra/MACHINE/, where MACHINE is \"default\" "
            "for the built-in machine and the scenario file's name with a code of its full path for a scenario.",
            "The machine is the one the machine service zephra-machine(1) runs for the machine's directory, "
            "shared with zephra-devmgr(1) and every other program on it; the program starts the service when "
            "none runs. With --in-process, or when the service cannot be started, the program runs on a machine "
            "of its own. A snapshot always runs on a fresh machine of its own.",
            "With --host or --interface the program runs on this computer's own wireless interface instead: "
            "the interface is the adapter, and the kernel (nl80211) reports its link, signal and scan results. "
            "Scans, joins and what the kernel does not tell an ordinary user go through the Wi-Fi manager that "
            "owns the interface, named in one line on standard error: NetworkManager where it manages the "
            "interface, else iwd where it has a station for it, else wpa_supplicant's control interface "
            "(Debian's default /run/wpa_supplicant/IFACE, group netdev: the user must be in that group); "
            "--wifi-manager chooses one. The program never runs as root and never starts a manager. Without its "
            "manager the adapter shows \" Not Bound \" and the program says once why.",
            "Under NetworkManager or iwd the Wireless Network page joins a network the computer already knows "
            "(a NetworkManager profile the user may use, an iwd known network) with its saved settings, WPA2 "
            "and WPA3 included, and needs no key. A new open or WEP network is joined under NetworkManager with "
            "one profile of the program's own, for the user alone, the only profile it ever changes (the "
            "user's session must be allowed to change the system's network connections, as a local desktop "
            "session is); iwd has no WEP. Under wpa_supplicant alone a join adds one network of the program's "
            "own (id_str \"zephra-UID\"), replacing only its own earlier one; WEP keys only, so WPA networks "
            "show as encrypted but cannot be joined. Power saving, transmit rates, authentication and the "
            "stored network take effect when the Advanced page restarts the device. The Version page shows the "
            "driver's version and its kernel module's date. The machine is Windows XP with this computer's "
            "name and the language of LC_ALL, LC_MESSAGES or LANG; its registry is kept in "
            "$XDG_STATE_HOME/zephra/host-IFACE/.",
            "The menu and login entries run zephra --auto: this computer's Wi-Fi when it has a wireless "
            "interface, else the simulated machine, saying which in one line on standard error.",
            "A state or run-time folder (see FILES) that belongs to another user, that others may write to, or "
            "that is a symbolic link is not used, and the program says so in one line naming the folder, its "
            "owner and mode. A state folder then stops the program (exit status 2) rather than lose the "
            "settings and keys kept there; without its run-time folder the program runs on: its windows in a "
            "private folder of its own, where a second copy does not find them, and on a machine of its own.",
            "The options configure only the machine and how the program is shown, never the "
            "utility itself. A second copy started by the same user finds the first and ends.",
            "To start the utility at every login, copy @DATADIR@/zephra/autostart/zephra.desktop into "
            "~/.config/autostart/.",
        },
        .options = cli::Texts(OptionTable()),
        .environment = {
            {"DISPLAY", "The X11 display to show the tray icon and the window on."},
            {"WAYLAND_DISPLAY", "The Wayland display to show them on."},
            {"QT_QPA_PLATFORM", "The Qt platform to show them with; offscreen draws without a display. With "
                                "none of these three set the program runs headless."},
            {"XDG_STATE_HOME", "Where a machine's lasting state is kept; ~/.local/state when unset."},
            {"XDG_RUNTIME_DIR", "Where run-time files are kept; /tmp/zephra-UID when unset."},
            {"LC_ALL, LC_MESSAGES, LANG", "The language of the host machine (--host), the first one set."},
        },
        .files = {
            {"/run/wpa_supplicant/IFACE", "wpa_supplicant's control socket of a wireless interface, for --host."},
            {"$XDG_STATE_HOME/zephra/MACHINE/",
             "The lasting state of one simulated machine, one directory per machine: its registry hive, a text "
             "file that can be read and compared, and its Windows directory."},
            {"$XDG_RUNTIME_DIR/zephra/",
             "Run-time files of the user's Zephra processes: one entry per open top-level window, by which a "
             "second copy finds the first, and the socket of the machine service; /tmp/zephra-UID/ when "
             "XDG_RUNTIME_DIR is unset."},
            {"@PRIVATEDIR@/LangEN.DLL ... LangZH.DLL",
             "The six language libraries (English, Japanese, French, German, Korean, Chinese), beside the "
             "program; the machine's default language picks one."},
            {"@DATADIR@/zephra/autostart/zephra.desktop", "The entry that starts the utility at login, to copy."},
        },
        .see_also = {"zephra-devmgr(1)", "zephra-machine(1)"},
    };
    return manual;
}

// Must run before MachineStorageFor and MachineDirProblem, which read the host and interface
// fields it settles. It edits options in place, may report on err, and returns an error text or
// "".
std::string SettleMachineChoice(Options& options, const char* program, machine::MessageSink& err,
                                const machine::host::HostFiles& files)
{
    // Any of the three host-only options turns host on, so --interface alone acts like --host
    // --interface.
    options.host = options.host || !options.interface.empty() || !options.wpa_ctrl_dir.empty() ||
                   !options.wifi_manager.empty();
    // Checked after host is widened, so --scenario together with --wifi-manager is rejected as
    // well.
    if (options.host && !options.scenario_file.empty())
        return "--scenario names a simulated machine; it cannot go with --host, --interface, --wpa-ctrl-dir or "
               "--wifi-manager";
    // A manager name that wifi_manager_named does not recognise is rejected here, before any
    // machine is built.
    if (!options.wifi_manager.empty() && !machine::host::wifi_manager_named(options.wifi_manager))
        return "--wifi-manager " + options.wifi_manager + ": not networkmanager, iwd or wpa_supplicant";
    // --auto decides only when nothing else has chosen: an explicit host option or a --scenario
    // wins over it.
    if (options.automatic && !options.host && options.scenario_file.empty()) {
        options.host = !machine::host::first_wireless_interface(files).empty();
        // Without a wireless interface, --auto falls back to the simulated machine and says so,
        // without returning an error.
        if (!options.host)
            err.say(std::string(program) +
                    ": this computer has no wireless interface; running on the simulated machine");
    }
    // A simulated machine leaves interface and wpa_ctrl_dir as given.
    if (!options.host)
        return "";
    // Under --auto this looks up the interface that was just found again, since only the yes-or-no
    // answer was kept.
    if (options.interface.empty())
        options.interface = machine::host::first_wireless_interface(files);
    // An explicit host request on a computer without wireless is an error, not a fallback as under
    // --auto.
    if (options.interface.empty())
        return "this computer has no wireless interface (none in /sys/class/net has a wireless directory)";
    if (options.wpa_ctrl_dir.empty())
        options.wpa_ctrl_dir = kDefaultWpaControlFolder;
    // Only --auto announces the choice; explicit host options print nothing here.
    if (options.automatic)
        err.say(std::string(program) + ": running on this computer's wireless interface " + options.interface);
    return "";
}

namespace {
// An empty result means nothing is kept. That happens for a snapshot, or when the state-home
// helpers give no directory, which MachineStorageFor reports as neither XDG_STATE_HOME nor HOME
// being set.
std::string StateDirectoryFor(const Options& options)
{
    if (!options.snapshot_folder.empty())
        return "";
    // --machine-dir wins. Otherwise the host machine's directory is keyed by interface name and a
    // simulated machine's directory by scenario file, where empty means the built-in machine.
    return !options.machine_dir.empty() ? options.machine_dir
           : options.host               ? machine::host_machine_state_directory(options.interface)
                                        : machine::machine_state_directory(options.scenario_file);
}
}  // namespace

machine::MachineStorage MachineStorageFor(const Options& options)
{
    // A snapshot gets default storage that keeps nothing. It returns before the lookup, so no
    // warning is printed for it.
    if (!options.snapshot_folder.empty())
        return {};
    std::string directory = StateDirectoryFor(options);
    // This only warns: the machine still runs with an empty directory and keeps nothing.
    // ProgramMachine also skips the shared service when the directory is empty.
    if (directory.empty())
        machine::standard_error().say(
            "zephra: neither XDG_STATE_HOME nor HOME is set; the machine's state is not kept");
    // --fresh is passed on with the directory, so the kept state is replaced from the scenario's
    // initial one.
    return {directory, options.fresh};
}

std::string MachineDirProblem(const Options& options)
{
    // Recomputed from the options, so it sees the same directory as MachineStorageFor only if both
    // run after SettleMachineChoice.
    const std::string directory = StateDirectoryFor(options);
    // A snapshot, or an unknown state home, keeps nothing, so there is nothing to refuse.
    if (directory.empty())
        return "";
    const machine::PrivateFolder folder = machine::open_state_directory(directory);
    // An untrusted folder is refused whatever named it. The check after this one applies only to
    // an explicit --machine-dir: faccessat on "." relative to the folder's descriptor tests read,
    // write and search rights on the folder itself.
    if (folder.state() == machine::PrivateFolder::State::Untrusted)
        return folder.problem();
    // A folder that cannot keep the state would lose every change of the session unnoticed.
    if (!options.machine_dir.empty() && (!folder.usable() || ::faccessat(folder.fd(), ".", R_OK | W_OK | X_OK, 0) != 0))
        return "--machine-dir " + options.machine_dir + ": not a folder the machine's state can be kept in";
    return "";
}

}  // namespace zephra_app
