# shellcheck shell=bash disable=SC2034,SC2154
# Sourced by the scripts, after they have set $root: the facts they share, read from the project
# where those are kept, the Debian packages each kind of work needs, and the steps every script takes
# the same way (answering --help, installing packages, configuring and building a preset).
version=$(sed -n 's/^project(Zorbel VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
app_id=$(sed -n 's/^set(ZORBEL_APP_ID \([^ )]*\))$/\1/p' "$root/CMakeLists.txt")

# The Debian packages each kind of work needs. Building the game takes debian/control's
# Build-Depends, which hold the names every release knows: in these lists "--build-depends" stands
# for them all and "--build-depends=nocheck" for those the game alone needs, without the tests'
# tools (the build profile nocheck) and debhelper, which only the package's build uses. Both bring
# build-essential, the compiler and dpkg-buildflags (in dpkg-dev) among it, whose hardening flags
# the release build takes, so the game played is built as the game packaged. Playing it takes Qt's
# platform plugins and the font its windows are drawn with as well.
played_packages=(qt6-qpa-plugins fonts-liberation2)
game_packages=(--build-depends=nocheck "${played_packages[@]}")
# Making the Debian source and binary packages from debian/, whose build runs the tests.
package_packages=(--build-depends)
# The release check of scripts/check-piuparts: the package installed, removed and purged in a clean
# Debian chroot.
piuparts_packages=(--build-depends piuparts debootstrap)
# The release check of scripts/check-debian13: the tests run on a Debian 13 system mmdebstrap makes.
debian13_packages=(mmdebstrap)
# A whole game played through the accessibility bus, as a screen reader user would.
screen_reader_packages=(xvfb xauth xdotool dbus at-spi2-core python3-gi gir1.2-atspi-2.0)
# A whole game played by ear with Debian's screen reader, Orca, under a window manager, its speech
# going through speech-dispatcher to libao's null driver; locales generates the German locale, in
# which it plays as on a German desktop, Orca speaking German.
orca_packages=(xvfb xauth xdotool dbus at-spi2-core libglib2.0-bin orca speech-dispatcher
    speech-dispatcher-audio-plugins libao4 openbox locales)
# The tests, the benchmarks, the package checks (lintian, and the game started under X11 and under a
# Wayland compositor), the sanitizers and the fuzzer (clang's runtime libraries, named without
# clang's version, which each release has its own of); newuidmap (uidmap) gives an ordinary
# account's run of the tests that play two users a user namespace with its subordinate users, and
# setfacl (acl) gives a folder of theirs an access list.
test_packages=(--build-depends "${played_packages[@]}" "${screen_reader_packages[@]}" "${orca_packages[@]}"
    uidmap acl libbenchmark-dev desktop-file-utils appstream man-db lintian weston qt6-wayland binutils clang
    libclang-rt-dev)

# Building for Windows on Linux: the cross compiler, Debian's Qt as the host Qt and its source's
# unpacker, Wine to run the tests and NSIS for the installer. The release check starts the game in a
# virtual display, and its window tests take their fonts from Linux's.
windows_packages=(cmake ninja-build make g++-mingw-w64-x86-64-posix qt6-base-dev dpkg-dev googletest wine wine64
    nsis)
windows_check_packages=("${windows_packages[@]}" xvfb xauth xdotool imagemagick unzip
    fonts-liberation2)

# Building for the browser on Linux: Emscripten with Debian's LLVM, Debian's Qt as the host Qt and
# its source's unpacker.
web_packages=(cmake ninja-build make emscripten qt6-base-dev qt6-base-dev-tools dpkg-dev)
# Its release check drives Debian's Chromium through chromedriver from Debian's Python, and looks
# at the page's screenshots with Pillow.
web_check_packages=("${web_packages[@]}" chromium chromium-driver python3 python3-pil)

# Answers -h and --help with the comment at the top of the running script and ends it there. An
# option that comment does not list, or more operands than its usage line names, ends the script
# before it does anything: the comment goes to standard error and the status is 2. A usage line
# that ends in "[GAME OPTION...]" takes the game's options and no operand.
answer_help() {
    local help argument
    help=$(sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0")
    for argument; do
        case $argument in
        -h | --help)
            echo "$help"
            exit 0
            ;;
        esac
    done
    local usage words options operands=0
    usage=$(head -n 1 <<<"$help")
    read -r -a words <<<"$usage" # "Usage:", the script, its operands
    options=$(grep -E '^ +-' <<<"$help" | grep -oE -- '--?[a-z][a-z-]*')
    if [[ $usage == *" [GAME OPTION...]" ]]; then
        options=$(game_options)
        words=("${words[@]:0:2}")
    fi
    for argument; do
        if [[ $argument != -?* ]]; then
            operands=$((operands + 1))
        elif ! grep -qxF -- "$argument" <<<"$options"; then
            usage_error "unknown option \"$argument\"" "$help"
        fi
    done
    ((operands <= ${#words[@]} - 2)) || usage_error "too many arguments" "$help"
}

# The game's options, one a line, read from the table the program handles them with.
game_options() {
    grep -oE 'Option\{"--[a-z-]+", "(-[a-z])?"' "$root/main.cpp" | grep -oE -- '--?[a-z][a-z-]*'
}

# Ends the script with REASON and the HELP text on standard error, and status 2.
usage_error() {
    printf '%s: %s\n%s\n' "${0##*/}" "$1" "$2" >&2
    exit 2
}

# Runs COMMAND as root: with sudo when the user is not root.
as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs those of the named Debian packages that are missing, with sudo when not root, and says so;
# "--build-depends" and "--build-depends=nocheck" stand for debian/control's build dependencies
# (see above) that dpkg-checkbuilddeps finds missing. Apt waits for another one that is busy, as an
# automatic update may be.
install_packages() {
    local package wanted=() missing=()
    for package in "$@"; do
        case $package in
        --build-depends*)
            command -v dpkg-checkbuilddeps >/dev/null || install_packages dpkg-dev || return
            mapfile -t -O "${#missing[@]}" missing < <(unmet_build_depends "${package#--build-depends}")
            ;;
        *) wanted+=("$package") ;;
        esac
    done
    mapfile -t -O "${#missing[@]}" missing < <(missing_packages "${wanted[@]}")
    # The lists share packages: each is named once.
    mapfile -t missing < <(printf '%s\n' "${missing[@]}" | awk 'NF && !seen[$0]++')
    ((${#missing[@]})) || return 0
    echo "installing ${missing[*]} (apt-get, a few minutes the first time)" >&2
    local apt_get=(as_root env DEBIAN_FRONTEND=noninteractive apt-get -qq -o DPkg::Lock::Timeout=600)
    "${apt_get[@]}" update || return
    "${apt_get[@]}" -y --no-install-recommends install "${missing[@]}" >/dev/null
}

# The build dependencies in debian/control that are not installed, one package a line, of
# alternatives the first, as apt takes it; with "=nocheck" only those the game alone needs.
# dpkg-checkbuilddeps adds build-essential; Debian 12's says "Unmet", Debian 13's "unmet".
unmet_build_depends() {
    local profile=() skip=() unmet
    if [ -n "$1" ]; then profile=(-P "${1#=}") skip=(-e debhelper-compat); fi
    unmet=$(dpkg-checkbuilddeps "${profile[@]}" "$root/debian/control" 2>&1) && return 0
    sed -n 's/.*unmet build dependencies: //Ip' <<<"$unmet" |
        sed -E 's/ \([^)]*\)//g; s/ \| [^ ]+//g; s/:[a-z]+//g' | tr ' ' '\n' | grep -vx -e '' "${skip[@]}" || true
}

# Those of the named Debian packages that are not installed, one a line. One query asks for them all:
# one each would take seconds on a busy machine, for the checks' forty packages.
missing_packages() {
    (($#)) || return 0
    local installed package
    installed=$'\n'$(dpkg-query -W -f='${Package} ${Status}\n' "$@" 2>/dev/null | sed -n 's/ install ok installed$//p')$'\n'
    for package; do
        [[ $installed == *$'\n'"$package"$'\n'* ]] || echo "$package"
    done
}

# The address of the Debian archive this system's apt takes the packages labelled LABEL from
# ("Debian", or "Debian-Security"), to make a Debian system from; fails, saying so, where it has none.
debian_mirror() {
    local mirror
    # shellcheck disable=SC2016 # a field of apt's, which apt expands
    mirror=$(apt-get indextargets --format '$(REPO_URI)' 'Identifier: Packages' 'Origin: Debian' "Label: $1" |
        awk 'NR == 1')
    [ -n "$mirror" ] || {
        echo "${0##*/}: the system's apt sources name no $1 mirror to make a Debian system from" >&2
        return 1
    }
    echo "$mirror"
}

# Generates the locale named, such as de_DE.UTF-8, where the system lacks it, with sudo when not
# root, and says so. It is enabled in /etc/locale.gen, so that locale-gen keeps it from then on.
generate_locale() {
    locale -a | grep -qixF "${1/.UTF-8/.utf8}" && return 0
    echo "generating the locale $1" >&2
    grep -q "^$1 " /etc/locale.gen || as_root sed -i "s/^# *\($1 \)/\1/" /etc/locale.gen
    grep -q "^$1 " /etc/locale.gen || echo "$1 ${1#*.}" | as_root tee -a /etc/locale.gen >/dev/null
    as_root locale-gen >/dev/null
}

# Runs COMMAND in a desktop of its own, in the folder WORK, so that a check neither sees nor
# disturbs anything the user runs (their own screen reader, display, buses, speech): in a user
# namespace (root there, the user outside, no sudo needed) with a process namespace of its own,
# whose processes all end with COMMAND, and a network namespace of its own, which holds the X
# server's and the buses' sockets; with a home, runtime and temporary folder in WORK and nothing of
# the user's environment but the path, the language and the ZORBEL_ variables; under an X server
# and a session bus of its own. The X server has no lock file and no socket in /tmp, so its number
# is taken nowhere else. xvfb-run is not process 1 there, since the X server tells its parent that
# it is ready only when that is not process 1.
run_apart() {
    local work=$1 name
    shift
    if ! unshare --user --map-root-user true 2>/dev/null; then
        echo "${0##*/}: needs unprivileged user namespaces (on Debian: sysctl kernel.unprivileged_userns_clone=1)" >&2
        return 1
    fi
    mkdir -p "$work/home" "$work/tmp" && mkdir -m 700 "$work/runtime"
    local env=(PATH="$PATH" HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
        XDG_DATA_HOME="$work/home/.local/share" XDG_CACHE_HOME="$work/home/.cache" XDG_RUNTIME_DIR="$work/runtime"
        TMPDIR="$work/tmp")
    for name in $(compgen -e); do
        [[ $name =~ ^(LANG|LANGUAGE|LC_[A-Z]+|ZORBEL_[A-Z_]+)$ ]] && env+=("$name=${!name}")
    done
    (cd "$work" && env -i "${env[@]}" unshare --user --map-root-user --pid --fork --kill-child --mount-proc --net \
        bash -c '"$@" & wait "$!"' run_apart \
        xvfb-run -n 99 -s "-nolock -nolisten unix -screen 0 800x600x24" dbus-run-session -- "$@")
}

# Waits for COMMAND to succeed, up to two minutes: far longer than any start takes on a busy
# machine, only so that a check that fails still ends.
await() {
    for _ in $(seq 1200); do
        "$@" && return
        sleep 0.1
    done
    return 1
}

# The X window captioned CAPTION, if the display shows one.
window_of() {
    xdotool search --name "^$1\$" 2>/dev/null | head -n 1
}

window_shown() {
    [ -n "$(window_of "$1")" ]
}

# The build folder of a configure preset, read from its "binaryDir" in CMakePresets.json. Between
# the double quotes of a line, every other field is a key or a value; a preset's "name" comes before
# its "binaryDir", and only configure presets have one.
preset_folder() {
    local folder
    folder=$(awk -F '"' -v preset="$1" '{
        for (i = 2; i < NF; i += 2) {
            if ($i == "name") name = $(i + 2)
            else if ($i == "binaryDir" && name == preset) { print $(i + 2); exit }
        } }' "$root/CMakePresets.json")
    [ -n "$folder" ] || { echo "${0##*/}: CMakePresets.json names no build folder for \"$1\"" >&2; return 1; }
    echo "${folder/\$\{sourceDir\}/"$root"}"
}

# Configures PRESET where its build folder is new or the presets changed since, then builds the named
# targets (its build preset's when none), showing its progress (build_progress). Compiler messages
# go to standard error as they come.
build_preset() {
    local preset=$1 folder
    shift
    folder=$(preset_folder "$preset") || return
    if [ ! -f "$folder/CMakeCache.txt" ] || [ "$root/CMakePresets.json" -nt "$folder/CMakeCache.txt" ]; then
        echo "configuring the $preset build in ${folder#"$root"/}/" >&2
        (cd "$root" && cmake --preset "$preset" >/dev/null) || return
    fi
    local targets=() target
    for target; do targets+=(--target "$target"); done
    (cd "$root" && cmake --build --preset "$preset" -j "$(nproc)" "${targets[@]}") | build_progress >&2
    return "${PIPESTATUS[0]}"
}

# Reads Make's output and prints "building <file> [NN%]" for every file compiled or linked: nothing
# when nothing changed. Make's percentages go back now and then, since each target counts its own
# share, so the highest so far is shown.
build_progress() {
    awk '/^\[ *[0-9]+%\] (Building|Linking)/ {
        match($0, /[0-9]+%/); percent = substr($0, RSTART, RLENGTH - 1) + 0
        if (percent > highest) highest = percent
        file = $NF; sub(/CMakeFiles\/[^\/]*\.dir\//, "", file); sub(/\.o$/, "", file)
        printf "building %s [%d%%]\n", file, highest; fflush() }'
}
