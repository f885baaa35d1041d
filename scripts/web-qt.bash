# shellcheck shell=bash disable=SC2034,SC2154
# Sourced by scripts/build-web after scripts/project.bash: Qt for WebAssembly, built once with
# Debian's Emscripten from Debian's own source of the Qt the Linux build uses, into a cache folder
# that outlives the clone.
qt_name="Qt for the browser"
qt_script=scripts/web-qt.bash
qt_cache="${ZORBEL_WEB_QT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zorbel/qt6-web}"
qt_prefix="$qt_cache/install"
qt_duration="one to two hours on two cores"
qt_platform=(-DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
    -DQT_QMAKE_TARGET_MKSPEC=wasm-emscripten)
# What the Qt for the browser is built with: QtCore, QtGui, QtOpenGL (the wasm platform draws its
# windows with WebGL) and QtWidgets, single-threaded, small rather than fast. A copy sits beside the
# installed Qt, so a change here builds and installs it again. The game's modal boxes and name
# prompt run event loops of their own, which a page can only wait in with Emscripten's Asyncify:
# the device option has every program linked against this Qt built with it.
qt_features=(-DQT_QMAKE_DEVICE_OPTIONS=QT_EMSCRIPTEN_ASYNCIFY=1 -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
    -DFEATURE_optimize_size=ON -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF
    -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_testlib=OFF
    -DFEATURE_thread=OFF -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_ico=OFF)
# The libraries and fonts that Qt carries in its source and builds into the page's program. Each
# licence file that a library's attribution names goes with them.
qt_bundled=(blake2 double-conversion easing freetype harfbuzz-ng icc libpng md4 md4c md5 pcre2 rfc6234 sha1
    sha3 tinycbor wasm zlib)
# shellcheck source=scripts/qt-build.bash
source "$root/scripts/qt-build.bash"

# Qt's build finds Emscripten through an SDK folder, EMSDK, whose ".emscripten" names the folder of
# emcc: Debian's Emscripten has none, so a small one in the cache folder points to Debian's emcc.
# Emscripten's JavaScript tools need Debian's modules for Node, and Debian's Python, not another
# one first on the PATH.
emscripten_environment() {
    local sdk="$qt_cache/emsdk"
    mkdir -p "$sdk/emscripten"
    echo "EMSCRIPTEN_ROOT = 'emscripten'" >"$sdk/.emscripten"
    ln -sfn /usr/bin/emcc "$sdk/emscripten/emcc"
    export EMSDK="$sdk" NODE_PATH=/usr/share/nodejs EMSDK_PYTHON=/usr/bin/python3
}
