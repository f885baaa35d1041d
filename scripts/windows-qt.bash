# shellcheck shell=bash disable=SC2034,SC2154
# Sourced by scripts/build-windows after scripts/project.bash: Qt for 64-bit Windows, built once from
# Debian's own source of the Qt the Linux build uses, into a cache folder that outlives the clone.
qt_name="Qt for Windows"
qt_script=scripts/windows-qt.bash
qt_cache="${ZORBEL_QT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zorbel/qt6-windows}"
qt_prefix="$qt_cache/install"
qt_duration="one to two hours on two cores"
qt_platform=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake")
# What the Qt for Windows is built with: QtCore, QtGui, QtWidgets, QtTest and the windows and
# offscreen platform plugins. A copy sits beside the installed Qt, so a change here builds and
# installs it again. Tablet input is left out: Debian's source lacks the header it needs. OpenGL
# stays: the windows plugin does not build without. Without Direct2D, QtGui leaves out the
# DirectWrite 3 font database that the windows plugin would still ask for, so DirectWrite 3 goes
# too; the plugin then keeps to its default GDI fonts. The offscreen plugin, in which the window
# tests run under Wine, exists only with FreeType, built from Qt's own copy in the source.
qt_features=(-DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DFEATURE_tabletevent=OFF
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF
    -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_direct2d=OFF -DFEATURE_directwrite3=OFF
    -DFEATURE_freetype=ON -DINPUT_freetype=qt -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_ico=OFF)
# The libraries that Qt carries in its source and builds into the DLLs a player gets. Each licence
# file that a library's attribution names goes with them.
qt_bundled=(blake2 double-conversion easing freetype harfbuzz-ng icc libpng md4 md4c md5 pcre2 rfc6234 sha1
    sha3 tinycbor zlib)
# shellcheck source=scripts/qt-build.bash
source "$root/scripts/qt-build.bash"
