#pragma once
// The desktop and headless versions of the outside services: they answer as their settings say,
// after the settings' delay, and note every call for tests and the state dump.
#include <functional>
#include <string>
#include <vector>

#include "platform/services/app_store.h"
#include "platform/services/reachability.h"
#include "platform/services/service_settings.h"

class StandInServices : public AppUpdateService, public ReviewService, public NetworkService, public GalleryService {
public:
    static StandInServices& Get();

    void Configure(const ServiceSettings& s);
    const ServiceSettings& settings() const { return settings_; }
    // What was asked, in order: "update.check", "update.start", "review.request", "review.launch",
    // "gallery.permission", "gallery.pick".
    const std::vector<std::string>& calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }

    Request<AppUpdateInfo> RequestUpdateInfo() override;
    Request<UpdateFlow> StartImmediateUpdate(const AppUpdateInfo& info, bool allowAssetPackDeletion) override;
    Request<ReviewFlow> RequestReviewFlow() override;
    Request<ReviewOutcome> LaunchReviewFlow(const ReviewFlow& flow) override;
    Reachability reachability() const override { return settings_.network; }

    // Where the gallery's pictures are: <data-dir>/Photos unless the run names another folder.
    void SetPhotosFolder(std::string folder) { photosFolder_ = std::move(folder); }
    const std::string& photosFolder() const { return photosFolder_; }
    // Shows the image files of the photos folder and answers with the chosen one ("" cancels).
    using Picker = std::function<void(const std::vector<std::string>& files, std::function<void(std::string)> answer)>;
    void SetPicker(Picker picker) { picker_ = std::move(picker); }
    Request<GalleryPermission> RequestPermission() override;
    Request<GalleryPick> PickImage(const std::string& title, const std::string& mimeFilter) override;
    bool LoadImageAtPath(const std::string& path, Image& out, std::string* error) override;

private:
    ServiceSettings settings_;
    std::string photosFolder_;
    Picker picker_;
    std::vector<std::string> calls_;
    int nextHandle_ = 1;
};
