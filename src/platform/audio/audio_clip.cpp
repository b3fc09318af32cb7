/*
 * Turns sound files into clips and caches them. Load resolves a name to a file and looks that file
 * up in the cache; on a miss, a .json recipe goes through the synthesiser and other files through
 * the mixer's decoder. Both paths end in interleaved 16-bit samples, which chunk() later lends to
 * the mixer without copying. The codec loads the sound while content is compiled, so applying the
 * setter only shares a pointer.
 */
#include "platform/audio/audio_clip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>

#include "platform/assets/json_asset.h"
#include "platform/assets/resources.h"
#include "platform/audio/audio.h"
#include "platform/audio/synth.h"
#include "platform/base/resets.h"

namespace {

const std::vector<std::string> kSoundExts = {".json", ".wav", ".ogg"};

// Never destroyed, like the device state: clips may still be sounding while the process exits.
std::map<std::string, std::shared_ptr<AudioClip>>& Cache() {
    static auto* cache = new std::map<std::string, std::shared_ptr<AudioClip>>;
    return *cache;
}

std::string Stem(const std::string& path) { return std::filesystem::path(path).stem().string(); }

// Clamps first, so the conversion cannot overflow: 0.5 becomes 16384 and -1 becomes -32767. Mono
// sample i lands at 2i and 2i + 1.
std::vector<int16_t> StereoFromMono(const std::vector<float>& mono) {
    std::vector<int16_t> samples(mono.size() * AudioClip::kChannels);
    for (size_t i = 0; i < mono.size(); i++) {
        auto v = int16_t(std::lround(std::clamp(mono[i], -1.0f, 1.0f) * 32767.0f));
        for (int c = 0; c < AudioClip::kChannels; c++) samples[i * AudioClip::kChannels + size_t(c)] = v;
    }
    return samples;
}

std::shared_ptr<AudioClip> LoadRecipe(const std::string& path) {
    Json j = LoadJsonAsset(path);
    SynthTone tone = Synth::ParseRecipe(j, path);
    return std::make_shared<AudioClip>(Stem(path), path, StereoFromMono(Synth::Render(tone, AudioClip::kRate)));
}

// The mixer decodes WAV and OGG into its own format, which is the clips' format.
std::shared_ptr<AudioClip> LoadFile(const std::string& path) {
    auto bytes = Resources::ReadBytes(path);
    if (!bytes) throw LoadError(path, "", "a readable file");
    // The mixer converts to the format of the open output, so one must be open before decoding;
    // the dummy driver will do.
    if (!Audio::Open()) throw LoadError(path, "", "an audio output to decode with (none could be opened)");
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), int(bytes->size()));
    // The 1 makes the mixer close rw itself, on failure as well. rw reads straight from bytes,
    // which must live until this returns.
    Mix_Chunk* c = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!c) throw LoadError(path, "", std::string("a WAV or OGG sound: ") + Mix_GetError());
    // alen counts bytes: 4000 bytes are 2000 samples, or 1000 stereo frames.
    std::vector<int16_t> samples(c->alen / sizeof(int16_t));
    std::memcpy(samples.data(), c->abuf, samples.size() * sizeof(int16_t));
    Mix_FreeChunk(c);
    return std::make_shared<AudioClip>(Stem(path), path, std::move(samples));
}

}  // namespace

AudioClip::AudioClip(std::string name, std::string path, std::vector<int16_t> samples)
    : name_(std::move(name)), path_(std::move(path)), samples_(std::move(samples)) {}

// Mix_AllocateChannels(-1) only reports the number of channels. Any channel still on this chunk
// has to stop before the samples go away.
AudioClip::~AudioClip() {
    if (!chunk_) return;
    // The clock may call a voice over a moment before the mixer does: silence it first.
    if (Audio::IsOpen())
        for (int ch = 0, n = Mix_AllocateChannels(-1); ch < n; ch++)
            if (Mix_GetChunk(ch) == chunk_) Mix_HaltChannel(ch);
    // Frees only the chunk's header: a quick-loaded chunk does not own its buffer, which is
    // samples_.
    Mix_FreeChunk(chunk_);
}

// The chunk points into samples_, so that vector must not be resized or replaced once this has
// run.
Mix_Chunk* AudioClip::chunk() const {
    if (!chunk_)
        chunk_ = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<int16_t*>(samples_.data())),
                                   Uint32(samples_.size() * sizeof(int16_t)));
    return chunk_;
}

// Only an existing path with a sound extension is taken as it stands; "Explosion" is searched for
// under Sounds.
std::string AudioClip::ResolvePath(const std::string& nameOrPath) {
    std::string ext = std::filesystem::path(nameOrPath).extension().string();
    if (std::find(kSoundExts.begin(), kSoundExts.end(), ext) != kSoundExts.end() && Resources::Exists(nameOrPath))
        return nameOrPath;
    return Resources::FindByName("Sounds", nameOrPath, kSoundExts);
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& nameOrPath) {
    std::string path;
    try {
        path = ResolvePath(nameOrPath);
    } catch (const PathError& e) {
        throw LoadError(nameOrPath, "", e.what());
    }
    if (path.empty()) throw LoadError(nameOrPath, "", "a sound file (searched Sounds/ for .json, .wav, .ogg)");
    // By the file itself, so a test's own resource folder never gets another folder's clip.
    std::string key = Resources::Resolve(path).string();
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto clip = std::filesystem::path(path).extension() == ".json" ? LoadRecipe(path) : LoadFile(path);
    // Reached only after a successful load, so a broken sound leaves no entry and is tried again
    // next time.
    cache[key] = clip;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromMono(std::string name, const std::vector<float>& mono) {
    return std::make_shared<AudioClip>(std::move(name), "", StereoFromMono(mono));
}

// Drops only the cache's share: clips held by voices, components or compiled setters live on.
void AudioClip::ClearCache() { Cache().clear(); }

reflect::Setter<std::shared_ptr<AudioClip>> reflect::Codec<std::shared_ptr<AudioClip>>::Compile(
    const Json& j, CompileContext& cx) {
    if (j.is_null()) return [](std::shared_ptr<AudioClip>& d, InstanceContext&) { d.reset(); };
    const std::string prefix = "sound:";
    if (!j.is_string() || j.get<std::string>().rfind(prefix, 0) != 0) cx.Fail("expected \"sound:Name\" or null");
    std::string name = j.get<std::string>().substr(prefix.size());
    std::shared_ptr<AudioClip> clip;
    try {
        clip = AudioClip::Load(name);
    } catch (const LoadError& e) {
        // Failing through cx adds the place in the content that named the sound to the loader's
        // own message.
        cx.Fail("a sound named '" + name + "' (" + e.what() + ")");
    }
    // The captured pointer makes all instances share one clip and keeps it alive after ClearCache.
    return [clip](std::shared_ptr<AudioClip>& d, InstanceContext&) { d = clip; };
}

namespace {
[[maybe_unused]] const bool kResetJoined = Resets::Join("audio clip cache", [] { AudioClip::ClearCache(); });
}  // namespace
