#!/usr/bin/env bash
# Usage: tests/program/scripts_test.bash PROJECT-FOLDER
# The scripts' shared handling of their command line: every executable file in scripts/ answers
# --help with its usage and turns down an option it does not know, and what the shared steps do with
# a script's arguments, with Make's progress and with the Debian packages a script needs. Prints
# each fault and exits 1 when there is one.
set -uo pipefail
root=$1
faults=0
fault() {
    echo "$*" >&2
    faults=$((faults + 1))
}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Runs a command and keeps its status and both outputs in $status, $out and $err.
run() {
    "$@" >"$scratch/out" 2>"$scratch/err"
    status=$?
    out=$(cat "$scratch/out") err=$(cat "$scratch/err")
}

# Only what the handling of the command line uses is on this PATH, so a script that went on past an
# unknown option would stop at its first real step instead of building or installing anything.
tools="$scratch/tools"
mkdir "$tools"
for tool in bash dirname sed head grep tr cat; do ln -s "$(command -v "$tool")" "$tools/$tool"; done

for script in "$root"/scripts/*; do
    [ -x "$script" ] || continue
    name=scripts/${script##*/}
    run "$script" --help
    [[ $status -eq 0 && $err == "" && ${out%%$'\n'*} =~ ^"Usage: $name"( |$) ]] ||
        fault "$name --help: status $status, not its usage: $out$err"
    run env PATH="$tools" "$script" --no-such-option
    [[ $status -eq 2 && $out == "" && $err == *"unknown option \"--no-such-option\""*"Usage: $name"* ]] ||
        fault "$name --no-such-option: status $status, output \"$out\", errors \"$err\""
done

# A script with one optional operand and one option of its own, and one that hands its options on.
fake() {
    cat >"$scratch/$1" <<SCRIPT
#!/usr/bin/env bash
# Usage: $1 $2
# Counts.
#   -h, --help   show this help and do nothing else
#   --fast       count fast
root="$root"
source "\$root/scripts/project.bash"
answer_help "\$@"
echo ran
SCRIPT
    chmod +x "$scratch/$1"
}
fake counter "[COUNT]"
fake starter "[GAME OPTION...]"
# script | arguments | status | what it writes first
while IFS='|' read -r script arguments expected first; do
    read -r -a arguments <<<"$arguments"
    run "$scratch/$script" "${arguments[@]}"
    [[ $status -eq $expected && "${out%%$'\n'*}${err%%$'\n'*}" == "$first" ]] ||
        fault "$script ${arguments[*]}: status $status, output \"$out\", errors \"$err\""
done <<'CASES'
counter||0|ran
counter|7|0|ran
counter|--fast 7|0|ran
counter|--help|0|Usage: counter [COUNT]
counter|--fast -h|0|Usage: counter [COUNT]
counter|--slow|2|counter: unknown option "--slow"
counter|-f|2|counter: unknown option "-f"
counter|7 8|2|counter: too many arguments
starter|--symbols -v --no-symbols --symbols|0|ran
starter|--help|0|Usage: starter [GAME OPTION...]
starter|--colour|2|starter: unknown option "--colour"
starter|--symbols extra|2|starter: too many arguments
CASES

# Make counts each target's share on its own, so its percentages go back; the progress does not.
root=$root
# shellcheck source=scripts/project.bash
source "$root/scripts/project.bash"
progress=$(printf '%s\n' "[ 86%] Building CXX object game/rules/CMakeFiles/zorbel_core.dir/turn.cpp.o" \
    "[ 84%] Linking CXX static library libzorbel_core.a" "-- Installing" "[ 90%] Building CXX object main.cpp.o" |
    build_progress)
[ "$progress" = $'building game/rules/turn.cpp [86%]\nbuilding libzorbel_core.a [86%]\nbuilding main.cpp [90%]' ] ||
    fault "the build's progress went back: $progress"

# What install_packages has apt install for scripts/play's list and for scripts/test's, against a
# package database of the test's own that holds every package the lists and debian/control name but
# those a case leaves out. The apt-get here installs nothing and notes the packages it is asked for.
database="$scratch/dpkg" apt="$scratch/apt"
mkdir -p "$database" "$apt"
checkbuilddeps=$(command -v dpkg-checkbuilddeps) query=$(command -v dpkg-query)
printf '#!/bin/sh\nexec %s --admindir=%s "$@"\n' "$checkbuilddeps" "$database" >"$apt/dpkg-checkbuilddeps"
printf '#!/bin/sh\nexec %s --admindir=%s "$@"\n' "$query" "$database" >"$apt/dpkg-query"
# bash, since a POSIX shell drops the exported function apt-get uses from what it hands on.
printf '#!/usr/bin/env bash\nexec "$@"\n' >"$apt/sudo"
cat >"$apt/apt-get" <<'APT'
#!/usr/bin/env bash
while (($#)); do
    case $1 in
    -o) shift ;;
    -* | update | install) ;;
    *) echo "$1" ;;
    esac
    shift
done >>"$ASKED"
APT
chmod +x "$apt"/*
# The names of the build dependencies of CONTROL (with OPTIONS for dpkg-checkbuilddeps) that the
# database lacks, each with the version it asks for, or 1. Debian 13's dpkg writes "unmet" in lower
# case, Debian 12's "Unmet".
unmet() {
    "$apt/dpkg-checkbuilddeps" "${@:2}" "$1" 2>&1 | sed -n 's/.*unmet build dependencies: //Ip' |
        grep -oE '[a-z0-9][a-z0-9+.-]+(:[a-z]+)?( \([<>=]+ [^)]*\))?' | sed -E 's/:[a-z]+//; s/ \([<>=]+ (.*)\)$/ \1/'
}
# Every package the lists and debian/control name, with the version it asks for where it does.
: >"$database/status"
all_packages=$({ printf '%s\n' "${game_packages[@]}" "${test_packages[@]}" | grep -v '^--'
    unmet "$root/debian/control"; } | sort -u -k1,1)
# Fills the database with those packages, but the ones named.
database_without() {
    local name version architecture
    architecture=$(dpkg --print-architecture)
    while read -r name version; do
        [[ " $* " == *" $name "* ]] ||
            printf 'Package: %s\nStatus: install ok installed\nVersion: %s\nArchitecture: %s\n\n' "$name" \
                "${version:-1}" "$architecture"
    done <<<"$all_packages" >"$database/status"
}
# packages left out | list | what apt is asked to install (where nothing, not a word is said)
while IFS='|' read -r left_out list expected; do
    read -r -a left_out <<<"$left_out"
    database_without "${left_out[@]}"
    : >"$scratch/asked"
    packages="${list}[@]"
    run env PATH="$apt:$PATH" ASKED="$scratch/asked" bash -c 'root=$1 && source "$root/scripts/project.bash" &&
        install_packages "${@:2}"' install "$root" "${!packages}"
    asked=$(sort "$scratch/asked" | paste -s -d ' ')
    [[ $status -eq 0 && "$asked" == "$expected" && ($expected != "" || "$out$err" == "") ]] ||
        fault "install_packages of $list without \"${left_out[*]}\": apt asked for \"$asked\", status $status, \"$out$err\""
done <<'CASES'
|test_packages|
libgtest-dev fonts-liberation|game_packages|
libgtest-dev fonts-liberation|test_packages|fonts-liberation libgtest-dev
qt6-base-dev libgtest-dev|game_packages|qt6-base-dev
build-essential fonts-liberation2|game_packages|build-essential fonts-liberation2
debhelper-compat cmake|game_packages|cmake
debhelper-compat cmake|test_packages|cmake debhelper-compat
xvfb|test_packages|xvfb
CASES

((faults == 0))
