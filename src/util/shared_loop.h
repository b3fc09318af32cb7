#pragma once
// A looping sound held by things about the battle (a bomber's motor, a digger's drill). Holders of
// one sound share its one voice: it starts with the first of them and stops with the last, so one
// of two bombers leaving does not silence the other.
#include <string>

class SharedLoop {
public:
    // Holds the named loop of the audio manager (nothing without a name or a manager); a loop held
    // already is let go first.
    void Start(const std::string& codeName);
    // Lets go of the loop; the last holder stops it.
    void Stop();
    bool on() const { return on_; }
    // How many hold this loop now.
    static int Holders(const std::string& codeName);

private:
    std::string codeName_;
    bool on_ = false;
};
