#include "run/Session.h"

#include <chrono>
#include <filesystem>
#include <iostream>
#include <set>
#include <variant>

#include "config/ProgramFolder.h"
#include "config/StandardOutput.h"
#include "config/Utf8Path.h"
#include "game/GameMain.h"
#include "game/Main.h"
#include "platform/system/Application.h"
#include "platform/system/Clock.h"
#include "platform/system/Fatal.h"
#include "platform/system/PngWriter.h"
#include "platform/system/Random.h"
#include "platform/system/Signals.h"
#include "platform/video/DGCarad.h"
#include "platform/video/VideoDriver.h"
#include "run/CommandLine.h"
#include "run/Headless.h"
#include "run/Replay.h"

namespace run {

namespace {

void Complain(const std::string& File, const std::string& Message) {
  std::cerr << "mirsel: " << File << ": " << Message << "\n";
}

// The game does not start: said where a player who opened it from the desktop sees it too.
void ComplainAtStart(const std::string& File, const std::string& Message) {
  Complain(File, Message);
  platform::ShowErrorIfUnheard(File + ": " + Message);
}

// Files named on the command line are relative to the folder the game was
// started in, which it may leave for its own folder.
TRunOptions WithAbsolutePaths(TRunOptions Options) {
  const auto absolute = [](std::string& File) {
    if (!File.empty()) File = config::Utf8Of(std::filesystem::absolute(config::PathFromUtf8(File)));
  };
  absolute(Options.Record);
  absolute(Options.Replay);
  for (TScreenshotRequest& shot : Options.Screenshots) absolute(shot.File);
  return Options;
}

bool AnyOption(const TRunOptions& Options) {
  return Options != TRunOptions{};
}

// The replay or the recording the options ask for; 0 when both are open,
// else the exit status, after an error message: a replay that cannot be read
// is a bad command line, a recording that cannot be made a file that cannot
// be written.
int OpenReplayFiles(const TRunOptions& Options, std::unique_ptr<TReplayRecorder>& Recorder,
                    std::unique_ptr<TReplayPlayer>& Player) {
  if (!Options.Replay.empty()) {
    auto loaded = LoadReplay(config::PathFromUtf8(Options.Replay));
    if (const auto* error = std::get_if<TReplayError>(&loaded)) {
      ComplainAtStart(Options.Replay, error->Message);
      return kExitUsage;
    }
    Player = std::make_unique<TReplayPlayer>(std::move(std::get<TReplay>(loaded)));
  }
  if (!Options.Record.empty()) {
    auto writer = std::make_unique<TReplayWriter>(config::PathFromUtf8(Options.Record));
    if (!writer->Error().empty()) {
      ComplainAtStart(Options.Record, writer->Error());
      return kExitRunFailed;
    }
    Recorder = std::make_unique<TReplayRecorder>(std::move(writer));
  }
  return 0;
}

void RunHeadless(platform::TApplication& Application, game::TMainForm& Form, THeadlessClock& Clock,
                 TRunSession& Session) {
  while (!Application.Terminated()) {
    Application.ProcessMessages();
    if (Application.Terminated()) break;
    Clock.AdvanceTo(Form.LastFrameTime + Form.FrameInterval);
    bool done = true;
    Session.Pump(Form, done);
  }
}

}  // namespace

TRunSession::TRunSession(const TRunOptions& AOptions, std::unique_ptr<TReplayRecorder> ARecorder,
                         std::unique_ptr<TReplayPlayer> APlayer)
    : Options(AOptions), Recorder(std::move(ARecorder)), Player(std::move(APlayer)) {}

TRunSession::~TRunSession() = default;

void TRunSession::Begin(game::TMainForm& Form) {
  if (Options.Headless && SoundUnheard()) Form.MusicHeard = false;
  // A headless run shows nothing; only a screenshot needs the picture drawn.
  if (Options.Headless && Options.Screenshots.empty()) Form.DGCarad->PictureSeen = false;
  if (Player) Player->Begin(*Form.GameMain);
  if (Recorder) Recorder->Begin(platform::RandSeed(), VersionText());
  CheckRecording();
}

void TRunSession::CheckRecording() {
  if (!Recorder || RecordingFailed || Recorder->Error().empty()) return;
  // Said at once, and once: the game plays on, the recording keeps what it has.
  RecordingFailed = true;
  Complain(Options.Record, Recorder->Error() + "; the recording stops after " +
                               std::to_string(Recorder->Frames()) + " frames");
}

void TRunSession::Pump(game::TMainForm& Form, bool& Done) {
  if (!Options.Stats) {
    Form.AppIdle(Done);
    return;
  }
  const uint32_t before = Frames_;
  const auto start = std::chrono::steady_clock::now();
  Form.AppIdle(Done);
  if (Frames_ != before) {
    Stats.AddFrameStart(
        std::chrono::duration<double, std::milli>(start.time_since_epoch()).count());
    Stats.AddFrame(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
  }
}

int TRunSession::Finish(game::TMainForm& Form) {
  int status = 0;
  if (Recorder) {
    if (!RecordingFailed) Recorder->Finish(*Form.GameMain);
    CheckRecording();
    if (RecordingFailed) status = kExitRunFailed;
  }
  if (Player) {
    // A recording cut short plays as far as it goes, and one whose game ended
    // (or was ended) before its last frame plays only so far: neither was
    // verified whole. Stopping where --frames says is what was asked for.
    const bool frameLimit = Options.Frames && Frames_ >= *Options.Frames;
    if (Player->Diverged() || Player->CutShort() || (!Player->Complete() && !frameLimit)) {
      std::cerr << "mirsel: " << Options.Replay << ": " << Player->Report() << "\n";
      status = kExitRunFailed;
    } else {
      std::cout << "mirsel: " << Options.Replay << ": " << Player->Report() << "\n";
    }
  }
  for (const TScreenshotRequest& shot : Options.Screenshots) {
    if (shot.Frame > Frames_) {
      Complain(shot.File, "not written: the run ended after " + std::to_string(Frames_) +
                              " frames, before frame " + std::to_string(shot.Frame));
      status = kExitRunFailed;
    }
  }
  if (Failed) status = kExitRunFailed;
  if (Options.Stats) std::cout << Stats.Report();
  if (!config::StandardOutputWritten("mirsel")) status = kExitRunFailed;
  return status;
}

bool TRunSession::WindowActive(bool Active) {
  if (Player) Active = Player->WindowActive(Active);
  if (Recorder) Active = Recorder->WindowActive(Active);
  return Active;
}

void TRunSession::InputRead(game::TGameMain& GameMain) {
  if (Player) Player->InputRead(GameMain);
  if (Recorder) Recorder->InputRead(GameMain);
}

void TRunSession::FrameEnd(game::TGameMain& GameMain) {
  ++Frames_;
  if (Player) Player->FrameEnd(GameMain);
  if (Recorder) Recorder->FrameEnd(GameMain);
  CheckRecording();
  if (Options.Stats) Stats.Sample(GameMain);
  TakeScreenshots(GameMain);
  if (Options.Frames && Frames_ >= *Options.Frames) GameMain.Form.Application.Terminate();
}

bool TRunSession::PadsWanted() const {
  return Player == nullptr;
}

void TRunSession::TakeScreenshots(game::TGameMain& GameMain) {
  for (const TScreenshotRequest& shot : Options.Screenshots) {
    if (shot.Frame != Frames_) continue;
    std::string error;
    if (!platform::WritePng(config::PathFromUtf8(shot.File), platform::BackBufferWidth,
                            platform::BackBufferHeight, GameMain.DGCarad.ReadBackBuffer(), error)) {
      Complain(shot.File, "cannot write the screenshot: " + error);
      Failed = true;
    }
  }
}

int RunGame(const TRunOptions& Arguments) {
  platform::EndRunsOnSignals();
  const TRunOptions options = WithAbsolutePaths(Arguments);
  std::unique_ptr<TReplayRecorder> recorder;
  std::unique_ptr<TReplayPlayer> player;
  if (const int status = OpenReplayFiles(options, recorder, player); status != 0) return status;
  if (options.Headless) UseHeadlessDrivers();
  config::EnterProgramFolder(platform::TApplication::ProgramFolder());

  // Without a display SDL would run the game on its offscreen driver: no
  // window, nothing to see, until someone kills it.
  const auto noDisplay = [&](std::string_view Driver) {
    if (options.Headless || !NoDisplay(Driver)) return false;
    std::cerr << "mirsel: no display: set DISPLAY, or use --headless\n";
    return true;
  };
  if (noDisplay("")) return kExitRunFailed;
  platform::TApplication application;
  if (noDisplay(platform::CurrentVideoDriver())) return kExitRunFailed;
  return PlayRun(application, options, std::move(recorder), std::move(player));
}

int PlayRun(platform::TApplication& Application, const TRunOptions& Options,
            std::unique_ptr<TReplayRecorder> Recorder, std::unique_ptr<TReplayPlayer> Player) {
  platform::TSystemClock systemClock;
  THeadlessClock headlessClock;
  platform::TClock& clock =
      Options.Headless ? static_cast<platform::TClock&>(headlessClock) : systemClock;
  Application.Title = "MIRSEL";
  auto form = std::make_unique<game::TMainForm>(Application, clock);
  if (!AnyOption(Options)) {
    // Ordinary play: nothing between the devices and the game.
    Application.Run(systemClock);
    form.reset();
    return 0;
  }
  const int status =
      PlayGame(*form, Options, std::move(Recorder), std::move(Player), headlessClock, systemClock);
  form.reset();
  return status;
}

int PlayGame(game::TMainForm& Form, const TRunOptions& Options,
             std::unique_ptr<TReplayRecorder> Recorder, std::unique_ptr<TReplayPlayer> Player,
             THeadlessClock& HeadlessClock, platform::TSystemClock& SystemClock) {
  TRunSession session(Options, std::move(Recorder), std::move(Player));
  Form.InputSource = &session;
  session.Begin(Form);
  if (Options.Headless) {
    RunHeadless(Form.Application, Form, HeadlessClock, session);
  } else {
    Form.Application.OnIdle = [&](bool& Done) { session.Pump(Form, Done); };
    Form.Application.Run(SystemClock);
  }
  const int status = session.Finish(Form);
  Form.InputSource = nullptr;
  return status;
}

}  // namespace run
