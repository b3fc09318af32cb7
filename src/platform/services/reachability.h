#pragma once
// Whether the device can reach the network, and how. Asked freely (every physics step).
#include "platform/scene/reflect.h"

enum class Reachability { NotReachable, ViaCarrier, ViaLocalArea };
REFLECT_ENUM(Reachability, NotReachable, ViaCarrier, ViaLocalArea);

class NetworkService {
public:
    virtual ~NetworkService() = default;
    virtual Reachability reachability() const = 0;
};
