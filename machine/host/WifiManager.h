#pragma once
// The Wi-Fi manager that owns the interface: wpa_supplicant on its own, NetworkManager or iwd.
// The kernel tells the link, the signal, the scan results and the counters; the manager
// answers what the kernel does not tell an ordinary user (whether the interface is managed,
// the current security), and does what the kernel does not let an ordinary user do (scan,
// join, power saving when the kernel refuses it). No call waits longer than the manager's
// deadline; most never wait.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/MessageSink.h"
#include "machine/Clock.h"
#include "machine/adapter/StationSettings.h"

namespace machine::host {

enum class WifiManagerKind { Automatic, NetworkManager, Iwd, WpaSupplicant };

// The name a user knows the manager by ("NetworkManager", "iwd", "wpa_supplicant").
std::string_view wifi_manager_name(WifiManagerKind kind);
// The manager `--wifi-manager` names ("networkmanager", "iwd", "wpa_supplicant"); nothing for
// another word.
std::optional<WifiManagerKind> wifi_manager_named(std::string_view word);

// The current connection's security in the adapter's terms: the WEP status values
// (oid::kWepEnabled, kWepDisabled, kEncryptionTkip, kEncryptionAes) and the authentication
// modes (oid::kAuthOpenSystem, kAuthSharedKey, kAuthWpa, kAuthWpaPsk, kAuthWpaNone).
struct LinkSecurity {
    std::uint32_t encryption = 1;
    std::uint32_t authentication = 0;
};

class WifiManager {
public:
    virtual ~WifiManager() = default;

    virtual WifiManagerKind kind() const = 0;
    // Takes what the manager announced since the last look; never waits (a question it must
    // ask is sent now and its answer taken at a later look). True while the manager runs and
    // manages the interface: the adapter is bound only then.
    virtual bool refresh() = 0;
    // The security of the connection the manager holds for the interface; nothing when it has
    // none or cannot say, and the settings stand.
    virtual std::optional<LinkSecurity> security(const StationSettings& settings) = 0;
    // Asks the manager to scan; false when it refused or cannot be asked.
    virtual bool request_scan() = 0;
    // Power saving through the manager, when the kernel refused the user; false when it
    // cannot be applied (the adapter says so once).
    virtual bool set_power_save(bool on, const StationSettings& settings) = 0;
    // Joins the settings' network as the user's page gave it: a network the computer already
    // knows with its saved settings, else with the settings' own. Accepted at once; the
    // association follows, as on the adapter. A join that fails is a join that never
    // associates.
    virtual void join(const StationSettings& settings) = 0;
    // Takes a join under way further, waiting at most `slice`.
    virtual void advance_join(std::chrono::milliseconds slice) = 0;
    virtual bool joining() const = 0;
};

// Where a manager finds the interface and whose it acts for.
struct WifiManagerPlace {
    std::string interface;
    unsigned user = 0;          // the user's real id
    std::string user_name;      // the user's login name (NetworkManager's permissions)
    std::chrono::milliseconds deadline{500};  // the longest any call may wait for the manager
};

// Opens the desktop managers on the system bus. Tests give recorded ones.
class WifiManagers {
public:
    virtual ~WifiManagers() = default;
    // NetworkManager or iwd for `place`: null when that manager does not run or does not manage
    // the interface and `forced` is false; with `forced` a manager that does not run is kept,
    // unbound, until it comes. Never asks a manager that is not running to start.
    virtual std::unique_ptr<WifiManager> open(WifiManagerKind kind, const WifiManagerPlace& place, bool forced,
                                              Clock& clock, MessageSink& log) = 0;
};

}  // namespace machine::host
