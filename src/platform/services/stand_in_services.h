#pragma once
// The desktop and headless versions of the outside services: they answer as their settings say,
// after the settings' delay, and note every call for tests and the state dump.
#include <string>
#include <vector>

#include "platform/services/app_store.h"
#include "platform/services/reachability.h"
#include "platform/services/service_settings.h"

class StandInServices : public AppUpdateService, public ReviewService, public NetworkService {
public:
    static StandInServices& Get();

    void Configure(const ServiceSettings& s);
    const ServiceSettings& settings() const { return settings_; }
    // What was asked, in order: "update.check", "update.start", "review.request", "review.launch".
    const std::vector<std::string>& calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }

    Request<AppUpdateInfo> RequestUpdateInfo() override;
    Request<UpdateFlow> StartImmediateUpdate(const AppUpdateInfo& info, bool allowAssetPackDeletion) override;
    Request<ReviewFlow> RequestReviewFlow() override;
    Request<ReviewOutcome> LaunchReviewFlow(const ReviewFlow& flow) override;
    Reachability reachability() const override { return settings_.network; }

private:
    ServiceSettings settings_;
    std::vector<std::string> calls_;
    int nextHandle_ = 1;
};
