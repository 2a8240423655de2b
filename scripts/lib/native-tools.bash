# Sourced by the scripts that build the game for another system (build-windows, build-web): the
# data generator and the tune renderer run on this machine, so they are built for it: in build/
# when the Linux game is built there already, else only they, in build-native/. Sets native to
# the folder they are in.

native=build
if [[ ! -f build/CMakeCache.txt ]]; then
  native=build-native
  cmake -S . -B "$native" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIRSEL_BUILD_TESTS=OFF \
    -DMIRSEL_BUILD_BENCH=OFF -DMIRSEL_BUILD_SETTINGS=OFF >/dev/null
fi
cmake --build "$native" --parallel "$jobs" --target mirsel_datagen mirsel_render_tunes
