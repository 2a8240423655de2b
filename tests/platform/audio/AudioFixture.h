#pragma once

// Helpers for the sound tests: small WAV and MIDI files written on the spot,
// the disk audio driver's captured output, and environment switches.

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/Environment.h"

namespace audio_fixture {

namespace fs = std::filesystem;

// A folder of its own for each test, removed afterwards.
class TTempDir {
 public:
  explicit TTempDir(const std::string& Tag)
      : Path(fs::temp_directory_path() /
             ("mirsel-" + Tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(Next()))) {
    fs::create_directories(Path);
    Open().Folders.emplace(Path, ::getpid());
  }
  ~TTempDir() {
    std::error_code ignored;
    fs::remove_all(Path, ignored);
    Open().Folders.erase(Path);
  }
  std::string File(const std::string& Name) const { return (Path / Name).string(); }

  const fs::path Path;

 private:
  // A death test's child ends with exit() inside the test, where no destructor of the test's
  // own runs: the folders it made go when the process ends. A child forked without a new
  // program has its parent's list too, and leaves those folders alone.
  struct TOpen {
    std::map<fs::path, pid_t> Folders;
    ~TOpen() {
      std::error_code ignored;
      for (const auto& [folder, owner] : Folders) {
        if (owner == ::getpid()) fs::remove_all(folder, ignored);
      }
    }
  };
  static TOpen& Open() {
    static TOpen open;
    return open;
  }
  static int Next() {
    static int counter = 0;
    return counter++;
  }
};

// Sets an environment variable for the life of the object.
class TEnvGuard {
 public:
  TEnvGuard(const char* Name, const std::string& Value) : Name_(Name) {
    if (const char* old = std::getenv(Name)) Old = old;
    platform::SetEnvironment(Name, Value.c_str());
  }
  ~TEnvGuard() {
    if (Old) {
      platform::SetEnvironment(Name_.c_str(), Old->c_str());
    } else {
      platform::ClearEnvironment(Name_.c_str());
    }
  }

 private:
  std::string Name_;
  std::optional<std::string> Old;
};

inline void WriteFile(const std::string& Path, const std::vector<uint8_t>& Bytes) {
  std::ofstream out(Path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(Bytes.data()),
            static_cast<std::streamsize>(Bytes.size()));
}

inline void Put16(std::vector<uint8_t>& Out, uint32_t V) {
  Out.push_back(V & 0xFF);
  Out.push_back((V >> 8) & 0xFF);
}
inline void Put32(std::vector<uint8_t>& Out, uint32_t V) {
  Put16(Out, V & 0xFFFF);
  Put16(Out, V >> 16);
}
inline void PutTag(std::vector<uint8_t>& Out, const char* Tag) {
  for (int i = 0; i < 4; ++i) Out.push_back(static_cast<uint8_t>(Tag[i]));
}

// A mono 16-bit PCM WAV file holding a sine tone.
// A tone whose level goes in a straight line from Level to EndLevel, so that
// where a playback stands can be read from how loud it is.
inline std::vector<uint8_t> RisingSineWav(int Rate, double Hz, double Seconds, double Level,
                                          double EndLevel) {
  const uint32_t frames = static_cast<uint32_t>(Rate * Seconds);
  std::vector<uint8_t> out;
  PutTag(out, "RIFF");
  Put32(out, 36 + frames * 2);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, Rate);
  Put32(out, Rate * 2);
  Put16(out, 2);
  Put16(out, 16);
  PutTag(out, "data");
  Put32(out, frames * 2);
  for (uint32_t i = 0; i < frames; ++i) {
    const double level = Level + (EndLevel - Level) * i / frames;
    const double v = level * 32767.0 * std::sin(2.0 * std::numbers::pi * Hz * i / Rate);
    Put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v))));
  }
  return out;
}

inline std::vector<uint8_t> SineWav(int Rate, double Hz, double Seconds, double Level = 0.5) {
  return RisingSineWav(Rate, Hz, Seconds, Level, Level);
}

// A MIDI event list of one track; times in ticks of 480 to the quarter note at
// 120 beats a minute, so 960 ticks are one second.
class TMidiTrack {
 public:
  static constexpr int TicksPerSecond = 960;

  TMidiTrack& Program(int Number) { return Event(0, {0xC0, static_cast<uint8_t>(Number)}); }
  TMidiTrack& NoteOn(int Delay, int Note) {
    return Event(Delay, {0x90, static_cast<uint8_t>(Note), 110});
  }
  TMidiTrack& NoteOff(int Delay, int Note) {
    return Event(Delay, {0x80, static_cast<uint8_t>(Note), 0});
  }
  // The end of the track, Delay ticks after the last event.
  std::vector<uint8_t> File(int Delay) const {
    std::vector<uint8_t> track = Events;
    Delta(track, Delay);
    track.insert(track.end(), {0xFF, 0x2F, 0x00});
    std::vector<uint8_t> out = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0};
    out.insert(out.end(), {'M', 'T', 'r', 'k'});
    const uint32_t size = static_cast<uint32_t>(track.size());
    out.insert(out.end(), {static_cast<uint8_t>(size >> 24), static_cast<uint8_t>(size >> 16),
                           static_cast<uint8_t>(size >> 8), static_cast<uint8_t>(size)});
    out.insert(out.end(), track.begin(), track.end());
    return out;
  }

 private:
  TMidiTrack& Event(int Delay, std::initializer_list<uint8_t> Bytes) {
    Delta(Events, Delay);
    Events.insert(Events.end(), Bytes);
    return *this;
  }
  static void Delta(std::vector<uint8_t>& Out, int Ticks) {
    std::vector<uint8_t> bytes = {static_cast<uint8_t>(Ticks & 0x7F)};
    for (Ticks >>= 7; Ticks > 0; Ticks >>= 7) {
      bytes.insert(bytes.begin(), static_cast<uint8_t>((Ticks & 0x7F) | 0x80));
    }
    Out.insert(Out.end(), bytes.begin(), bytes.end());
  }
  std::vector<uint8_t> Events;
};

// Routes the audio device to a file for the life of the object. The sound
// components open the device in stereo at 44100 Hz with samples of
// DeviceFormat; Samples gives both channels (full scale 1), Read the left
// channel in 16-bit steps, once the device is closed.
class TDiskCapture {
 public:
  static constexpr int Rate = 44100;
  enum class TFormat { S16, F32 };
  static constexpr TFormat DeviceFormat = TFormat::F32;

  explicit TDiskCapture(const std::string& Path)
      : Path_(Path), Driver("SDL_AUDIODRIVER", "disk"), File("SDL_DISKAUDIOFILE", Path) {}

  std::vector<float> Samples() const {
    std::ifstream in(Path_, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> samples;
    if (DeviceFormat == TFormat::F32) {
      samples.resize(bytes.size() / sizeof(float));
      std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    } else {
      for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto v = static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) |
                                            (static_cast<uint8_t>(bytes[i + 1]) << 8));
        samples.push_back(static_cast<float>(v) / 32768.0f);
      }
    }
    return samples;
  }

  std::vector<int16_t> Read() const {
    const std::vector<float> samples = Samples();
    std::vector<int16_t> left;
    for (size_t i = 0; i + 1 < samples.size(); i += 2) {
      left.push_back(
          static_cast<int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f)));
    }
    return left;
  }

 private:
  std::string Path_;
  TEnvGuard Driver;
  TEnvGuard File;
};

// Levels of captured stereo sound, full scale 1.
struct TLevels {
  size_t FullScale = 0;           // samples at full scale: the sound clipped there
  double PeakDb = -200;           // the loudest sample, dBFS
  double LoudestSecondDb = -200;  // the RMS of the loudest second, dBFS
  // Runs of 3 or more equal samples in one channel within 1 dB of the peak:
  // the flat tops a clipper leaves, which a limiter turning the gain down does not.
  size_t FlatTops = 0;
};

inline size_t FlatTops(const std::vector<float>& Samples, double Peak) {
  const double floor = Peak * std::pow(10.0, -1.0 / 20);
  size_t runs = 0;
  for (size_t channel = 0; channel < 2; ++channel) {
    size_t run = 1;
    for (size_t i = channel + 2; i < Samples.size(); i += 2) {
      const bool flat =
          Samples[i] == Samples[i - 2] && Samples[i] != 0.0f && std::fabs(Samples[i]) >= floor;
      run = flat ? run + 1 : 1;
      runs += run == 3;
    }
  }
  return runs;
}

inline TLevels Levels(const std::vector<float>& Samples) {
  TLevels levels;
  const size_t second = 2 * TDiskCapture::Rate;
  double peak = 0, window = 0, loudest = 0;
  for (size_t i = 0; i < Samples.size(); ++i) {
    const double s = Samples[i];
    levels.FullScale += std::fabs(s) >= 32767.0 / 32768.0;
    peak = std::max(peak, std::fabs(s));
    window += s * s;
    if (i >= second) window -= double{Samples[i - second]} * Samples[i - second];
    if (i + 1 >= std::min(second, Samples.size())) loudest = std::max(loudest, window);
  }
  const auto db = [](double v) { return v > 0 ? 20 * std::log10(v) : -200.0; };
  levels.PeakDb = db(peak);
  levels.FlatTops = FlatTops(Samples, peak);
  levels.LoudestSecondDb = db(std::sqrt(
      loudest / static_cast<double>(std::min(second, std::max<size_t>(1, Samples.size())))));
  return levels;
}

// The loudest sample of each window of Ms milliseconds.
inline std::vector<int> Envelope(const std::vector<int16_t>& Samples, int Ms = 10) {
  const size_t window = static_cast<size_t>(TDiskCapture::Rate) * Ms / 1000;
  std::vector<int> peaks;
  for (size_t start = 0; start < Samples.size(); start += window) {
    int peak = 0;
    const size_t end = std::min(Samples.size(), start + window);
    for (size_t i = start; i < end; ++i) peak = std::max(peak, std::abs(int{Samples[i]}));
    peaks.push_back(peak);
  }
  return peaks;
}

// Index of the first window louder than Level at or after From; -1 for none.
inline int FirstAbove(const std::vector<int>& Peaks, int Level, int From = 0) {
  for (int i = std::max(From, 0); i < static_cast<int>(Peaks.size()); ++i) {
    if (Peaks[i] > Level) return i;
  }
  return -1;
}

// Index of the first window at or below Level at or after From; -1 for none.
inline int FirstAtOrBelow(const std::vector<int>& Peaks, int Level, int From = 0) {
  for (int i = std::max(From, 0); i < static_cast<int>(Peaks.size()); ++i) {
    if (Peaks[i] <= Level) return i;
  }
  return -1;
}

}  // namespace audio_fixture
