# shellcheck shell=bash disable=SC2034,SC2154
# Sourced by the scripts, after they have set $root: the facts they share, read from the project
# where those are kept, the Debian packages each kind of work needs, and the steps every script takes
# the same way (answering --help, installing packages, configuring and building a preset).
version=$(sed -n 's/^project(Zorbel VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
app_id=$(sed -n 's/^set(ZORBEL_APP_ID \([^ )]*\))$/\1/p' "$root/CMakeLists.txt")

# Building and playing the game; dpkg-buildflags (in dpkg-dev) gives the release build Debian's
# hardening flags, so the game played is built as the game packaged.
game_packages=(cmake g++ make pkgconf qt6-base-dev qt6-qpa-plugins libfontconfig-dev fonts-liberation2 dpkg-dev)
# Making the Debian package: dpkg-shlibdeps reads the libraries from the binary, with file's help.
package_packages=("${game_packages[@]}" file)
# A whole game played through the accessibility bus, as a screen reader user would.
screen_reader_packages=(xvfb xauth xdotool dbus at-spi2-core python3-gi gir1.2-atspi-2.0)
# The tests, the benchmarks, the package checks (lintian, and the game started under X11 and under a
# Wayland compositor), the sanitizers and the fuzzer.
test_packages=("${package_packages[@]}" "${screen_reader_packages[@]}" libgtest-dev libgmock-dev
    libbenchmark-dev desktop-file-utils appstream man-db lintian weston qt6-wayland binutils clang
    libclang-rt-14-dev)

# Building for Windows on Linux: the cross compiler, Debian's Qt as the host Qt and its source's
# unpacker, Wine to run the tests and NSIS for the installer. The release check starts the game in a
# virtual display.
windows_packages=(cmake ninja-build make g++-mingw-w64-x86-64-posix qt6-base-dev dpkg-dev googletest wine wine64
    nsis)
windows_check_packages=("${windows_packages[@]}" xvfb xauth xdotool imagemagick unzip)

# Answers -h and --help with the comment at the top of the running script and ends it there.
answer_help() {
    case "${1:-}" in
    -h | --help)
        sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"
        exit 0
        ;;
    esac
}

# Installs those of the named Debian packages that are missing, with sudo when not root, and says so.
install_packages() {
    local package missing=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
    done
    ((${#missing[@]})) || return 0
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    echo "installing ${missing[*]} (apt-get, a few minutes the first time)" >&2
    $sudo apt-get update -qq &&
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# Waits up to a minute for COMMAND to succeed.
await() {
    for _ in $(seq 600); do
        "$@" && return
        sleep 0.1
    done
    return 1
}

# The build folder of a configure preset, as CMakePresets.json names it.
preset_folder() {
    case $1 in
    dev) echo "$root/build" ;;
    windows-core) echo "$root/build-windows" ;;
    *) echo "$root/build-$1" ;;
    esac
}

# Configures PRESET where its build folder is new or the presets changed since, then builds the named
# targets (its build preset's when none), printing "building <file> [NN%]" for every file compiled or
# linked: nothing when nothing changed. Compiler messages go to standard error as they come.
build_preset() {
    local preset=$1 folder
    shift
    folder=$(preset_folder "$preset")
    if [ ! -f "$folder/CMakeCache.txt" ] || [ "$root/CMakePresets.json" -nt "$folder/CMakeCache.txt" ]; then
        echo "configuring the $preset build in ${folder#"$root"/}/" >&2
        (cd "$root" && cmake --preset "$preset" >/dev/null) || return
    fi
    local targets=() target
    for target; do targets+=(--target "$target"); done
    (cd "$root" && cmake --build --preset "$preset" -j "$(nproc)" "${targets[@]}") |
        awk '/^\[ *[0-9]+%\] (Building|Linking)/ {
            match($0, /[0-9]+%/); percent = substr($0, RSTART, RLENGTH)
            file = $NF; sub(/CMakeFiles\/[^\/]*\.dir\//, "", file); sub(/\.o$/, "", file)
            printf "building %s [%s]\n", file, percent; fflush() }' >&2
    return "${PIPESTATUS[0]}"
}
