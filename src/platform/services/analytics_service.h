#pragma once
// The analytics service and the two attribution services, as the game reports to them.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/service_request.h"

using EventParams = std::vector<std::pair<std::string, std::string>>;

struct DependencyStatus {
    bool available = false;
    std::string status;  // the service's own word for it
};

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    virtual Request<DependencyStatus> CheckDependencies() = 0;
    virtual void SetCollection(bool on) = 0;
    // Push notifications: the token and opened messages reach the callbacks.
    virtual void SubscribePush(std::function<void(const std::string& token)> token,
                               std::function<void(bool opened)> message) = 0;
    virtual void LogEvent(const std::string& name, const EventParams& params) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
};

// Attribution: `service` is "A" or "B"; the keys are the services' own.
class AttributionService {
public:
    virtual ~AttributionService() = default;
    virtual void Start(const std::string& service, const std::string& key, const std::string& detail) = 0;
    virtual void AdRevenue(const std::string& service, const std::string& source, double revenue,
                           const std::string& currency, const EventParams& extra) = 0;
};
