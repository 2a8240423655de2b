/* Loaded into a program with LD_PRELOAD by scripts/measure-performance: at
 * the program's first SDL_RenderPresent (its first picture on screen) it
 * writes the CPU time the whole process has used since exec, all threads, in
 * milliseconds, to the file named by FIRST_PRESENT_FILE, and ends the
 * program at once, so that nothing after the first picture is counted. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

typedef struct SDL_Renderer SDL_Renderer;

void SDL_RenderPresent(SDL_Renderer* renderer) {
  void (*present)(SDL_Renderer*) = (void (*)(SDL_Renderer*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
  present(renderer);
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  const double ms = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                    (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
  const char* file = getenv("FIRST_PRESENT_FILE");
  FILE* out = file != NULL ? fopen(file, "w") : stderr;
  if (out != NULL) {
    fprintf(out, "%.1f\n", ms);
    fclose(out);
  }
  _exit(0);
}
