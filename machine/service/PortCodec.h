/*
 * Gives the machine's plain data types nlohmann::json conversions, so that port arguments and
 * results can be turned into JSON values and back for the service's messages. Each type listed
 * with the non-intrusive macro becomes an object keyed by the field names given. ControlResult and
 * RegistryData get hand-written converters, declared here, and raw bytes go through byte_string
 * and bytes_of.
 */
#pragma once
// The machine's plain data as JSON values, for the service's CBOR messages. Byte strings
// travel as CBOR byte strings; enumerations as their numbers.

#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "machine/MachineTypes.h"
#include "machine/RegistryTypes.h"
#include "machine/adapter/AnswerHold.h"

namespace machine {

// A SharedList goes over as a plain JSON array of its items.
template <class T>
void to_json(nlohmann::json& j, const SharedList<T>& list)
{
    j = list.items();
}

template <class T>
void from_json(const nlohmann::json& j, SharedList<T>& list)
{
    // Reading replaces whatever the list held with a new SharedList built from the decoded vector.
    list = SharedList<T>(j.get<std::vector<T>>());
}

// Reading any of these throws a json exception when a listed key is missing or has the wrong type;
// RemoteMachine's decoded turns that into no result. Writing emits every listed field, so adding a
// field changes what both sides must send.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(OsVersion, platform_id, major, minor, build, service_pack)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(OpenResult, device, error)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(ServiceQuery, error, state)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(ClassDevice, description, service, driver_key, instance_id, present, wireless,
                                   driver_desc, driver_parameters)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(IpAddressEntry, address, mask)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(IpAdapter, name, description, addresses, gateways, wireless)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(NetworkParams, host_name, domain_name, dns_servers)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(IpHelperErrors, sizing, filling)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(IpAdaptersAnswer, adapters, errors)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(NetworkParamsAnswer, params, errors)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(ShellRequest, call, verb, target, arguments)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(ShellAnswer, code, on_desktop, opener)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(RegistryKeyResult, error, created)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(RegistryKeyInfo, error, sub_keys, max_sub_key_length, values,
                                   max_value_name_length, max_value_length)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(RegistryName, error, name)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(SignalMotion, level_dbm, seed, stream, noise_dbm)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(TrafficDirection, rate, bytes, fraction, stream)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(TrafficState, tx, rx, seed, variation_percent)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(AnswerHold, until_ms, motion, signal, from_ms, traffic)

void to_json(nlohmann::json& j, const ControlResult& value);
void from_json(const nlohmann::json& j, ControlResult& value);
void to_json(nlohmann::json& j, const RegistryData& value);
void from_json(const nlohmann::json& j, RegistryData& value);

namespace service {

// The counterpart of bytes_of: bytes to be sent as one CBOR byte string rather than as an array of
// numbers.
nlohmann::json byte_string(const std::vector<std::uint8_t>& bytes);
// Throws nlohmann::json::type_error when `j` is not a byte string.
std::vector<std::uint8_t> bytes_of(const nlohmann::json& j);

}  // namespace service

}  // namespace machine
