#pragma once
// The frame-time overlay: frames per second and where a frame's time goes (update, physics,
// rendering, interface), with the bodies, touching contacts and sprites drawn, over everything
// else in the top corner. F3 shows and hides it on a desktop; on a phone the game's settings do.
// Off at start. Its figures are the frame profile's (platform/time/frame_profile.h), the same the
// frame benchmarks print; while shown, the state dump holds them under "frameTimes".
#include <string>
#include <vector>

#include "platform/scene/reflect.h"

namespace FrameOverlay {
// Adds the overlay to the loop and the render system (hidden).
void Install();
void Uninstall();
bool Shown();
void SetShown(bool shown);
// The lines it shows, from the mean of the last half second of frames.
std::vector<std::string> Lines();
// The same figures for the state dump.
Json Figures();
}  // namespace FrameOverlay
