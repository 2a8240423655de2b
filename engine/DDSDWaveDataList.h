#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/DDSD.h"

namespace engine {

// A sound of the bank: the wave data of one file, shared by every object that
// asked for that file.
class TDDSDWaveDataEx : public platform::TDDSDWaveData {
 public:
  TDDSDWaveDataEx(platform::TDDSD& DDSD, const std::string& AFileName,
                  const std::string& AArchiveName);

  std::string FileName;                       // exactly as the caller gave it
  std::string ArchiveName;                    // empty for a plain file
  int32_t RefCount = 1;                       // requests that returned this sound
  platform::TDDSDChannel* Channel = nullptr;  // attached by BindChannels; not owned
};

// The game's sound bank: every file is loaded once, at start-up, and the
// sounds are attached to the device's channels one channel per sound.
class TDDSDWaveDataList {
 public:
  explicit TDDSDWaveDataList(platform::TDDSD& ADDSD) : DDSD(ADDSD) {}
  ~TDDSDWaveDataList() { Clear(); }
  TDDSDWaveDataList(const TDDSDWaveDataList&) = delete;
  TDDSDWaveDataList& operator=(const TDDSDWaveDataList&) = delete;

  // Frees every sound.
  void Clear();

  // The shared sound of the file, loaded on the first request; nullptr when
  // the bank already holds a sound for every channel (checked before the
  // search, so a full bank answers nullptr even for a file it holds). Names
  // match exactly, case included. Reading from an archive is not supported:
  // a non-empty ArchiveName ends the program.
  TDDSDWaveDataEx* LoadSound(const std::string& FileName, const std::string& ArchiveName);

  // Ends the game, naming the file as LoadSound would, when FileName is not
  // there as a regular file; only looks at it, so that everything the game
  // will load can be checked before its first picture.
  static void CheckFile(const std::string& FileName);

  // Attaches sound i to the device's channel i, for every sound held.
  void BindChannels();

  int Count() const { return static_cast<int>(Sounds.size()); }
  TDDSDWaveDataEx& Items(int Index) { return *Sounds.at(Index); }

  platform::TDDSD& DDSD;

 private:
  std::vector<std::unique_ptr<TDDSDWaveDataEx>> Sounds;  // in load order
};

}  // namespace engine
