// Encoding and decoding a 64 x 64 picture in the saved-picture form (PNG bytes as XML text).
#include <benchmark/benchmark.h>

#include <random>

#include "core/texture_save.h"

namespace {
// The generator's fixed seed gives both benchmarks the same pixels on every run. Random bytes
// hardly compress, so the PNG stays near its largest.
Image Noise(int size) {
    std::mt19937 rng(64);
    Image img;
    img.width = img.height = size;
    // Four bytes per pixel: 64 x 64 x 4 = 16,384.
    img.rgba.resize(size_t(size) * size_t(size) * 4);
    for (auto& b : img.rgba) b = uint8_t(rng());
    return img;
}

void BM_EncodePicture64(benchmark::State& state) {
    Image img = Noise(64);
    for (auto _ : state) benchmark::DoNotOptimize(TextureSave::FromImage(img));
}

void BM_DecodePicture64(benchmark::State& state) {
    // Encoded once, ahead of the loop, so that only decoding is timed.
    TextureSave t = TextureSave::FromImage(Noise(64));
    for (auto _ : state) {
        auto img = t.Decode();
        if (!img) state.SkipWithError("the picture did not decode");
        benchmark::DoNotOptimize(img);
    }
    // The text is held in pieces, so its length is their sum, taken after timing ends.
    size_t chars = 0;
    for (auto& p : t.InformationInBytes) chars += p.size();
    state.SetLabel(std::to_string(chars) + " characters");
}
}  // namespace

BENCHMARK(BM_EncodePicture64)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodePicture64)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
