// Cost of the audio layer against real time: mixing one second of audio at 8, 32 and 64
// voices, decoding a looping music stream, and one microphone spectrum query per frame.
// "realtime_percent" is CPU time per second of audio in percent of that second (1 = 1% of one
// core); "frame_percent" is the share of a 60 Hz frame that one spectrum query takes. Google
// Benchmark prints these inverted rates with an "s" suffix; read them as plain numbers.
#include <benchmark/benchmark.h>

#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "audio_device.h"
#include "audio_mixer.h"
#include "audio_record.h"
#include "spectrum.h"

namespace {

constexpr int RATE = 44100;
constexpr int DEVICE_BLOCK = PlaybackDevice::BUFFER_FRAMES;

DecodedAudio tone(double hz, int frames) {
  DecodedAudio a;
  a.rate = RATE;
  a.channels = 2;
  a.samples.resize(static_cast<std::size_t>(frames) * 2);
  for (int i = 0; i < frames; ++i)
    a.samples[2 * i] = a.samples[2 * i + 1] = 0.1f * static_cast<float>(std::sin(2 * std::numbers::pi * hz * i / RATE));
  return a;
}

// Renders one second of audio in device-sized blocks per iteration.
void render_second(benchmark::State& state, AudioMixer& mixer) {
  std::vector<float> block(DEVICE_BLOCK * 2);
  for (auto _ : state) {
    for (int done = 0; done < RATE; done += DEVICE_BLOCK) {
      mixer.render(block.data(), DEVICE_BLOCK);
      benchmark::DoNotOptimize(block.data());
    }
  }
  // An inverted rate of iterations / 100 is 100 x (seconds per iteration): a percentage.
  state.counters["realtime_percent"] = benchmark::Counter(static_cast<double>(state.iterations()) / 100.0,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["block_ms"] = 1000.0 * DEVICE_BLOCK / RATE;
}

void BM_MixVoices(benchmark::State& state) {
  const int voices = static_cast<int>(state.range(0));
  std::vector<DecodedAudio> samples;
  for (int v = 0; v < voices; ++v) samples.push_back(tone(200.0 + 37.0 * v, RATE / 2 + 101 * v));
  AudioMixer mixer(RATE, voices);
  for (int v = 0; v < voices; ++v) {
    mixer.load_sample(v, &samples[v], true);
    mixer.set_volume(v, 0.5f);
    mixer.play(v, true);
  }
  render_second(state, mixer);
}
BENCHMARK(BM_MixVoices)->Arg(8)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond);

void BM_MusicStream(benchmark::State& state, int format, const char* extension) {
  const auto path = std::filesystem::temp_directory_path() /
                    ("suite_audio_bench_" + std::to_string(::getpid()) + "." + extension);
  SF_INFO info{};
  info.samplerate = RATE;
  info.channels = 2;
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) {
    state.SkipWithError("cannot write the music file");
    return;
  }
  const DecodedAudio music = tone(330.0, 2 * RATE);
  sf_writef_float(file, music.samples.data(), static_cast<sf_count_t>(music.frames()));
  sf_close(file);

  AudioMixer mixer(RATE, 1);
  mixer.load_stream(0, AudioDecoder::open_file(path.string(), RATE), true);
  mixer.play(0, true);
  render_second(state, mixer);
  std::filesystem::remove(path);
}
BENCHMARK_CAPTURE(BM_MusicStream, mp3, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, "mp3")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MusicStream, ogg, SF_FORMAT_OGG | SF_FORMAT_VORBIS, "ogg")->Unit(benchmark::kMillisecond);

void BM_SpectrumQuery(benchmark::State& state) {
  RecordBuffer record(RATE, 1);
  std::vector<float> input(RecordBuffer::WINDOW);
  for (int i = 0; i < RecordBuffer::WINDOW; ++i) input[i] = std::sin(0.3f * i);
  record.push(input.data(), RecordBuffer::WINDOW);
  SpectrumAnalyzer analyzer;
  std::vector<float> window(SpectrumAnalyzer::SIZE), magnitudes(SpectrumAnalyzer::BINS);
  for (auto _ : state) {
    record.latest_mono(window.data());
    analyzer.analyze(window.data(), magnitudes.data());
    benchmark::DoNotOptimize(magnitudes.data());
  }
  // One query per 60 Hz frame: 100 x 60 x (seconds per query) is its percentage of a frame.
  constexpr double FRAMES_PER_SECOND = 60.0;
  state.counters["frame_percent"] = benchmark::Counter(
      static_cast<double>(state.iterations()) / (100.0 * FRAMES_PER_SECOND),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SpectrumQuery)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
