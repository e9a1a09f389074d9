#pragma once
// The machine the system sees on this computer, described once at start: Windows XP, the
// computer's name, the user's language, the network adapter class devices of its interfaces
// (the chosen wireless one as the family's adapter) and the date of its driver's module.

#include <cstdint>
#include <string>
#include <vector>

#include "machine/Scenario.h"
#include "machine/host/HostFiles.h"
#include "machine/host/SysNet.h"

namespace machine::host {

// The language of a locale name ("de_DE.UTF-8"): Japanese, German, French, Korean and
// Chinese have their own, anything else is English (United States).
std::uint16_t language_of_locale(const std::string& locale);
// The language of the user's locale: LC_ALL, else LC_MESSAGES, else LANG.
std::uint16_t user_language();

// The IP stack's stable name of an interface (a braced GUID made from its name).
std::string adapter_guid(const std::string& interface);
// The class device and IP adapter description of an interface.
std::string adapter_description(const SysInterface& interface, bool chosen);
// The device instance id of an interface.
std::string instance_id_of(const std::string& interface);

// Local "YYYY-MM-DD HH:MM:SS" of the file of the kernel module `module`; "" when it has none.
std::string module_file_time(const HostFiles& files, const std::string& module);

// `interface` is the wireless interface the program is for; `power_save_on` its current
// state, the driver key's first power-saving value.
Scenario host_scenario(const HostFiles& files, const std::string& interface, bool power_save_on);

}  // namespace machine::host
