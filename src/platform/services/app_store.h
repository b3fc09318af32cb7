#pragma once
// The app store's in-app update and in-app review, as the game asks for them. Every answer comes
// back later through a Request (service_request.h).
#include <string>

#include "platform/scene/reflect.h"
#include "platform/services/service_request.h"

enum class UpdateError { None, RequestFailed, NoUpdate, UserCanceled, InstallFailed };
REFLECT_ENUM(UpdateError, None, RequestFailed, NoUpdate, UserCanceled, InstallFailed);

enum class UpdateStatus { Pending, Downloading, Downloaded, Installing, Installed, Failed, Canceled };
REFLECT_ENUM(UpdateStatus, Pending, Downloading, Downloaded, Installing, Installed, Failed, Canceled);

struct AppUpdateInfo {
    bool ok = false;  // the store answered
    std::string error;
    bool updateAvailable = false;
    int availableVersion = 0;
};

// An update flow: while it runs `progress` goes from 0 to 1; it ends with a status and an error.
struct UpdateFlow {
    UpdateError error = UpdateError::None;
    UpdateStatus status = UpdateStatus::Pending;
    float progress = 0;
};

struct ReviewFlow {
    bool ok = false;  // the store can show its review form
    std::string error;
    int handle = 0;
};

struct ReviewOutcome {
    bool ok = false;  // the form was shown and closed (the store never tells what the player did)
    std::string error;
};

class AppUpdateService {
public:
    virtual ~AppUpdateService() = default;
    virtual Request<AppUpdateInfo> RequestUpdateInfo() = 0;
    // The blocking update that takes over the app. allowAssetPackDeletion: the store may drop
    // downloaded content to make room.
    virtual Request<UpdateFlow> StartImmediateUpdate(const AppUpdateInfo& info, bool allowAssetPackDeletion) = 0;
};

class ReviewService {
public:
    virtual ~ReviewService() = default;
    virtual Request<ReviewFlow> RequestReviewFlow() = 0;
    virtual Request<ReviewOutcome> LaunchReviewFlow(const ReviewFlow& flow) = 0;
};
