# shellcheck shell=bash disable=SC2154
# Sourced by scripts/build-windows for its release check, after the build, inside a virtual display:
# the Windows build's tests under Wine, the installer and the unpacked zip, each as a player meets it.
# Expects $root, $build, $package and $version; needs Qt's DLLs in $qt_prefix.

fail() {
    echo "build-windows --check: $*" >&2
    exit 1
}

# A Windows path for a Linux one; Wine shows the Linux file system as drive Z:.
windows_path() {
    local path=${1//\//\\}
    echo "Z:$path"
}

# A Wine installation of its own in the build folder, so that the home folder stays untouched; no
# .NET or browser engine is needed. Its server stays up until the check ends: one that shuts down
# a few seconds after the last program ended can race the next test program's start on a busy
# machine, which then ends at once without a word.
start_wine() {
    export WINEPREFIX="$build/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    trap 'wineserver -k 2>/dev/null || true' EXIT
    # The server starts only in an existing prefix folder; a fresh build has none yet.
    mkdir -p "$WINEPREFIX"
    wineserver -p >/dev/null 2>&1 </dev/null
    wineboot --init >/dev/null 2>&1
    wine_user=$(id -un)
    wine_home="$WINEPREFIX/drive_c/users/$wine_user"
}

# The folders of Qt's and the compiler's DLLs, as a Windows search path.
dll_folders() {
    local folder folders=()
    for folder in "$qt_prefix/bin" "$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")" \
        "$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libwinpthread-1.dll)")"; do
        folders+=("$(windows_path "$(realpath "$folder")")")
    done
    (IFS=';' && echo "${folders[*]}")
}

# The test suite of the Windows build under Wine, with Qt's and the compiler's DLLs on the search path;
# prints "N passed, N failed". The window tests run off screen, with the fonts of fonts-liberation2.
# Wine hands a program none of Linux's QT_ variables; it passes on a WINE-prefixed one as QT_. On a
# busy machine, Wine rarely keeps a test program from ending after it printed its result: a test
# that reaches its time limit runs once more, and the check says how many did.
run_wine_tests() {
    local log="$build/wine-tests.log"
    echo "running the tests under Wine" >&2
    (cd "$root" && WINEPATH=$(dll_folders) WINEQT_QPA_PLATFORM=offscreen \
        WINEQT_QPA_FONTDIR="$(windows_path /usr/share/fonts/truetype/liberation2)" \
        ctest --preset windows-game -j "$(nproc)" --repeat after-timeout:2) >"$log" 2>&1 || true
    local counts timed_out
    counts=$(sed -nE 's/.* ([0-9]+) tests? failed out of ([0-9]+)$/\1 \2/p' "$log")
    [ -n "$counts" ] || fail "the tests under Wine did not run; see $log"
    read -r wine_failed wine_total <<<"$counts"
    echo "tests under Wine: $((wine_total - wine_failed)) passed, $wine_failed failed" >&2
    timed_out=$(grep -c '\*\*\*Timeout' "$log" || true)
    ((timed_out == 0)) || echo "  $timed_out runs reached the time limit, each followed by one more; see $log" >&2
    ((wine_failed == 0)) || fail "see $log"
}

ended() {
    ! kill -0 "$1" 2>/dev/null
}

# Ends the game of the Wine process PID with Enter, which the focused "Beenden" button takes. Each
# xdotool is bounded: --sync waits for the focus without end.
end_on_enter() {
    timeout 10 xdotool windowfocus --sync "$(window_of "Zorbel $version")" key Return
    await ended "$1" || fail "Enter did not end the game"
}

# Installs the game as a player does, without questions, starts it from the start menu, which keeps
# its scores in the player's application data folder, and uninstalls it, which leaves those.
check_installer() {
    local programs="$wine_home/AppData/Local/Programs/Zorbel"
    local menu="$wine_home/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Zorbel"
    local scores="$wine_home/AppData/Roaming/Zorbel/scores.dat" link
    echo "installing, starting and uninstalling the game under Wine" >&2
    wine "$package.exe" /S
    [ -f "$programs/zorbel.exe" ] || fail "the installer put no zorbel.exe into the player's program folder"
    for link in Zorbel "Zorbel mit Symbolen"; do
        [ -f "$menu/$link.lnk" ] || fail "no start-menu entry \"$link\""
    done
    rm -f "$scores"
    wine start "C:\\users\\$wine_user\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\Zorbel\\Zorbel.lnk"
    await window_shown "Zorbel $version" || fail "the start-menu entry showed no window"
    await test -f "$scores" || fail "the game started from the start menu wrote no scores.dat in the application data"
    local game
    game=$(pgrep -n -f 'zorbel\.exe') || fail "no zorbel.exe runs"
    end_on_enter "$game"
    wine "$programs/Uninstall.exe" /S
    await test ! -e "$programs/zorbel.exe" || fail "the uninstaller left zorbel.exe"
    await test ! -e "$menu/Zorbel.lnk" || fail "the uninstaller left the start-menu entry"
    [ -f "$scores" ] || fail "the uninstaller removed the player's scores"
}

# The centre of the tile in COLUMN and ROW (from 0) in the window: the board lies at 8, 8 with a
# frame of one pixel, and its tiles are 25 pixels wide.
tile_centre() {
    echo "$((8 + 1 + 25 * $1 + 12)) $((8 + 1 + 25 * $2 + 12))"
}

# A tile of the screenshot FILE whose right neighbour has its colour, as "COLUMN ROW": a click there
# removes a group.
tile_with_partner() {
    convert "$1" -crop 500x300+9+9 +repage -sample '20x12!' txt:- |
        awk -F'[,: ]+' '/^[0-9]/ { colour[$1, $2] = $NF }
            END { for (r = 11; r >= 0; r--) for (c = 0; c < 19; c++)
                      if (colour[c, r] == colour[c + 1, r]) { print c, r; exit } }'
}

# Whether WINDOW's picture, taken into FILE, shows the board: a window just mapped is one colour.
painted() {
    import -window "$1" "$2"
    (($(identify -format %k "$2") > 16))
}

# Whether WINDOW's picture, taken into FILE, differs from the picture BEFORE.
differs() {
    import -window "$1" "$3"
    ! compare -metric AE "$2" "$3" null: 2>/dev/null
}

# Unpacks the zip and plays it as a player would: started in a folder of their own, it shows its
# main window (the screenshot in docs/) and writes "scores.dat" there; a click on a tile with a
# partner changes the board; Enter ends it.
play_unpacked() {
    local scratch="$build/unpacked"
    rm -rf "$scratch"
    mkdir -p "$scratch/player"
    unzip -q "$package.zip" -d "$scratch"
    echo "playing the unpacked game under Wine" >&2
    (cd "$scratch/player" && exec wine "$scratch/zorbel-$version-win64/zorbel.exe") &
    local game=$!
    await window_shown "Zorbel $version" || fail "the unpacked game showed no window"
    await test -f "$scratch/player/scores.dat" || fail "the unpacked game wrote no scores.dat where it was started"
    local window before="$scratch/before.png" after="$scratch/after.png"
    window=$(window_of "Zorbel $version")
    await painted "$window" "$before" || fail "the unpacked game's window stayed empty"
    cp "$before" "$root/docs/windows-main-window.png"
    local column row x y
    read -r column row < <(tile_with_partner "$before") ||
        fail "no two neighbouring tiles of one colour found on the board"
    read -r x y < <(tile_centre "$column" "$row")
    timeout 10 xdotool mousemove --window "$window" "$x" "$y" click 1 || fail "the click on a tile could not be sent"
    await differs "$window" "$before" "$after" || fail "a click on a tile with a partner changed nothing"
    end_on_enter "$game"
}

# The main window as Qt's UI Automation providers hand it to a screen reader, read on Windows' own
# window system in the virtual display (tests/windows_uia). Wine 8.0's UI Automation never returns
# from its first step below the window into Qt's tree, from another program or the game's own, so
# the program shows the window itself and asks Qt's providers as UI Automation does. Prints what it
# found.
read_by_ui_automation() {
    local log="$build/uia-tests.log"
    echo "reading the main window through UI Automation" >&2
    WINEPATH=$(dll_folders) timeout 300 wine "$build/uia_tests.exe" >"$log" 2>&1 || {
        grep -v '^\[ *\(RUN\|OK\) *\]' "$log" >&2
        fail "UI Automation did not show the main window as a screen reader needs it; see $log"
    }
    sed -n 's/^found: /  /p' "$log" >&2
}

check_windows_build() {
    start_wine
    run_wine_tests
    read_by_ui_automation
    check_installer
    play_unpacked
}
