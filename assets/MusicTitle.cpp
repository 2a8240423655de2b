/*
 * Composes the title theme as a MidiFile. ComposeTitle adds the conductor track first, then builds
 * a TitleBand whose constructor adds one track per instrument. It then calls one function per
 * section in bar order, and each function writes every part for its bars at offsets from the bar
 * constants, turned into ticks by At. Expression ramps at section edges hand levels from one
 * section to the next, and the outro's fade ends near the intro's opening level so the loop back
 * joins smoothly. SetEnd at bar 40 closes every track.
 */
#include "assets/MusicTitle.h"

#include "assets/Score.h"

namespace assets {
namespace {

// Where each section starts, in bars.
constexpr int kIntro = 0;
// Each section lasts until the next begins: intro 4 bars, theme A 8, theme B 8, bridge 8, theme A
// again 8, and an outro of 4 ending at bar 40.
constexpr int kThemeA = 4;
constexpr int kThemeB = 12;
constexpr int kBridge = 20;
constexpr int kThemeA2 = 28;
constexpr int kOutro = 36;
constexpr int kEnd = 40;

// The intro and outro progressions have four bars and the others eight, matching their sections.
constexpr const char* kIntroChords = "Bmadd9 | Gmaj7 | Dadd9 | Asus4 A";
constexpr const char* kThemeAChords = "Bm | G | D | A | Bm | G | Em7 | F#sus4 F#";
// A falling bass under the second theme: D C# B A G F# E A.
constexpr const char* kThemeBChords = "D | A/C# | Bm | F#m/A | G | D/F# | Em7 | Asus4 A";
constexpr const char* kBridgeChords = "Em9 | Cmaj7 | Em9 | Cmaj7 | Am7 | D | Gmaj7 | F#sus4 F#";
constexpr const char* kOutroChords = "Bm | G | Em7 | F#sus4 F#";

// The horn's theme, four bars asking and four answering.
constexpr const char* kThemeAMelody =
    "F#4:4 B4:4 C#5:4 D5:4 | D5:6 C#5:2 B4:8 | A4:4 D5:4 F#5:4 E5:4 | E5:12 r:4 | "
    "F#4:4 B4:4 C#5:4 D5:4 | G5:6 F#5:2 D5:8 | E5:4 G5:4 F#5:4 E5:4 | B4:8 A#4:8";
// The strings' theme over the falling bass, climbing to a high D.
constexpr const char* kThemeBMelody =
    "D5:4 F#5:4 A5:6 G5:2 | E5:8 r:2 C#5:2 E5:2 A5:2 | F#5:6 E5:2 D5:4 B4:4 | C#5:12 A4:4 | "
    "B4:4 D5:4 G5:6 F#5:2 | F#5:4 A5:4 D6:8> | D6:4 B5:4 G5:4 E5:4 | D5:8 C#5:4 E5:4";
// Each bar's durations add up to sixteen, as 2+2+2+10 does in the first bar; the celesta plays
// this line over the eight bridge bars.
constexpr const char* kBridgeMelody =
    "E5:2 F#5:2 G5:2 B5:10 | B5:4 G5:4 E5:8 | E5:2 F#5:2 G5:2 D6:10 | B5:6 C6:2 G5:8 | "
    "C6:4 B5:4 A5:4 E5:4 | F#5:8 A5:4 D6:4 | D6:6 B5:2 F#5:8 | B5:8 A#5:8";
// The flute's long notes above the horn when the theme returns.
constexpr const char* kCounterMelody =
    "B5:8 A5:8 | G5:8 F#5:8 | F#5:8 A5:8 | E5:8 C#6:8 | "
    "D6:8 B5:8 | B5:8 D6:8 | B5:8 D6:8 | C#6:8 A#5:8";
// It starts at bar 1 and opens with a half-bar rest. Its fourth bar is all rest, so it is silent
// through bar 4, where theme A begins.
constexpr const char* kIntroMotif = "r:8 F#5:2 B5:2 C#6:2 D6:2 | D6:8 C#6:4 B5:4 | A5:16 | r:16";
// It repeats theme A's first two bars, then holds G4 and F#4 for a bar each.
constexpr const char* kOutroMotif = "F#4:4 B4:4 C#5:4 D5:4 | D5:6 C#5:2 B4:8 | G4:16 | F#4:16";

// Turns a bar number into its first tick through Bars.
uint32_t At(int bar) {
  return Bars(bar);
}

// The score: one part per instrument, channels 0.. in this order.
struct TitleBand {
  // Tracks are added in member order, pad first and drums last, right after the conductor. The
  // second Part setting counts 0 to 8 in that order, matching the channels the comment above
  // gives.
  explicit TitleBand(MidiFile& file)
      : pad(file.AddTrack("Warm pad"), {"Warm pad", 0, 89, 82, 64, 110, 90}),
        strings(file.AddTrack("Strings"), {"Strings", 1, 49, 110, 44, 100, 20}),
        harp(file.AddTrack("Harp"), {"Harp", 2, 46, 78, 86, 95, 0}),
        horn(file.AddTrack("Horn"), {"Horn", 3, 60, 70, 60, 90, 0}),
        flute(file.AddTrack("Flute"), {"Flute", 4, 73, 90, 78, 100, 0}),
        bass(file.AddTrack("Contrabass"), {"Contrabass", 5, 43, 80, 64, 70, 0}),
        celesta(file.AddTrack("Celesta"), {"Celesta", 6, 8, 120, 92, 110, 0}),
        choir(file.AddTrack("Choir"), {"Choir", 7, 52, 70, 52, 110, 30}),
        timpani(file.AddTrack("Timpani"), {"Timpani", 8, 47, 80, 64, 90, 0}),
        drums(file.AddTrack("Drums"), 72, 80) {}

  Part pad;
  Part strings;
  Part harp;
  Part horn;
  Part flute;
  Part bass;
  Part celesta;
  Part choir;
  Part timpani;
  Drums drums;
};

// A soft roll swelling into the next downbeat.
void TimpaniRoll(Part& timpani, int bar, const char* note) {
  // Sixteen kStep notes fill the given bar, with velocity rising by 4 from 30 to 90, so the roll
  // swells into the next downbeat.
  const int pitch = PitchOf(note);
  for (int i = 0; i < 16; ++i) {
    timpani.Notes(At(bar) + static_cast<uint32_t>(i) * kStep, kStep, {pitch}, 30 + i * 4);
  }
}

// Two sharps and minor give B minor, at 88 beats a minute; markers sit at each section's first
// bar.
void Conductor(MidiFile& file) {
  MidiTrack& conductor = file.AddTrack("MIRSEL title");
  conductor.Tempo(0, 88.0);
  conductor.TimeSignature(0, 4, 4);
  conductor.KeySignature(0, 2, true);
  conductor.Marker(At(kIntro), "Intro");
  conductor.Marker(At(kThemeA), "Theme A");
  conductor.Marker(At(kThemeB), "Theme B");
  conductor.Marker(At(kBridge), "Bridge");
  conductor.Marker(At(kThemeA2), "Theme A again");
  conductor.Marker(At(kOutro), "Outro");
}

void Intro(TitleBand& band) {
  const auto chords = Progression(kIntroChords, At(kIntro));
  band.pad.Pads(chords, 62, 4, 70);
  // The outro fades to about this level, so the loop back here is seamless.
  band.pad.Expression(At(kIntro), At(kIntro + 2), 64, 100);
  // Harp and pad both swell over bars 0 and 1. This arpeggio steps every 2 * kStep, half the note
  // rate of the kStep arpeggios in theme B and theme A again.
  band.harp.Arpeggio(chords, 64, "01232123", 2 * kStep, 62, 3);
  band.harp.Expression(At(kIntro), At(kIntro + 2), 60, 110);
  band.celesta.Line(At(kIntro + 1), kIntroMotif, 58);
  band.strings.Pads(chords, 50, 2, 36);
  // The roll in bar 3 leads into theme A at bar 4.
  TimpaniRoll(band.timpani, kIntro + 3, "F#2");
}

void ThemeA(TitleBand& band) {
  const auto chords = Progression(kThemeAChords, At(kThemeA));
  band.pad.Pads(chords, 62, 4, 66);
  band.harp.Arpeggio(chords, 64, "01232123", 2 * kStep, 60, 3);
  band.strings.Pads(chords, 55, 3, 40);
  band.bass.Riff(chords, "R---------------", PitchOf("E1"), 70);
  band.horn.Line(At(kThemeA), kThemeAMelody, 84);
  band.drums.Hit(At(kThemeA), kCrash, 50);
  // The roll in bar 11, the theme's last bar, leads into theme B at bar 12.
  TimpaniRoll(band.timpani, kThemeA + 7, "F#2");
}

void ThemeB(TitleBand& band) {
  const auto chords = Progression(kThemeBChords, At(kThemeB));
  band.pad.Pads(chords, 64, 4, 52);
  band.choir.Pads(chords, 66, 3, 50);
  band.harp.Arpeggio(chords, 67, "0123", kStep, 46, 4);
  band.bass.Riff(chords, "R-------R-------", PitchOf("E1"), 76);
  band.strings.Line(At(kThemeB), kThemeBMelody, 108);
  band.strings.Expression(At(kThemeB), At(kThemeB + 6), 96, 124);
  // The flute enters halfway through, sounding in the second halves of bars 16 and 18 and
  // throughout bar 19.
  band.flute.Line(At(kThemeB + 4), "r:8 A5:8 | r:16 | r:8 B5:8 | A5:16", 56);
  for (int bar = kThemeB; bar < kBridge; ++bar) {
    // A gentle pulse: kick, brushed side stick and a shaker.
    band.drums.Pattern(At(bar),
                       {{kKick, "x.........x....."},
                        {kSideStick, "........x......."},
                        {kShaker, "o.x.o.x.o.x.o.x."}},
                       56);
  }
  band.drums.Hit(At(kThemeB), kCrash, 70);
  // Toms are laid over bar 19's pulse, thickening toward its last characters, as the lead-in to
  // the bridge.
  band.drums.Pattern(At(kBridge - 1),
                     {{kLowTom, "..........x.x.xx"}, {kFloorTom, "............x..x"}}, 50);
}

void Bridge(TitleBand& band) {
  const auto chords = Progression(kBridgeChords, At(kBridge));
  band.pad.Pads(chords, 64, 4, 50);
  // The pad dips from 100 to 84 over bar 20 and holds that level until bar 26, when it swells back
  // to 110 for theme A again.
  band.pad.Expression(At(kBridge), At(kBridge + 1), 100, 84);
  band.strings.Pads(chords, 57, 3, 36);
  band.harp.Arpeggio(chords, 60, "0.2.1.3.", kStep, 50, 4);
  band.bass.Riff(chords, "R---------------", PitchOf("E1"), 64);
  band.celesta.Line(At(kBridge), kBridgeMelody, 100);
  // The flute answers from bar 24, sounding in the second halves of bars 25 and 26 and in both
  // halves of bar 27.
  band.flute.Line(At(kBridge + 4), "r:16 | r:8 D6:8 | r:8 F#6:8 | E6:8 C#6:8", 50);
  band.pad.Expression(At(kBridge + 6), At(kThemeA2), 84, 110);
  band.drums.Hit(At(kBridge), kRide, 40);
  // The roll in bar 27 leads into theme A again at bar 28.
  TimpaniRoll(band.timpani, kBridge + 7, "F#2");
}

void ThemeA2(TitleBand& band) {
  const auto chords = Progression(kThemeAChords, At(kThemeA2));
  band.pad.Pads(chords, 62, 4, 66);
  band.choir.Pads(chords, 67, 3, 58);
  band.harp.Arpeggio(chords, 67, "0123", kStep, 56, 4);
  band.bass.Riff(chords, "R-------R---F---", PitchOf("E1"), 78);
  band.horn.Line(At(kThemeA2), kThemeAMelody, 96);
  // The strings double the horn's theme more softly (76 against 96), and the flute plays the
  // counter melody above both.
  band.strings.Line(At(kThemeA2), kThemeAMelody, 76, 12);
  band.flute.Line(At(kThemeA2), kCounterMelody, 74);
  for (int bar = kThemeA2; bar < kOutro; ++bar) {
    band.drums.Pattern(At(bar),
                       {{kKick, "x.....x...x....."},
                        {kSideStick, "....x.......x..."},
                        {kRide, "x.x.x.x.x.x.x.x."},
                        {kShaker, "o.o.o.o.o.o.o.o."}},
                       58);
  }
  band.drums.Hit(At(kThemeA2), kCrash, 86);
  // Toms over bar 35's groove lead into the outro at bar 36.
  band.drums.Pattern(At(kOutro - 1), {{kMidTom, "........x.x....."}, {kLowTom, "............x.xx"}},
                     58);
}

void Outro(TitleBand& band) {
  const auto chords = Progression(kOutroChords, At(kOutro));
  band.pad.Pads(chords, 62, 4, 64);
  // From bar 37 the pad and harp both fade from 110 to 70, finishing one step before bar 40; 70
  // sits near the 64 the intro's pad starts from.
  band.pad.Expression(At(kOutro + 1), At(kEnd) - kStep, 110, 70);
  band.harp.Arpeggio(chords, 64, "01232123", 2 * kStep, 56, 3);
  band.harp.Expression(At(kOutro + 1), At(kEnd) - kStep, 110, 70);
  band.strings.Pads(chords, 55, 3, 40);
  band.strings.Expression(At(kOutro), At(kOutro + 1), 124, 100);
  band.bass.Riff(chords, "R---------------", PitchOf("E1"), 66);
  band.horn.Line(At(kOutro), kOutroMotif, 70);
  // The horn fades from 127 to 84 from bar 38 while it holds the motif's last two notes.
  band.horn.Expression(At(kOutro + 2), At(kEnd) - kStep, 127, 84);
  band.drums.Hit(At(kOutro), kCrash, 64);
  // The last bar rests quietly on the dominant; the intro's B minor answers it.
  band.timpani.Notes(At(kOutro + 3), 8 * kStep, {PitchOf("F#2")}, 46);
}

}  // namespace

MidiFile ComposeTitle() {
  MidiFile file(kTicksPerQuarter);
  Conductor(file);
  // Conductor runs before TitleBand is built, because the first track added becomes the conductor
  // track.
  TitleBand band(file);
  Intro(band);
  ThemeA(band);
  ThemeB(band);
  Bridge(band);
  ThemeA2(band);
  Outro(band);
  // Every track closes at bar 40, the end of the outro's fourth bar.
  file.SetEnd(At(kEnd));
  return file;
}

}  // namespace assets
