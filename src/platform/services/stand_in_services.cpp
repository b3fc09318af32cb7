#include "platform/services/stand_in_services.h"

#include "platform/base/log.h"

namespace {
// The version a stand-in store offers when an update is on.
constexpr int kOfferedVersion = 2;
}  // namespace

StandInServices& StandInServices::Get() {
    static StandInServices s;
    return s;
}

void StandInServices::Configure(const ServiceSettings& s) {
    if (s == settings_) return;
    settings_ = s;
    Log::Infof("services: stand-ins answer {}", s.ToString());
}

Request<AppUpdateInfo> StandInServices::RequestUpdateInfo() {
    calls_.push_back("update.check");
    AppUpdateInfo info;
    info.ok = settings_.update != UpdateAnswer::Fail;
    if (!info.ok) info.error = "the store did not answer";
    info.updateAvailable = settings_.update == UpdateAnswer::Available;
    if (info.updateAvailable) info.availableVersion = kOfferedVersion;
    return Services::Answer(info, settings_.delay);
}

Request<UpdateFlow> StandInServices::StartImmediateUpdate(const AppUpdateInfo& info, bool) {
    calls_.push_back("update.start");
    UpdateFlow end;
    if (!info.ok || !info.updateAvailable) {
        end = {UpdateError::NoUpdate, UpdateStatus::Failed, 0};
    } else {
        switch (settings_.updateFlow) {
            case FlowAnswer::Done: end = {UpdateError::None, UpdateStatus::Installed, 1}; break;
            case FlowAnswer::Cancel: end = {UpdateError::UserCanceled, UpdateStatus::Canceled, 0}; break;
            case FlowAnswer::Fail: end = {UpdateError::InstallFailed, UpdateStatus::Failed, 0}; break;
        }
    }
    return Services::Answer(end, settings_.delay);
}

Request<ReviewFlow> StandInServices::RequestReviewFlow() {
    calls_.push_back("review.request");
    ReviewFlow flow;
    flow.ok = settings_.review != ReviewAnswer::Fail;
    if (flow.ok) flow.handle = nextHandle_++;
    else flow.error = "the review form is not available";
    return Services::Answer(flow, settings_.delay);
}

Request<ReviewOutcome> StandInServices::LaunchReviewFlow(const ReviewFlow& flow) {
    calls_.push_back("review.launch");
    ReviewOutcome out;
    out.ok = flow.ok && settings_.review == ReviewAnswer::Ok;
    if (!flow.ok) out.error = "no review flow to launch";
    else if (!out.ok) out.error = "the review form could not be shown";
    return Services::Answer(out, settings_.delay);
}
