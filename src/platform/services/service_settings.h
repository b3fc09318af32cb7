#pragma once
// How the desktop and headless stand-ins answer, for tests and for players who want to see a path:
//
//   update=none|available|fail       the update check: no update, an update, or the request fails
//   updateflow=done|cancel|fail      the immediate update once started
//   review=ok|fail|launchfail        the review form: shown, not available, or fails to show
//   network=none|carrier|lan         reachability
//   consent=required|none|error|denied  the ad consent: the form must be shown, no form needed,
//                                    the consent service fails, or the player refused it before
//   ads=fill|nofill|error            every ad request: an ad, no ad, or an error
//   analytics=ok|fail                the analytics service's dependency check
//   gallery=FILE|cancel              the photo gallery picks FILE (a path, or a name in the photos
//                                    folder) or is cancelled; unset, the in-game picker asks
//   permission=granted|denied|ask    the gallery's answer to the read permission
//   delay=0.25                       seconds before an answer arrives
//
// as comma-separated text ("update=available,review=fail,network=none"); keys and values in any
// case (a gallery file keeps its own); what is not named keeps its value.
#include <string>

#include "platform/services/gallery.h"
#include "platform/services/reachability.h"

enum class UpdateAnswer { None, Available, Fail };
enum class FlowAnswer { Done, Cancel, Fail };
enum class ReviewAnswer { Ok, Fail, LaunchFail };
enum class ConsentAnswer { Required, None, Error, Denied };
enum class AdFill { Fill, NoFill, Error };
enum class AnalyticsAnswer { Ok, Fail };

struct ServiceSettings {
    UpdateAnswer update = UpdateAnswer::None;
    FlowAnswer updateFlow = FlowAnswer::Cancel;
    ReviewAnswer review = ReviewAnswer::Ok;
    Reachability network = Reachability::ViaLocalArea;
    ConsentAnswer consent = ConsentAnswer::Required;
    AdFill ads = AdFill::Fill;
    AnalyticsAnswer analytics = AnalyticsAnswer::Ok;
    // Empty: the in-game picker; "cancel"; otherwise the file picked.
    std::string gallery;
    GalleryPermission permission = GalleryPermission::Granted;
    float delay = 0.25f;

    bool operator==(const ServiceSettings&) const = default;
    // Applies `text` over `base`; throws std::invalid_argument naming the item and what it expected.
    static ServiceSettings Parse(const std::string& text, const ServiceSettings& base);
    static ServiceSettings Parse(const std::string& text) { return Parse(text, ServiceSettings()); }
    // Every setting in the form Parse reads.
    std::string ToString() const;
};
