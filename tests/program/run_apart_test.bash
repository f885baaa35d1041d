#!/usr/bin/env bash
# Usage: tests/program/run_apart_test.bash PROJECT-FOLDER
# What a check run by run_apart (scripts/project.bash) sees of the user's session and leaves behind:
# not the user's programs (a screen reader of the user's included), display, buses, speech or
# runtime folder, nor the sockets of the user's network namespace, where an X server's are; its own
# home, X server and session bus; the user's language; and nothing it starts
# outlives it, while the user's programs go on. Prints each fault and exits 1 when there is one.
set -uo pipefail
root=$1
# shellcheck source=scripts/project.bash
source "$root/scripts/project.bash"
faults=0
fault() {
    echo "$*" >&2
    faults=$((faults + 1))
}
scratch=$(mktemp -d)
# The user's own screen reader, as far as a look for running programs by name can tell.
ln -s "$(command -v sleep)" "$scratch/orca"
"$scratch/orca" 600 &
users_orca=$!
trap 'kill "$users_orca"; rm -rf "$scratch"' EXIT

mkdir "$scratch/work"
# shellcheck disable=SC2016 # expanded in the check's desktop
seen=$(DISPLAY=:7 DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent XDG_RUNTIME_DIR=/nonexistent \
    SPEECHD_ADDRESS=unix_socket:/nonexistent LANG=de_DE.UTF-8 \
    run_apart "$scratch/work" bash -c '
        setsid sleep 61731 </dev/null >/dev/null 2>&1 &
        echo "orca=$(pgrep -x orca)"
        echo "display=$DISPLAY home=$HOME runtime=$XDG_RUNTIME_DIR speech=${SPEECHD_ADDRESS-} lang=$LANG"
        echo "net=$(readlink /proc/self/ns/net)"
        echo "bus=$(gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
            --method org.freedesktop.DBus.GetId >/dev/null && echo own)"
        echo "x=$(xdotool getdisplaygeometry)"')
work=$scratch/work
[[ $seen == *"orca="$'\n'* ]] || fault "the check saw the user's Orca: $seen"
[[ $seen == *"display=:99 home=$work/home runtime=$work/runtime speech= lang=de_DE.UTF-8"* ]] ||
    fault "the check had the user's session or lacked the language: $seen"
[[ $seen == *"net=net:["* && $seen != *"net=$(readlink /proc/self/ns/net)"* ]] ||
    fault "the check shared the user's network namespace: $seen"
[[ $seen == *"bus=own"* && $seen == *"x=800 600"* ]] || fault "the check had no bus or X server of its own: $seen"
pgrep -f "sleep 61731" >/dev/null && fault "a program the check started outlived it"
kill -0 "$users_orca" 2>/dev/null || fault "the user's Orca ended"

((faults == 0))
