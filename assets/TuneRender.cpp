/*
 * Renders a MIDI tune to a looping Ogg Vorbis file in three stages that RenderTune runs in order.
 * SynthesizeTune plays the file twice through FluidSynth into interleaved stereo floats and finds
 * where the second pass begins. LimitTune runs those floats through the music limiter, using the
 * loop's own beginning as the sound that follows the end. Encode then turns the result into Vorbis
 * packets and Ogg pages, with the loop points stored as comment tags.
 */
#include "assets/TuneRender.h"

#include <fluidsynth.h>
#include <vorbis/vorbisenc.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "platform/audio/MusicStream.h"

namespace assets {

namespace {

// Each synthesizer write produces this many frames, so the loop start is found only to a multiple
// of 64 frames.
constexpr int Block = 64;        // FluidSynth's own step; the player moves on at these
constexpr float Quality = 0.4f;  // about 128 kbit/s for these tunes

// Each early return in SynthesizeTune frees whatever has been made so far, because the destructor
// deletes the player, then the synth, then the settings, skipping any that are still null.
struct TSynth {
  fluid_settings_t* Settings = new_fluid_settings();
  fluid_synth_t* Synth = nullptr;
  fluid_player_t* Player = nullptr;
  ~TSynth() {
    if (Player != nullptr) delete_fluid_player(Player);
    if (Synth != nullptr) delete_fluid_synth(Synth);
    delete_fluid_settings(Settings);
  }
};

}  // namespace

// Samples and Tune.LoopStart are filled as the player runs; on failure they may hold a partial
// render.
bool SynthesizeTune(const std::filesystem::path& Midi, const std::filesystem::path& SoundFont,
                    std::vector<float>& Samples, TRenderedTune& Tune, std::string& Error) {
  TSynth s;
  fluid_settings_setnum(s.Settings, "synth.sample-rate", TuneSampleRate);
  fluid_settings_setnum(s.Settings, "synth.gain", platform::MusicMasteredGain);
  s.Synth = new_fluid_synth(s.Settings);
  if (s.Synth == nullptr || fluid_synth_sfload(s.Synth, SoundFont.c_str(), 1) == FLUID_FAILED) {
    Error = "cannot load the soundfont " + SoundFont.string();
    return false;
  }
  s.Player = new_fluid_player(s.Synth);
  if (fluid_player_add(s.Player, Midi.c_str()) != FLUID_OK) {
    Error = "cannot read " + Midi.string();
    return false;
  }
  // The player goes through the file twice and then stops, so its status stops being
  // FLUID_PLAYER_PLAYING and the loop below ends even if the second pass is never seen.
  fluid_player_set_loop(s.Player, 2);
  fluid_player_play(s.Player);
  float left[Block];
  float right[Block];
  // Starting at -1 means the first tick, which is zero or more, is never taken as a rewind.
  int lastTick = -1;
  int64_t frames = 0;
  // A safety stop: no tune of the game is longer than ten minutes.
  const int64_t limit = int64_t{TuneSampleRate} * 60 * 20;
  // The second pass is as long as the first; whatever the player does after it is not needed.
  while (fluid_player_get_status(s.Player) == FLUID_PLAYER_PLAYING && frames < limit &&
         (Tune.LoopStart == 0 || frames < 2 * Tune.LoopStart)) {
    const int tick = fluid_player_get_current_tick(s.Player);
    // The tick falls only when the player jumps back to the start for its second pass, and the
    // frame count at that block becomes the loop start; later drops are ignored.
    if (tick < lastTick && Tune.LoopStart == 0) Tune.LoopStart = frames;
    lastTick = tick;
    fluid_synth_write_float(s.Synth, Block, left, 0, 1, right, 0, 1);
    for (int i = 0; i < Block; ++i) {
      Samples.push_back(left[i]);
      Samples.push_back(right[i]);
    }
    frames += Block;
  }
  // Both checks are needed: a stop caused by the size limit or the player ending early must not
  // produce a loop.
  if (Tune.LoopStart == 0 || frames < 2 * Tune.LoopStart) {
    Error = Midi.string() + " did not play through twice";
    return false;
  }
  Tune.LoopLength = Tune.LoopStart;
  // Keeps exactly two passes of stereo floats. For a 30 s pass, LoopStart is 1,323,000 frames, so
  // 5,292,000 floats are kept and any blocks past that point are dropped.
  Samples.resize(static_cast<size_t>(4 * Tune.LoopStart));
  return true;
}

// Latency and the loop position are counted in floats, which is two per stereo frame.
void LimitTune(std::vector<float>& Samples, const TRenderedTune& Tune) {
  platform::TLookAheadLimiter peaks(TuneSampleRate, 2, platform::MusicPeaks);
  const auto latency = 2 * static_cast<std::ptrdiff_t>(peaks.LatencyFrames());
  // What the limiter sees ahead at the end is what the loop plays next: its beginning.
  const auto loop = Samples.begin() + 2 * Tune.LoopStart;
  Samples.insert(Samples.end(), loop, loop + latency);
  peaks.Process(Samples);
  // The sound came out the latency late: back in step with the loop points.
  Samples.erase(Samples.begin(), Samples.begin() + latency);
}

namespace {

// Dsp, Block and Stream are initialised only after vorbis_encode_init_vbr succeeds, so Started
// keeps the destructor from clearing them when they were never set up.
struct TEncoder {
  vorbis_info Info{};
  vorbis_comment Comment{};
  vorbis_dsp_state Dsp{};
  vorbis_block Block{};
  ogg_stream_state Stream{};
  bool Started = false;
  TEncoder() {
    vorbis_info_init(&Info);
    vorbis_comment_init(&Comment);
  }
  ~TEncoder() {
    if (Started) {
      ogg_stream_clear(&Stream);
      vorbis_block_clear(&Block);
      vorbis_dsp_clear(&Dsp);
    }
    vorbis_comment_clear(&Comment);
    vorbis_info_clear(&Info);
  }
};

// With Flush set, partial pages are written too; without it, only full pages come out. Either way,
// a short write returns false.
bool WritePages(ogg_stream_state& Stream, std::FILE* Out, bool Flush) {
  ogg_page page;
  while (Flush ? ogg_stream_flush(&Stream, &page) : ogg_stream_pageout(&Stream, &page)) {
    if (std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), Out) !=
            static_cast<size_t>(page.header_len) ||
        std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), Out) !=
            static_cast<size_t>(page.body_len)) {
      return false;
    }
  }
  return true;
}

// Pulls finished packets out of the encoder into pages.
bool Drain(TEncoder& E, std::FILE* Out) {
  // Each block that is ready is analysed and passed through bitrate management, and every packet
  // this produces goes into the stream, with full pages written as they fill.
  while (vorbis_analysis_blockout(&E.Dsp, &E.Block) == 1) {
    vorbis_analysis(&E.Block, nullptr);
    vorbis_bitrate_addblock(&E.Block);
    ogg_packet packet;
    while (vorbis_bitrate_flushpacket(&E.Dsp, &packet)) {
      ogg_stream_packetin(&E.Stream, &packet);
      if (!WritePages(E.Stream, Out, false)) return false;
    }
  }
  return true;
}

bool Encode(const std::vector<float>& Samples, const TRenderedTune& Tune, std::FILE* Out) {
  TEncoder e;
  // On failure, nothing has been written to Out yet.
  if (vorbis_encode_init_vbr(&e.Info, 2, TuneSampleRate, Quality) != 0) return false;
  // Both tags are given in sample frames.
  vorbis_comment_add_tag(&e.Comment, "LOOPSTART", std::to_string(Tune.LoopStart).c_str());
  vorbis_comment_add_tag(&e.Comment, "LOOPLENGTH", std::to_string(Tune.LoopLength).c_str());
  vorbis_analysis_init(&e.Dsp, &e.Info);
  vorbis_block_init(&e.Dsp, &e.Block);
  ogg_stream_init(&e.Stream, 0x4D495253);  // "MIRS"
  e.Started = true;
  ogg_packet header, comment, code;
  vorbis_analysis_headerout(&e.Dsp, &e.Comment, &header, &comment, &code);
  ogg_stream_packetin(&e.Stream, &header);
  ogg_stream_packetin(&e.Stream, &comment);
  ogg_stream_packetin(&e.Stream, &code);
  // Flushing puts the three header packets on their own pages, so the audio starts on a fresh page
  // as Ogg Vorbis requires.
  if (!WritePages(e.Stream, Out, true)) return false;
  const size_t frames = Samples.size() / 2;
  constexpr size_t Chunk = 4096;
  // The interleaved samples are split into the two channel buffers in chunks: 10,000 frames, for
  // example, go in as 4096, 4096 and 1808.
  for (size_t at = 0; at < frames; at += Chunk) {
    const size_t n = std::min(Chunk, frames - at);
    float** buffer = vorbis_analysis_buffer(&e.Dsp, static_cast<int>(n));
    for (size_t i = 0; i < n; ++i) {
      buffer[0][i] = Samples[2 * (at + i)];
      buffer[1][i] = Samples[2 * (at + i) + 1];
    }
    vorbis_analysis_wrote(&e.Dsp, static_cast<int>(n));
    if (!Drain(e, Out)) return false;
  }
  // Writing zero frames marks the end of the stream, so the last packets drain out, and the final
  // flush writes the last partial page.
  vorbis_analysis_wrote(&e.Dsp, 0);
  return Drain(e, Out) && WritePages(e.Stream, Out, true);
}

}  // namespace

// The result runs synthesis, then the limiter, then encoding, stopping at the first failure.
bool RenderTune(const std::filesystem::path& Midi, const std::filesystem::path& SoundFont,
                const std::filesystem::path& Ogg, TRenderedTune& Tune, std::string& Error) {
  std::vector<float> samples;
  if (!SynthesizeTune(Midi, SoundFont, samples, Tune, Error)) return false;
  LimitTune(samples, Tune);
  struct TClose {
    void operator()(std::FILE* F) const { std::fclose(F); }
  };
  std::unique_ptr<std::FILE, TClose> out(std::fopen(Ogg.c_str(), "wb"));
  // release() hands the file to fclose here, so a failed close is reported and the deleter does
  // not close it a second time; on the earlier failures the deleter closes it instead.
  if (!out || !Encode(samples, Tune, out.get()) || std::fclose(out.release()) != 0) {
    Error = "cannot write " + Ogg.string();
    return false;
  }
  return true;
}

}  // namespace assets
