#pragma once
#include <optional>

// Whether the device has a network, as the device layer reports it, unless a
// run forces the answer (the "network" setting or --network).
class NetworkReachability {
public:
    static inline std::optional<bool> forced;
    static bool IsReachable();
};
