# Sourced by the scripts that build for the browser: Debian's Emscripten, set up to run here.

# Debian's Emscripten runs its JavaScript tools with whichever node is first on PATH; a node not
# from Debian does not look in Debian's folder of node modules (acorn, the optimizer's parser).
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
emscripten_toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
# Debian's own Python runs Emscripten's tools: a python3 found first on PATH (pyenv's, say) may
# start several times slower, and a build runs them thousands of times.
export EMSDK_PYTHON=/usr/bin/python3
