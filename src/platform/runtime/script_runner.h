#pragma once
// Plays a parsed script against the running game, one command after another, a frame at a time.
#include <functional>
#include <string>

#include "platform/runtime/script.h"

class ScriptRunner {
public:
    // Widget commands are served by the interface toolkit when it is linked in.
    struct WidgetHooks {
        std::function<bool(const std::string& path, std::string& error)> press;
        std::function<bool(const std::string& path, const std::string& text, std::string& error)> type;
        std::function<bool(const std::string& path, float value, std::string& error)> slide;
    };
    static void SetWidgetHooks(WidgetHooks h);

    explicit ScriptRunner(Script s) : script_(std::move(s)) {}
    // Call once after each frame has been drawn. Returns false and sets error when a command fails.
    bool Step(std::string& error);
    bool done() const { return next_ >= script_.commands.size() && !waiting_; }
    // Whether the next Step may take a screenshot (or, with orEnd, may also run the script to its
    // end); asked in the render phase of the frame that Step follows. Never says no wrongly.
    bool MayTakePicture(bool orEnd) const;

private:
    bool Begin(const ScriptCommand& c, std::string& error);
    bool Waiting() const;
    // Seconds of real time a `wait` may sit with game time stopped (a pause) before it fails.
    static constexpr double StoppedWaitLimit = 10;
    Script script_;
    size_t next_ = 0;
    bool waiting_ = false;
    double waitUntil_ = 0;
    // When game time stopped under a `wait` (unscaled seconds); a wait that would never end fails.
    double stoppedSince_ = -1;
    int waitLine_ = 0;
    int waitFrames_ = 0;
    bool waitInput_ = false;
};
