#pragma once
// Writes what the player did as a script the runner replays (--record): each press of the first
// touch from its first frame to its last (a tap, a hold, or a stroke through where it was at each
// frame) and each key press, with the frames between them. Sampled after every frame, so scripted
// input is recorded the same way as a player's.
#include <optional>
#include <string>
#include <vector>

#include "platform/base/math.h"

class SessionRecord {
public:
    // Reads this frame's input; `frame` counts from 0.
    void Sample(int frame);
    // The script so far (a press still held is left out).
    std::string Script() const;

private:
    struct Press {
        int begin = 0;
        std::vector<Vector2> track;  // where the touch was in each frame, from Began to Ended
    };
    // One command, by the frames its first and last events fell on.
    struct Action {
        int first = 0, last = 0;
        std::string command;
    };
    std::vector<Action> actions_;  // in the order they ended
    std::optional<Press> press_;
};
