#pragma once
// The command line of `zephra`. The options configure the stand-in layers only (which
// machine, which presenter), never the program itself.

#include <string>

#include "apps/cli/CommandLine.h"
#include "apps/cli/Manual.h"
#include "machine/Machine.h"
#include "common/MessageSink.h"
#include "machine/host/HostFiles.h"

namespace zephra_app {

struct Options {
    std::string scenario_file;  // empty: the built-in default machine
    std::string snapshot_folder;  // not empty: write pictures of the program there and exit
    std::string snapshot_scale;   // the pictures' device pixel ratio, a whole number; empty: 1
    std::string machine_dir;  // empty: the machine's own directory under the user's state home
    bool fresh = false;  // start from the scenario's initial state
    bool in_process = false;  // a machine of the program's own instead of the shared machine service
    bool host = false;  // this computer's own Wi-Fi instead of a simulated machine
    std::string interface;  // the wireless interface of the host machine; empty: the first one
    std::string wpa_ctrl_dir;  // the folder of wpa_supplicant's control sockets; empty: Debian's
    std::string wifi_manager;  // networkmanager, iwd or wpa_supplicant; empty: the one that owns the interface
    bool automatic = false;  // the host machine when there is a wireless interface, else the built-in one
    bool help = false;
    std::string error;  // what was wrong with the command line; empty when it was fine
};

// The program's options; the device manager stand-in takes the same ones.
const std::vector<cli::Option<Options>>& OptionTable();
Options ParseOptions(int argc, const char* const* argv);
std::string UsageText();
// What `--help` and the manual page zephra(1) say.
const cli::Manual& ProgramManual();

// The device pixel ratio --snapshot-scale asks for (1 without it).
int SnapshotScale(const Options& options);
// What is wrong with --snapshot-scale; empty when nothing is.
std::string SnapshotScaleProblem(const Options& options);

// Where the machine keeps its state: the directory given, else its own under the user's
// state home. A snapshot runs on a fresh machine that keeps nothing, so that its pictures
// are the same on every run and show nothing of the user's state.
machine::MachineStorage MachineStorageFor(const Options& options);
// Settles which machine the options name: --interface, --wpa-ctrl-dir and --wifi-manager ask for the host
// machine, which without --interface takes the first wireless interface; --auto takes the
// host machine when there is one, saying which machine runs. Returns what is wrong, or "".
// `files` is where the computer's interfaces are looked for.
std::string SettleMachineChoice(Options& options, const char* program, machine::MessageSink& err,
                                const machine::host::HostFiles& files = machine::host::HostFiles());
// Why the machine's state folder cannot be used, made first when it is missing: it is not the
// user's alone (another user's, open to others' changes, a symbolic link), or --machine-dir
// names no folder the state can be kept in. Empty when it can be used, or when nothing is kept.
// The program then stops rather than run without the settings and keys the user kept.
std::string MachineDirProblem(const Options& options);

}  // namespace zephra_app
