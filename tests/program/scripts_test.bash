#!/usr/bin/env bash
# Usage: tests/program/scripts_test.bash PROJECT-FOLDER
# The scripts' shared handling of their command line: every executable file in scripts/ answers
# --help with its usage and turns down an option it does not know, and what the shared steps do with
# a script's arguments and with Make's progress. Prints each fault and exits 1 when there is one.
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

((faults == 0))
