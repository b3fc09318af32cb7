#include "ui/rewarded_ad.h"

#include "ui/popup_message.h"

namespace RewardedAd {
void SayNoneAvailable() { PopupMessage::Create(NoAdMessage, Color{1, 0.85f, 0.3f, 1}); }
}  // namespace RewardedAd
