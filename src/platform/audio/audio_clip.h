#pragma once
// Sound clips: the samples of one sound, from a WAV or OGG file or a synthesis recipe (synth.h)
// under Sounds/. Every clip holds 16-bit stereo samples at the mixing rate, so it plays as is.
//
// In content a clip field is "sound:Name" (found anywhere below Sounds/ by its file name without
// extension, or a resource path such as "Sounds/UI/Click") or null; a missing or broken sound fails
// the template that names it, with the file and the pointer.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/reflect.h"

struct Mix_Chunk;

class AudioClip {
public:
    static constexpr int kRate = 44100;
    static constexpr int kChannels = 2;

    AudioClip(std::string name, std::string path, std::vector<int16_t> samples);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // By short name or resource path; cached. Throws LoadError for missing or broken sounds.
    static std::shared_ptr<AudioClip> Load(const std::string& nameOrPath);
    // Resource path of a sound ("Sounds/Explosion.json"), or empty.
    static std::string ResolvePath(const std::string& nameOrPath);
    // A clip from mono samples in [-1, 1] at the mixing rate, copied to both channels.
    static std::shared_ptr<AudioClip> FromMono(std::string name, const std::vector<float>& mono);
    static void ClearCache();

    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    // Interleaved left, right.
    const std::vector<int16_t>& samples() const { return samples_; }
    int frames() const { return int(samples_.size() / kChannels); }
    double length() const { return double(frames()) / kRate; }

    // The mixer's view of the samples, made on first play (needs an open device).
    Mix_Chunk* chunk() const;

private:
    std::string name_, path_;
    std::vector<int16_t> samples_;
    mutable Mix_Chunk* chunk_ = nullptr;
};

namespace reflect {
template <> struct Codec<std::shared_ptr<AudioClip>> {
    static Setter<std::shared_ptr<AudioClip>> Compile(const Json& j, CompileContext& cx);
    static Json Dump(const std::shared_ptr<AudioClip>& c) { return c ? Json("sound:" + c->name()) : Json(); }
};
}  // namespace reflect
