/*
 * Builds the Scenario that presents this computer to the system. It sets fixed values, takes the
 * user's language from the locale variables, and adds one class device and one IP adapter for each
 * interface read through HostFiles. The requested interface is moved to index 0, and index 0 alone
 * gets the family's description, service, driver description and parameters and the wireless mark.
 * The remaining interfaces keep their order behind it with generic descriptions. The driver's file
 * time comes from the kernel's modules.dep and the module file's write time.
 */
#include "machine/host/HostScenario.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "machine/StateDirectory.h"
#include "machine/host/HostText.h"

namespace machine::host {

namespace {

// Every class device's driver key is this class, a backslash and its four-digit index.
constexpr const char* kNetClass = "{4D36E972-E325-11CE-BFC1-08002BE10318}";
// What the system looks for: the family's word in the description, its miniport's service
// and the driver's own description in the driver key.
constexpr const char* kFamilyDescription = "KX710 Wireless LAN Adapter";
constexpr const char* kFamilyService = "QTND23";
constexpr const char* kFamilyDriverDesc = "Norvel WLAN 802.11B KX710";
// Appended to a class device's description to give the matching IP adapter's description.
constexpr const char* kPacketScheduler = " - Packet Scheduler Miniport";

std::string upper(std::string text)
{
    // Each char goes through unsigned char, because std::toupper takes only values in that range
    // or EOF.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string env(const char* name)
{
    const char* value = std::getenv(name);
    // An unset variable reads as empty, which user_language treats like a variable set to nothing.
    return value != nullptr ? value : "";
}

}  // namespace

std::uint16_t language_of_locale(const std::string& locale)
{
    // The name is cut at its first '_', '.' or '@', so "de_DE.UTF-8" gives "de". "C" and "POSIX"
    // stay whole and fall to the default.
    const std::string language = locale.substr(0, locale.find_first_of("_.@"));
    if (language == "ja")
        return 0x0411;
    if (language == "de")
        return 0x0407;
    if (language == "fr")
        return 0x040C;
    if (language == "ko")
        return 0x0412;
    if (language == "zh")
        return 0x0804;
    return 0x0409;
}

std::uint16_t user_language()
{
    // The first non-empty variable decides even when its language is not listed: LC_ALL=C with
    // LANG=de_DE.UTF-8 gives 0x0409.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const std::string value = env(name); !value.empty())
            return language_of_locale(value);
    return 0x0409;
}

std::string adapter_guid(const std::string& interface)
{
    // The name is coded twice with different prefixes. The first 16 characters of a fill the 8-4-4
    // groups and the first 16 of b fill the 4-12 groups, so a name always gives the same GUID.
    const std::string a = upper(path_code("host interface " + interface));
    const std::string b = upper(path_code("host adapter " + interface));
    return "{" + a.substr(0, 8) + "-" + a.substr(8, 4) + "-" + a.substr(12, 4) + "-" + b.substr(0, 4) + "-" +
           b.substr(4, 12) + "}";
}

std::string adapter_description(const SysInterface& interface, bool chosen)
{
    // An interface with no driver is shown as virtual: wlan0 with driver iwlwifi gives " (wlan0,
    // iwlwifi)", and lo gives " (lo, virtual)".
    const std::string driver = interface.driver.empty() ? "virtual" : interface.driver;
    const std::string detail = " (" + interface.name + ", " + driver + ")";
    if (chosen)
        return kFamilyDescription + detail;
    return (interface.wireless ? "Wireless network interface" : "Network interface") + detail;
}

std::string instance_id_of(const std::string& interface)
{
    return "HOST\\NET\\" + upper(interface);
}

std::string module_file_time(const HostFiles& files, const std::string& module)
{
    const auto release = files.read_line("/proc/sys/kernel/osrelease");
    // A missing module name, an unreadable or empty release, or a release containing '/' gives no
    // time. This keeps the folder a single name below /lib/modules.
    if (module.empty() || !release || release->empty() || release->find('/') != std::string::npos)
        return "";
    const std::string folder = "/lib/modules/" + *release + "/";
    const std::string path = module_path_in_dep(files.read(folder + "modules.dep").value_or(""), module);
    // A path from modules.dep that contains ".." is not followed, so the file looked at stays
    // under the release's folder.
    const auto time = path.empty() || path.find("..") != std::string::npos ? std::nullopt
                                                                           : files.write_time(folder + path);
    if (!time)
        return "";
    std::tm local{};
    localtime_r(&*time, &local);
    char text[32] = {};
    // The 19-character pattern fits the 32-byte buffer, and strftime leaves it zero-terminated.
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

Scenario host_scenario(const HostFiles& files, const std::string& interface, bool power_save_on)
{
    Scenario s;
    s.os = "xp";
    // The computer's name stays empty, and the registry starts as a copy of the default
    // scenario's.
    s.computer_name.clear();
    s.default_language = user_language();
    s.protocol_driver = {true, true, 0};
    s.wireless = nlohmann::json::object();
    s.registry = default_scenario().registry;

    std::vector<SysInterface> interfaces = read_sys_interfaces(files);
    const auto chosen = std::find_if(interfaces.begin(), interfaces.end(),
                                     [&](const SysInterface& i) { return i.name == interface; });
    // The interface may be missing now (a card not yet in); the system still knows its device.
    if (chosen == interfaces.end()) {
        // An entry holding only the name and the wireless mark takes the first place, so index 0
        // still means the requested interface.
        SysInterface missing;
        missing.name = interface;
        missing.wireless = true;
        interfaces.insert(interfaces.begin(), missing);
    } else {
        // Rotating only the range up to and including the chosen entry moves it to the front and
        // keeps the others in order: [eth0, wlan0, lo] with wlan0 chosen becomes [wlan0, eth0,
        // lo].
        std::rotate(interfaces.begin(), chosen, chosen + 1);
    }

    // The module found for the chosen interface is preferred; when that is empty, the interface's
    // driver name is tried.
    const std::string module = sys_driver_module(files, interfaces.front().name);
    s.driver_file_time = module_file_time(files, module.empty() ? interfaces.front().driver : module);
    for (std::size_t i = 0; i < interfaces.size(); ++i) {
        const SysInterface& item = interfaces[i];
        const bool is_chosen = i == 0;
        char number[24];
        // The index as four digits: the chosen device's driver key ends in \0000 and the next
        // one's in \0001.
        std::snprintf(number, sizeof number, "%04zu", i);
        ClassDevice device;
        device.description = adapter_description(item, is_chosen);
        // Other interfaces take their driver's name in upper case as their service, or NETIF when
        // they have no driver.
        device.service = is_chosen ? kFamilyService : upper(item.driver.empty() ? "netif" : item.driver);
        device.driver_key = std::string(kNetClass) + "\\" + number;
        device.instance_id = instance_id_of(item.name);
        device.wireless = is_chosen;
        if (is_chosen) {
            device.driver_desc = kFamilyDriverDesc;
            device.driver_parameters = {{"AuthenticationType", "0"},
                                        {"PSMode", power_save_on ? "1" : "0"},
                                        {"ShortPreamble", "0"},
                                        {"TransmitRate", "15"},
                                        {"EnumPropPages32", "ZephraProp.dll,NetPropPageProvider"}};
        }
        s.class_devices.push_back(std::move(device));
        s.ip_adapters.push_back({adapter_guid(item.name), adapter_description(item, is_chosen) + kPacketScheduler,
                                 {{"0.0.0.0", "0.0.0.0"}}, {}, is_chosen});
    }
    return s;
}

}  // namespace machine::host
