/* Loaded into a program with LD_PRELOAD by scripts/measure-performance: at
 * the program's first SDL_RenderPresent (its first picture on screen) it
 * writes the CPU time the whole process has used since exec, all threads, in
 * milliseconds, to the file named by FIRST_PRESENT_FILE, and ends the
 * program at once, so that nothing after the first picture is counted.
 *
 * Asked for more, it lets the program run on and writes one line for each
 * picture it notes, "PICTURE CPU_MS CLOCK_MS":
 *   FIRST_PRESENT_UNTIL=N  notes the first and the Nth picture and ends the
 *                          program at the Nth; 0 notes the first and never
 *                          ends it
 *   FIRST_PRESENT_CLICK=1  presses the left mouse button right after the
 *                          first picture (a player who clicks at once)
 * CLOCK_MS is CLOCK_MONOTONIC. When the program opens a sound device it writes
 * "audio CLOCK_MS" too: from then on SDL's disk driver plays in real time,
 * whenever the device opened. */
#define _GNU_SOURCE
#include <SDL.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

static long Pictures = 0;

static double CpuMs(void) {
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

static double ClockMs(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

static long EnvNumber(const char* Name, long Default) {
  const char* value = getenv(Name);
  return value != NULL && *value != '\0' ? strtol(value, NULL, 10) : Default;
}

/* Lines are added to FIRST_PRESENT_FILE (stderr without it). */
static FILE* OpenNotes(void) {
  const char* file = getenv("FIRST_PRESENT_FILE");
  return file != NULL ? fopen(file, "a") : stderr;
}

static void CloseNotes(FILE* Out) {
  if (Out != stderr) fclose(Out);
}

static void Note(int Detailed) {
  FILE* out = OpenNotes();
  if (out == NULL) return;
  if (Detailed) {
    fprintf(out, "%ld %.1f %.1f\n", Pictures, CpuMs(), ClockMs());
  } else {
    fprintf(out, "%.1f\n", CpuMs());
  }
  CloseNotes(out);
}

static void Click(void) {
  SDL_Event event;
  SDL_zero(event);
  event.type = SDL_MOUSEBUTTONDOWN;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.state = SDL_PRESSED;
  event.button.clicks = 1;
  SDL_PushEvent(&event);
}

SDL_AudioDeviceID SDL_OpenAudioDevice(const char* device, int iscapture,
                                      const SDL_AudioSpec* desired, SDL_AudioSpec* obtained,
                                      int allowed_changes) {
  SDL_AudioDeviceID (*open)(const char*, int, const SDL_AudioSpec*, SDL_AudioSpec*, int) =
      (SDL_AudioDeviceID(*)(const char*, int, const SDL_AudioSpec*, SDL_AudioSpec*, int))dlsym(
          RTLD_NEXT, "SDL_OpenAudioDevice");
  const SDL_AudioDeviceID id = open(device, iscapture, desired, obtained, allowed_changes);
  FILE* out = id != 0 ? OpenNotes() : NULL;
  if (out != NULL) {
    fprintf(out, "audio %.1f\n", ClockMs());
    CloseNotes(out);
  }
  return id;
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
  void (*present)(SDL_Renderer*) = (void (*)(SDL_Renderer*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
  present(renderer);
  ++Pictures;
  const long until = EnvNumber("FIRST_PRESENT_UNTIL", 1);
  const int detailed = getenv("FIRST_PRESENT_UNTIL") != NULL;
  if (Pictures == 1 || Pictures == until) Note(detailed);
  if (Pictures == until) _exit(0);
  if (Pictures == 1 && EnvNumber("FIRST_PRESENT_CLICK", 0) != 0) Click();
}
