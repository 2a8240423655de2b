/*
 * Composes the stage theme as a MidiFile. ComposeStage adds the conductor track before it builds
 * the StageBand, because the first track added is the conductor track; the band's constructor then
 * adds one track per instrument. One function per section writes every part for its bars, placed
 * by the bar constants below, which At turns into ticks. The sections sit back to back from bar 0
 * to kEnd, and SetEnd closes every track there, so a loop restarts on bar 0's crash.
 */
#include "assets/MusicStage.h"

#include <cmath>

#include "assets/Score.h"

namespace assets {
namespace {

// Where each section starts, in bars.
constexpr int kIntro = 0;
// Each section lasts until the next one starts: the pedal intro runs 4 bars and the band intro 4.
// Verse, chorus and bridge run 8 each, the build 4, the verse and chorus again 8 each, and the
// turnaround 4, ending at bar 56.
constexpr int kIntroBand = 4;
constexpr int kVerse = 8;
constexpr int kChorus = 16;
constexpr int kBridge = 24;
constexpr int kBuild = 32;
constexpr int kVerse2 = 36;
constexpr int kChorus2 = 44;
constexpr int kOutro = 52;
constexpr int kEnd = 56;

// Bars are split by "|", so the chord count matches the section length: four bars for pedal, riff
// and build, and eight for verse, chorus and bridge.
constexpr const char* kPedalChords = "Emadd9 | Emadd9 | Cmaj7/E | D/E";
constexpr const char* kRiffChords = "Em | C | D | B";
constexpr const char* kVerseChords = "Em | C | G | D | Em | C | Am | B";
constexpr const char* kChorusChords = "C | D | G | Em | C | D | B | B";
constexpr const char* kBridgeChords = "Am | Em | F | C | Am | Em | F | B";
constexpr const char* kBuildChords = "Am | C | D | B";

// The durations in each bar add up to sixteen, rests included: the first bar is 3+3+2+2+2+2+2, and
// the second is 6 plus r:2 plus four 2s.
constexpr const char* kVerseMelody =
    "E5:3 G5:3 B5:2 A5:2 G5:2 F#5:2 G5:2 | E5:6 r:2 C5:2 D5:2 E5:2 G5:2 | "
    "D5:3 B4:3 G4:2 D5:2 G5:4 F#5:2 | F#5:8 A5:4 F#5:4 | "
    "E5:3 G5:3 B5:2 A5:2 G5:2 F#5:2 G5:2 | E5:6 r:2 G5:2 A5:2 B5:2 C6:2 | "
    "C6:3 B5:3 A5:2 E5:4 A5:4 | B5:6 A5:2 G5:2 F#5:2 D#5:4";
constexpr const char* kChorusMelody =
    "E5:4 G5:4 C6:6 B5:2 | A5:8 F#5:4 D5:4 | B5:6 A5:2 G5:4 D5:4 | E5:10 r:2 D5:2 E5:2 | "
    "G5:4 C6:4 E6:6 D6:2 | D6:4 C6:2 B5:2 A5:4 F#5:4 | F#5:4 B5:4 D#6:8> | "
    "C6:2 B5:2 A5:2 G5:2 F#5:4 D#5:4";
constexpr const char* kBridgeMelody =
    "A4:8 C5:4 E5:4 | B4:8 E5:4 G5:4 | A5:12 G5:2 F5:2 | E5:8 G5:4 C5:4 | "
    "A5:8 C6:4 B5:4 | B5:8 G5:4 E5:4 | F5:4 A5:4 C6:8 | B5:8 A5:4 F#5:2 D#5:2";
// The brass under the verse when it returns: long chord tones.
constexpr const char* kVerseCounter =
    "G4:8 B4:8 | G4:8 E4:8 | B4:8 D5:8 | A4:16 | G4:8 B4:8 | C5:8 E5:8 | E5:8 C5:8 | "
    "D#5:8 B4:8";
// Rising long notes over the turnaround, into the intro's E minor.
constexpr const char* kOutroLine = "B4:16 | C5:16 | D5:16 | D#5:16>";

// Sixteen characters, like every drum pattern here, each of which fills one bar; hits fall on
// every other character.
constexpr const char* kStraightHats = "x.x.x.x.x.x.x.x.";

// Turns a bar number into its first tick through Bars, so every placement below is written in
// bars.
uint32_t At(int bar) {
  return Bars(bar);
}

// The band's channel volumes sit 6 dB under their mix as written (a channel
// volume counts as 40 log10 of its value): the dense stage score would
// otherwise peak some 7 dB above the title's, and one synthesizer gain plays
// both tunes.
int Level(int volume) {
  // Level(88) = lround(62.3) = 62 and Level(100) = lround(70.8) = 71; 40 log10 0.708 is about -6.0
  // dB.
  return static_cast<int>(std::lround(volume * 0.708));
}

// Members are initialised in declaration order, so the tracks follow the conductor as bass,
// guitar, lead, brass, strings, arp and drums. The second Part setting counts 0 to 5 in that
// order, and every volume passes through Level.
struct StageBand {
  explicit StageBand(MidiFile& file)
      : bass(file.AddTrack("Synth bass"), {"Synth bass", 0, 38, Level(88), 64, 30, 0}),
        guitar(file.AddTrack("Guitar"), {"Guitar", 1, 29, Level(88), 40, 50, 0}),
        lead(file.AddTrack("Saw lead"), {"Saw lead", 2, 81, Level(100), 68, 70, 40}),
        brass(file.AddTrack("Synth brass"), {"Synth brass", 3, 62, Level(80), 84, 70, 20}),
        strings(file.AddTrack("Synth strings"), {"Synth strings", 4, 50, Level(74), 50, 90, 40}),
        arp(file.AddTrack("Square arpeggio"), {"Square arpeggio", 5, 80, Level(56), 96, 80, 0}),
        drums(file.AddTrack("Drums"), Level(92), 45) {}

  Part bass;
  Part guitar;
  Part lead;
  Part brass;
  Part strings;
  Part arp;
  Drums drums;
};

// Tempo, metre and key sit at tick 0 and each marker at its section's first bar; one sharp and
// minor is E minor.
void Conductor(MidiFile& file) {
  MidiTrack& conductor = file.AddTrack("MIRSEL stage");
  conductor.Tempo(0, 150.0);
  conductor.TimeSignature(0, 4, 4);
  conductor.KeySignature(0, 1, true);
  conductor.Marker(At(kIntro), "Intro");
  conductor.Marker(At(kVerse), "Verse");
  conductor.Marker(At(kChorus), "Chorus");
  conductor.Marker(At(kBridge), "Bridge");
  conductor.Marker(At(kBuild), "Build");
  conductor.Marker(At(kVerse2), "Verse again");
  conductor.Marker(At(kChorus2), "Chorus again");
  conductor.Marker(At(kOutro), "Turnaround");
}

// The grooves, one bar each.
void Groove(Drums& drums, int bar, int velocity) {
  // The snare accents fall on characters 4 and 12, beats two and four of the 4/4 bar. The closed
  // hat stops after character 12, so the open hat on 14 sounds alone.
  drums.Pattern(At(bar),
                {{kKick, "x.....x.x.....x."},
                 {kSnare, "....X.......X..."},
                 {kClosedHat, "x.x.x.x.x.x.x..."},
                 {kOpenHat, "..............x."}},
                velocity);
}

// The ride replaces the hats, a kick is added on character 10, and a snare stroke on the last
// character leads into the next bar.
void ChorusGroove(Drums& drums, int bar, int velocity) {
  drums.Pattern(
      At(bar),
      {{kKick, "x.....x.x.x...x."}, {kSnare, "....X.......X..o"}, {kRide, "X.x.X.x.X.x.X.x."}},
      velocity);
}

// Half time: a single snare on character 8, the third beat, in place of beats two and four.
void HalfTime(Drums& drums, int bar, int velocity) {
  drums.Pattern(At(bar),
                {{kKick, "x.........x....."}, {kSnare, "........X......."}, {kRide, kStraightHats}},
                velocity);
}

// A tom run down the kit over the second half of a bar.
void Fill(Drums& drums, int bar, int velocity) {
  // Kick, snare and hats keep to the first half. The toms step down high, mid, low and floor over
  // characters 8 to 15, ending in three floor hits.
  drums.Pattern(At(bar),
                {{kKick, "x.....x........."},
                 {kSnare, "....x.......o..o"},
                 {kClosedHat, "x.x.x.x........."},
                 {kHighTom, "........xx......"},
                 {kMidTom, "..........xx...."},
                 {kLowTom, "............x..."},
                 {kFloorTom, ".............xxx"}},
                velocity);
}

void Intro(StageBand& band) {
  const auto pedal = Progression(kPedalChords, At(kIntro));
  band.arp.Arpeggio(pedal, 74, "0123", kStep, 70);
  // Both the arp and the strings swell across the four pedal bars, the arp from 70 to 115 and the
  // strings from 50 to 100.
  band.arp.Expression(At(kIntro), At(kIntroBand), 70, 115);
  band.bass.Riff(pedal, "R.R.O.R.R.R.O.R.", PitchOf("E1"), 92);
  band.strings.Pads(Progression("Em | Em | C/E | D/E", At(kIntro)), 64, 3, 76);
  band.strings.Expression(At(kIntro), At(kIntroBand), 50, 100);
  band.drums.Hit(At(kIntro), kCrash, 90);
  // Bars 0 and 1 keep time with kick and hats alone. Bar 2 adds the backbeat snare, and bar 3 adds
  // snare pickups on characters 14 and 15 as its hats stop.
  for (int bar = kIntro; bar < kIntro + 2; ++bar) {
    band.drums.Pattern(At(bar), {{kKick, "x...x...x...x..."}, {kClosedHat, kStraightHats}}, 80);
  }
  band.drums.Pattern(
      At(kIntro + 2),
      {{kKick, "x...x...x...x..."}, {kSnare, "....x.......x..."}, {kClosedHat, "xoxoxoxoxoxoxoxo"}},
      84);
  band.drums.Pattern(
      At(kIntro + 3),
      {{kKick, "x...x...x...x..."}, {kSnare, "....x.......x.xx"}, {kClosedHat, "xoxoxoxoxoxo...."}},
      90);

  // From bar 4, guitar, bass and arp all follow the riff progression, each with its own pattern.
  const auto riff = Progression(kRiffChords, At(kIntroBand));
  band.guitar.Riff(riff, "P.p.p.P.p.p.P.p.", PitchOf("E2"), 96);
  band.bass.Riff(riff, "R.R.O.R.R.R.O.R.", PitchOf("E1"), 96);
  band.arp.Arpeggio(riff, 76, "0123", kStep, 66);
  band.drums.Hit(At(kIntroBand), kCrash, 104);
  // Grooves cover bars 4 to 6 only, leaving bar 7 (kVerse - 1) for the fill into the verse's
  // crash.
  for (int bar = kIntroBand; bar < kVerse - 1; ++bar) {
    Groove(band.drums, bar, 92);
  }
  Fill(band.drums, kVerse - 1, 96);
}

void Verse(StageBand& band, int start, bool again) {
  const auto chords = Progression(kVerseChords, At(start));
  // The return plays the melody louder, 104 against 96, and adds the brass counter line and the
  // arp; the first verse has neither.
  band.lead.Line(At(start), kVerseMelody, again ? 104 : 96);
  band.guitar.Riff(chords, "P.p.p.P.p.p.P.p.", PitchOf("E2"), 88);
  band.bass.Riff(chords, "R.R.R.O.R.R.O.R.", PitchOf("E1"), 98);
  if (again) {
    band.brass.Line(At(start), kVerseCounter, 80);
    band.arp.Arpeggio(chords, 79, "0123", kStep, 58);
  }
  // Crashes mark the downbeat and the fifth bar (start + 4). Grooves fill bars start to start + 6,
  // and the fill takes the eighth bar.
  band.drums.Hit(At(start), kCrash, 108);
  for (int bar = start; bar < start + 7; ++bar) {
    Groove(band.drums, bar, 94);
  }
  band.drums.Hit(At(start + 4), kCrash, 90);
  Fill(band.drums, start + 7, 100);
}

void Chorus(StageBand& band, int start, bool again) {
  const auto chords = Progression(kChorusChords, At(start));
  band.lead.Line(At(start), kChorusMelody, 108);
  // The brass doubles the lead's chorus melody, louder on the return (90 against 78). The strings'
  // expression opens from 100 to 120 across the first bar.
  band.brass.Line(At(start), kChorusMelody, again ? 90 : 78, -12);
  band.strings.Pads(chords, 67, 4, again ? 84 : 74);
  band.strings.Expression(At(start), At(start + 1), 100, 120);
  band.guitar.Riff(chords, "P-----P-P---P-P-", PitchOf("E2"), 100);
  band.bass.Riff(chords, "R.R.R.R.R.R.O.O.", PitchOf("E1"), 100);
  // With start = 16 the crashes land on bars 16, 18, 20 and 22: each even offset within the seven
  // groove bars.
  for (int bar = start; bar < start + 7; ++bar) {
    ChorusGroove(band.drums, bar, 96);
    if ((bar - start) % 2 == 0) {
      band.drums.Hit(At(bar), kCrash, 110);
    }
  }
  Fill(band.drums, start + 7, 104);
}

void Bridge(StageBand& band) {
  const auto chords = Progression(kBridgeChords, At(kBridge));
  band.brass.Line(At(kBridge), kBridgeMelody, 92);
  band.strings.Pads(chords, 62, 4, 70);
  // Here the strings' expression falls from 120 to 96 over the first bridge bar, the opposite of
  // the chorus swell.
  band.strings.Expression(At(kBridge), At(kBridge + 1), 120, 96);
  band.arp.Arpeggio(chords, 72, "0213", kStep, 64);
  band.guitar.Riff(chords, "p---------------", PitchOf("E2"), 80);
  band.bass.Riff(chords, "R-------R---R---", PitchOf("E1"), 94);
  band.drums.Hit(At(kBridge), kCrash, 96);
  // All eight bridge bars, 24 to 31, stay in half time with no fill; the build's snare takes over
  // at bar 32.
  for (int bar = kBridge; bar < kBuild; ++bar) {
    HalfTime(band.drums, bar, 84);
  }
}

void Build(StageBand& band) {
  const auto chords = Progression(kBuildChords, At(kBuild));
  band.strings.Pads(chords, 66, 4, 80);
  // Strings and arp both ramp to 127, ending one step before kVerse2, so the peak comes just ahead
  // of the verse's downbeat.
  band.strings.Expression(At(kBuild), At(kVerse2) - kStep, 70, 127);
  band.arp.Arpeggio(chords, 76, "0123", kStep, 66);
  band.arp.Expression(At(kBuild), At(kVerse2) - kStep, 90, 127);
  band.guitar.Riff(chords, "P.P.P.P.P.P.P.P.", PitchOf("E2"), 84);
  band.bass.Riff(chords, "R.R.R.R.R.R.R.R.", PitchOf("E1"), 94);
  // The snare doubles its pace and swells into the returning verse.
  const int loudness[] = {56, 68, 80, 96};
  // The snare gets louder bar by bar (56, 68, 80, 96). Bars 32 and 33 hit every other character,
  // and bars 34 and 35 hit every character.
  for (int i = 0; i < 4; ++i) {
    const int bar = kBuild + i;
    band.drums.Pattern(
        At(bar),
        {{kKick, "x...x...x...x..."}, {kSnare, i < 2 ? "x.x.x.x.x.x.x.x." : "xxxxxxxxxxxxxxxx"}},
        loudness[i]);
  }
}

void Outro(StageBand& band) {
  // The turnaround replays the band intro's riff parts from bar 52. The brass rises over it and
  // swells from 80 to 120 until one step before the end.
  const auto riff = Progression(kRiffChords, At(kOutro));
  band.guitar.Riff(riff, "P.p.p.P.p.p.P.p.", PitchOf("E2"), 96);
  band.bass.Riff(riff, "R.R.O.R.R.R.O.R.", PitchOf("E1"), 96);
  band.arp.Arpeggio(riff, 76, "0123", kStep, 66);
  band.brass.Line(At(kOutro), kOutroLine, 86);
  band.brass.Expression(At(kOutro), At(kEnd) - kStep, 80, 120);
  band.drums.Hit(At(kOutro), kCrash, 104);
  // Grooves cover bars 52 to 54, and the fill takes bar 55, the last bar before kEnd.
  for (int bar = kOutro; bar < kEnd - 1; ++bar) {
    Groove(band.drums, bar, 92);
  }
  // The fill lands on the intro's crash when the tune loops.
  Fill(band.drums, kEnd - 1, 100);
}

}  // namespace

MidiFile ComposeStage() {
  MidiFile file(kTicksPerQuarter);
  // Conductor must run before StageBand is built, because the first track added becomes the
  // conductor track.
  Conductor(file);
  StageBand band(file);
  Intro(band);
  Verse(band, kVerse, false);
  Chorus(band, kChorus, false);
  Bridge(band);
  Build(band);
  Verse(band, kVerse2, true);
  Chorus(band, kChorus2, true);
  Outro(band);
  // Every track closes at the end of bar 55, even where its notes stop earlier, so a looping
  // player restarts on the beat.
  file.SetEnd(At(kEnd));
  return file;
}

}  // namespace assets
