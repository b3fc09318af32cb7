#include "platform/services/stand_in_services.h"

#include <filesystem>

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

Request<GalleryPermission> StandInServices::RequestPermission() {
    calls_.push_back("gallery.permission");
    return Services::Answer(settings_.permission, settings_.delay);
}

Request<GalleryPick> StandInServices::PickImage(const std::string&, const std::string&) {
    calls_.push_back("gallery.pick");
    if (settings_.gallery == "cancel") return Services::Answer(GalleryPick{}, settings_.delay);
    if (!settings_.gallery.empty()) {
        // A bare name is looked up in the photos folder first.
        std::filesystem::path file(settings_.gallery);
        std::error_code ec;
        if (file.is_relative() && !photosFolder_.empty() &&
            std::filesystem::is_regular_file(std::filesystem::path(photosFolder_) / file, ec))
            file = std::filesystem::path(photosFolder_) / file;
        return Services::Answer(GalleryPick{file.string()}, settings_.delay);
    }
    if (!picker_) {
        Log::Info("gallery: no picker to show; the pick is cancelled");
        return Services::Answer(GalleryPick{}, settings_.delay);
    }
    auto r = std::make_shared<ServiceRequest<GalleryPick>>();
    picker_(GalleryFiles::ImageFiles(photosFolder_), [r](std::string path) {
        Services::Later(0, [r, path] {
            if (r->isDone) return;
            r->result = GalleryPick{path};
            r->isDone = true;
            if (r->completed) r->completed(r->result);
        });
    });
    return r;
}

bool StandInServices::LoadImageAtPath(const std::string& path, Image& out, std::string* error) {
    return GalleryFiles::LoadLocalImage(path, out, error);
}
