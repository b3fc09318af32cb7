#include "platform/services/services.h"

#include "platform/base/resets.h"
#include "platform/services/stand_in_services.h"

namespace {
struct Installed {
    AppUpdateService* update = nullptr;
    ReviewService* review = nullptr;
    NetworkService* network = nullptr;
    GalleryService* gallery = nullptr;
};
// A local static is built on first use, so other files' static initialisers may ask for a service
// too.
Installed& Current() {
    static Installed i;
    return i;
}
}  // namespace

namespace Services {

AppUpdateService& AppUpdate() { return Current().update ? *Current().update : StandInServices::Get(); }
ReviewService& Review() { return Current().review ? *Current().review : StandInServices::Get(); }
NetworkService& Network() { return Current().network ? *Current().network : StandInServices::Get(); }
// The ad and analytics services have only their stand-ins on this build.
AdNetworkService& Ads() { return StandInServices::Get(); }
MediationService& Mediation() { return StandInServices::Get(); }
AnalyticsService& Analytics() { return StandInServices::Get(); }
AttributionService& Attribution() { return StandInServices::Get(); }
GalleryService& Gallery() { return Current().gallery ? *Current().gallery : StandInServices::Get(); }

void Install(AppUpdateService* update, ReviewService* review, NetworkService* network, GalleryService* gallery) {
    Current() = {update, review, network, gallery};
}

void Reset() {
    Install(nullptr, nullptr, nullptr);
    DropPendingAnswers();
    StandInServices::Get().Configure({});
    StandInServices::Get().ClearCalls();
    StandInServices::Get().ClearAds();
    // ClearAds drops the presenter but not the picker, so it is cleared here.
    StandInServices::Get().SetPicker(nullptr);
}

}  // namespace Services

namespace {
[[maybe_unused]] const bool kResetJoined = Resets::Join("outside services", [] { Services::Reset(); });
}  // namespace
