#!/usr/bin/env bash
# The bash completion of tarnctl offers every command, option and device command name that
# `tarnctl --help` names, and files and ports where they are wanted.
#   tst_tarnctl_completion.sh TARNCTL COMPLETION_FILE
set -uo pipefail
tarnctl=$1
source "$2"

failures=0
checks=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# The completions bash would offer for the words given (the last one is the word completed).
offers() {
    COMP_WORDS=("$tarnctl" "$@")
    COMP_CWORD=$#
    COMPREPLY=()
    _tarnctl 2>/dev/null
    printf '%s\n' "${COMPREPLY[@]}"
}

# expect_offered WORD... -- EXPECTED...: every EXPECTED is among the offers for WORD...
expect_offered() {
    local words=()
    while [ "$1" != "--" ]; do
        words+=("$1")
        shift
    done
    shift
    local offered
    offered=$(offers "${words[@]}")
    local item
    for item in "$@"; do
        checks=$((checks + 1))
        grep -qxF -- "$item" <<<"$offered" ||
            fail "'tarnctl ${words[*]}<TAB>' does not offer '$item' (offers: $(echo $offered))"
    done
}

help=$("$tarnctl" --help)
section() { # the lines of one section of the help
    awk -v name="$1:" '$0 == name { on = 1; next } /^[A-Z][A-Za-z ]*:$/ { on = 0 } on' <<<"$help"
}

# Read here independently of the completion's own reading of the help.
# A command is a line "  name ..." in whatever section.
mapfile -t commands < <(sed -n 's/^  \([a-z][a-z-]*\).*/\1/p' <<<"$help" | sort -u)
mapfile -t options < <(section Options | grep -o -- '^  -[^ ]*\(, --[^ ]*\)\?' | tr -d ' ,' |
    sed 's/--/\n--/g; s/^-\([a-z]\)\(--\)/-\1\n\2/' | grep .)
mapfile -t names < <(section 'Command names' | awk '$1 ~ /^[0-9]+$/ { print $2 }')
[ ${#commands[@]} -ge 9 ] || fail "only ${#commands[@]} commands read from the help"
[ ${#options[@]} -ge 6 ] || fail "only ${#options[@]} options read from the help"
[ ${#names[@]} -ge 10 ] || fail "only ${#names[@]} command names read from the help"

expect_offered "" -- "${commands[@]}"
expect_offered - -- "${options[@]}"
expect_offered --timeout 500 "" -- "${commands[@]}"
expect_offered -v --port /tmp/x "" -- "${commands[@]}"
expect_offered command "" -- "${names[@]}"

# A command's options: those in the first line of its usage after that command (and its
# subcommand, "  journal sync [--journal URL]"), and every other option the help names (usages
# going on over several lines, descriptions) after some command.
subcommand_line='^  \([a-z][a-z-]*\) \([a-z][a-z-]*\)\( .*\|\)$'
while read -r line; do
    words=$(sed 's/^  //; s/   .*//' <<<"$line")
    read -r command second _ <<<"$words"
    path=("$command")
    [[ $second =~ ^[a-z] ]] && path+=("$second")
    mapfile -t own < <(grep -o -- '--[a-z][a-z-]*' <<<"$words")
    [ ${#own[@]} -eq 0 ] || expect_offered "${path[@]}" - -- "${own[@]}"
done < <(grep '^  [a-z]' <<<"$help" | grep -v "^  [a-z][a-z-]* *[0-9]")
mapfile -t subcommands < <(sed -n "s/$subcommand_line/\1 \2/p" <<<"$help" | sort -u)
for pair in "${subcommands[@]}"; do
    expect_offered ${pair% *} "" -- "${pair#* }"
done
all_offers=$(for command in "${commands[@]}"; do offers "$command" --; done
    for pair in "${subcommands[@]}"; do offers $pair --; done)
mapfile -t named < <(grep -o -- '--[a-z][a-z-]*' <<<"$help" | sort -u |
    grep -vxF -f <(printf '%s\n' "${options[@]}"))
for option in "${named[@]}"; do
    checks=$((checks + 1))
    grep -qxF -- "$option" <<<"$all_offers" || fail "no command offers '$option'"
done
expect_offered state - -- --json
expect_offered write a.tlsf --f -- --force
expect_offered --model 33 state --j -- --json

# Files where the command takes a file, nothing where it takes a number.
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
touch "$dir/rx-a.tlsf" "$dir/image.tbf"
expect_offered read -o "$dir/rx" -- "$dir/rx-a.tlsf"
expect_offered write "$dir/rx" -- "$dir/rx-a.tlsf"
expect_offered firmware "$dir/im" -- "$dir/image.tbf"
expect_offered --port "$dir/rx" -- "$dir/rx-a.tlsf"
checks=$((checks + 1))
[ -z "$(offers password "")" ] || fail "'tarnctl password <TAB>' offers something"
checks=$((checks + 1))
[ -z "$(offers command net-register "")" ] || fail "a second command name is offered"

echo "$((checks - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
