#pragma once
// A new player's way from start-up into the battle: the age notice, the daily reward, Play, the
// first battle's tutorial and the gift, then a few frames for the battle screen to settle.
inline constexpr const char* kIntoBattle = R"(wait 3
press ButtonComfirm
wait 1.5
press PopupDaily/Panel/ButtonClaim
wait 0.8
press ButtonPlay
wait 0.5
press PopupTutorials/Panel/ButtonClose
wait 0.5
press PopupGift/Panel/ButtonClaim
frames 5
)";
