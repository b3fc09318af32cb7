#include "ui/rewarded_ad.h"

#include "ui/popup_message.h"

namespace RewardedAd {
void SayNoneAvailable() { PopupMessage::Create(NoAdMessage, Color{0.88f, 0.28f, 0.25f, 1}); }
}  // namespace RewardedAd
