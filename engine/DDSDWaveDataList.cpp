/*
 * Holds the sound bank. LoadSound gives one shared wave per file and archive name and counts
 * requests for it. BindChannels then pairs sound i with device channel i, so load order decides
 * each sound's channel.
 */
#include "engine/DDSDWaveDataList.h"

#include "platform/system/Fatal.h"

namespace engine {

TDDSDWaveDataEx::TDDSDWaveDataEx(platform::TDDSD& DDSD, const std::string& AFileName,
                                 const std::string& AArchiveName)
    : platform::TDDSDWaveData(DDSD, AFileName), FileName(AFileName), ArchiveName(AArchiveName) {}

void TDDSDWaveDataList::Clear() {
  Sounds.clear();
}

TDDSDWaveDataEx* TDDSDWaveDataList::LoadSound(const std::string& FileName,
                                              const std::string& ArchiveName) {
  // Caps the bank at the device's channel count, so BindChannels finds a channel for every sound.
  if (Count() >= DDSD.ChannelCount()) return nullptr;
  for (const auto& sound : Sounds) {
    if (sound->FileName == FileName && sound->ArchiveName == ArchiveName) {
      ++sound->RefCount;
      return sound.get();
    }
  }
  if (!ArchiveName.empty()) {
    platform::FatalError("cannot load sound \"" + FileName + "\" from archive \"" + ArchiveName +
                         "\": archives are not supported");
  }
  // The new sound's index here becomes its channel in BindChannels.
  Sounds.push_back(std::make_unique<TDDSDWaveDataEx>(DDSD, FileName, ArchiveName));
  return Sounds.back().get();
}

void TDDSDWaveDataList::CheckFile(const std::string& FileName) {
  platform::TDDSD::CheckWaveFile(FileName);
}

void TDDSDWaveDataList::BindChannels() {
  for (int i = 0; i < Count(); ++i) {
    platform::TDDSDChannel& channel = DDSD.Channel(i);
    channel.Attach(*Sounds[i]);
    Sounds[i]->Channel = &channel;
  }
}

}  // namespace engine
