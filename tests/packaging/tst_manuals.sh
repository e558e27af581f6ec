#!/usr/bin/env bash
# Each manual page names every option its program's --help names, tarnctl's every command and
# subcommand, and each page formats without warnings.
#   tst_manuals.sh MANDIR TARNCTL TARN_DEVSIM TARN_CONFIGURATOR
set -uo pipefail
mandir=$1
shift

failures=0
checks=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Long options a help text names: in its option lists, in command usages (also those going on
# over several lines) and in descriptions.
long_options() {
    grep -o -- '--[a-z][a-z-]*' | sort -u
}

for program in "$@"; do
    name=$(basename "$program")
    page="$mandir/$name.1"
    help=$("$program" --help 2>&1)
    # In the page a dash is written \- .
    text=$(sed 's/\\-/-/g' "$page")
    while read -r option; do
        checks=$((checks + 1))
        grep -qF -- "$option" <<<"$text" || fail "$name.1 does not describe $option"
    done < <(long_options <<<"$help")
    if [ "$name" = tarnctl ]; then
        while read -r command; do
            checks=$((checks + 1))
            grep -qE "^\.(B|BR|BI) \"?$command( |\"|$)" <<<"$text" ||
                fail "tarnctl.1 does not describe the command $command"
        done < <(sed -n 's/^  \([a-z][a-z-]*\).*/\1/p' <<<"$help" | sort -u)
        # Subcommands: "  journal sync [--journal URL]".
        while read -r subcommand; do
            checks=$((checks + 1))
            grep -qE "^\.(B|BR|BI) \"?$subcommand( |\"|$)" <<<"$text" ||
                fail "tarnctl.1 does not describe the command $subcommand"
        done < <(sed -n 's/^  \([a-z][a-z-]* [a-z][a-z-]*\)\( .*\|\)$/\1/p' <<<"$help" | sort -u)
    fi
    if command -v groff >/dev/null; then
        checks=$((checks + 1))
        warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
        [ -z "$warnings" ] || fail "$name.1: $warnings"
    fi
done

echo "$((checks - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
