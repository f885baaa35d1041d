# shellcheck shell=bash disable=SC2154
# Sourced by scripts/windows-qt.bash and scripts/web-qt.bash: the steps of building a Qt of our own
# from Debian's source of the Qt the Linux build uses, into a cache folder that outlives the clone.
# The sourcing script names it ($qt_name), says where it goes ($qt_cache, $qt_prefix), what it is
# built with ($qt_platform, $qt_features), how long that takes ($qt_duration) and which libraries
# of Qt's source go into it ($qt_bundled), and is itself $qt_script.
qt_features_record="$qt_prefix/zorbel-qt-features"

# The system's own archive entries as source entries, one line each, for the release this machine
# runs: the address comes from the machine, never from the project.
source_entries() {
    local codename
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    local file lists=()
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] && lists+=("$file")
    done
    awk -v codename="$codename" '
        function flush(  u, s, n, m, uris, suites, options) {
            if (types ~ /(^| )deb( |$)/ && enabled != "no") {
                options = keyring ~ /^\// ? "[signed-by=" keyring "] " : ""
                n = split(uri, uris, " "); m = split(suite, suites, " ")
                for (u = 1; u <= n; u++) for (s = 1; s <= m; s++)
                    if (index(suites[s], codename) == 1)
                        print "deb-src " options uris[u] " " suites[s] " " components
            }
            types = uri = suite = components = keyring = enabled = ""
        }
        FNR == 1 { flush() }
        FILENAME ~ /\.list$/ { if ($1 == "deb" && index($0, " " codename)) { sub(/^deb/, "deb-src"); print }; next }
        /^[ \t]*$/ { flush(); next }
        /^#/ { next }
        { field = tolower($1); sub(/:$/, "", field); value = $0; sub(/^[^:]*:[ \t]*/, "", value) }
        field == "types" { types = value }
        field == "uris" { uri = value }
        field == "suites" { suite = value }
        field == "components" { components = value }
        field == "signed-by" { keyring = value }
        field == "enabled" { enabled = tolower(value) }
        END { flush() }
    ' "${lists[@]}" /dev/null
}

# Unpacks Debian's qtbase source, with Debian's patches applied, into $qt_cache/source. apt-get gets
# a sources list, package lists and a download folder of its own: the system's stay untouched, and
# no root rights are needed.
fetch_qt_source() {
    [ -d "$qt_cache/source" ] && return
    local apt="$qt_cache/apt" download="$qt_cache/download"
    mkdir -p "$apt/lists/partial" "$apt/archives/partial" "$apt/sources.list.d" "$download"
    source_entries >"$apt/sources.list"
    [ -s "$apt/sources.list" ] || {
        echo "no Debian archive entry found in /etc/apt to fetch the Qt source from" >&2
        return 1
    }
    local options=(-q -o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt/sources.list.d"
        -o "Dir::State=$apt" -o "Dir::Cache=$apt" -o "APT::Sandbox::User=$(id -un)")
    echo "fetching the Qt source (Debian source package qt6-base, about 46 MB)" >&2
    # dpkg-source warns about Debian's own patches as it unpacks: that goes to a log as well.
    local log="$qt_cache/fetch.log"
    (apt-get "${options[@]}" update && cd "$download" && apt-get "${options[@]}" source qt6-base) >"$log" 2>&1 || {
        echo "fetching the Qt source failed; see $log" >&2
        return 1
    }
    mv "$download"/qt6-base-*/ "$qt_cache/source"
    rm -rf "$download"
}

# Whether $qt_name is installed, built with today's features.
qt_up_to_date() {
    [ -f "$qt_prefix/lib/cmake/Qt6/Qt6Config.cmake" ] &&
        [ "$(cat "$qt_features_record" 2>/dev/null)" = "$(printf '%s\n' "${qt_features[@]}")" ]
}

# Qt's licence texts and those of the libraries it carries, into $qt_prefix/licenses, one folder a
# library; they keep their times, so the packages are not made again for a copy.
gather_qt_licences() {
    local licences="$qt_prefix/licenses" library folder file
    mkdir -p "$licences"
    cp -p "$qt_cache/source/LICENSES/LGPL-3.0-only.txt" "$qt_cache/source/LICENSES/GPL-3.0-only.txt" "$licences"
    for library in "${qt_bundled[@]}"; do
        folder="$qt_cache/source/src/3rdparty/$library"
        [ -f "$folder/qt_attribution.json" ] || {
            echo "Qt's source carries no $library any more; see qt_bundled in $qt_script" >&2
            return 1
        }
        sed -n 's/.*"LicenseFile": "\(.*\)".*/\1/p' "$folder/qt_attribution.json" | while read -r file; do
            mkdir -p "$licences/$library"
            cp -p "$folder/$file" "$licences/$library/"
        done
    done
}

# Builds $qt_name unless it is there with today's features, and gathers the licence texts beside
# it, which go with Qt's libraries to the player.
build_qt() {
    mkdir -p "$qt_cache"
    # One build of Qt at a time in the cache folder: a second one waits for the first to end.
    local lock
    exec {lock}>"$qt_cache/lock"
    if ! flock -n "$lock"; then
        echo "waiting for the build of $qt_name that is running already" >&2
        flock "$lock"
    fi
    qt_up_to_date || configure_and_build_qt
    gather_qt_licences
    exec {lock}>&-
}

# Configures and builds Qt, with Debian's Qt as the host Qt that provides moc, rcc and uic.
# Configure runs again on an existing build folder, so a changed feature reaches it.
configure_and_build_qt() {
    fetch_qt_source
    local build="$qt_cache/build"
    echo "configuring $qt_name in $build" >&2
    cmake -G Ninja -S "$qt_cache/source" -B "$build" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$qt_prefix" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        "${qt_platform[@]}" "${qt_features[@]}" >"$qt_cache/configure.log" 2>&1 ||
    {
        echo "Qt's configure failed; see $qt_cache/configure.log" >&2
        return 1
    }
    # Qt's own sources make the compiler warn a thousand times: its output goes to a log, and only the
    # progress to the terminal.
    local log="$qt_cache/build.log"
    echo "building $qt_name (once; $qt_duration), the compiler's output in $log" >&2
    nice -n 19 cmake --build "$build" -j "$(nproc)" 2>&1 | tee "$log" |
        awk '/^\[[0-9]+\/[0-9]+\]/ { step = substr($1, 2); sub(/\]$/, "", step); split(step, n, "/")
            percent = int(100 * n[1] / n[2]); if (percent != last) { printf "building Qt [%d%%]\n", percent; fflush() }
            last = percent }' >&2
    ((PIPESTATUS[0] == 0)) || {
        tail -n 20 "$log" >&2
        echo "building $qt_name failed; see $log" >&2
        return 1
    }
    cmake --install "$build" >/dev/null
    printf '%s\n' "${qt_features[@]}" >"$qt_features_record"
}
