#!/usr/bin/env bash
# The bash completion of the six programs: each row types a command line up
# to the cursor, calls the completion function bash would call, and compares
# the words it offers (sorted) with the row's. The rows run in a scratch
# directory that holds names of mixed case. Then the script is installed by
# `cmake --install` and loaded the way bash-completion loads it on a Tab.
#
# usage: completion_test.sh <completion script> <cmake> <build tree>
set -uo pipefail
script=$(realpath "$1") cmake=$2 build=$(realpath "$3")

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
mkdir Sub .hidden
touch GREET.EXE greet.exe Prog.Exe other.com Other.COM LIST.DIS x.dis a.txt cmd.ARG \
      'with space.exe' noext .dot.exe Sub/In.exe Sub/in.dis

failed=0
# shellcheck source=/dev/null
source "$script"
# readline's options for the words offered, as the completion sets them.
compopt()
{
    [[ $* == *"-o nospace"* ]] && nospace=1
    return 0
}

# offers "<expected words, sorted, joined by |>" word...
# The last word is the one being completed.
offers()
{
    local expected=$1
    shift
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="$*"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    nospace=0
    local function
    function=$(complete -p "$1" 2>/dev/null | sed -n 's/.*-F \([^ ]*\) .*/\1/p')
    if [[ -z $function ]]; then
        echo "FAIL: no completion for $1"
        failed=1
        return
    fi
    "$function" "$1" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    local got
    got=$(printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd '|')
    if [[ $got != "$expected" ]]; then
        printf 'FAIL: %s\n  expected: %s\n  offered:  %s\n' "$*" "$expected" "$got"
        failed=1
    fi
}

# Options, each program's own, case-blind; a value option's letters alone.
offers '--help|--version|-A|-A1|-A2|-A3|-A4|-B|-BS|-D|-DS|-E|-F|-HP|-I|-O|-P|-T|-W|-X|-Y' vx4data -
offers '-1|-2|-E|-HP|-O|-P|-T' vx4comp a.txt b.txt -
offers '-A|-B|-C|-C0|-C1|-C2|-C3|-E|-L|-N|-O|-PRN|-T' vx4xref x -
offers '--help|--version|-O|-PRN|-X' vx4hdr -
offers '-B|-E|-HP|-O' vx4list prog -
offers '--help|--version' vx4calc -
offers '' vx4calc 5
offers '-b|-bS' vx4data x -b
offers '-c|-c0|-c1|-c2|-c3' vx4xref x -c
offers '-pRN' vx4hdr x -p
offers '-hP' vx4list x -h
# Values within the option's word: a digit, a mode, a file or a directory.
offers '-T0|-T1|-T2|-T3|-T4|-T5|-T6|-T7|-T8|-T9' vx4comp a b -T
offers '-A1' vx4data x -A1
# The command file of -I is read from the current directory: no folders.
offers '-I|-Icmd.ARG' vx4data x -I
offers '' vx4data x -ISub/
offers '-Icmd.ARG' vx4data x -ICMD.arg
offers '-Aa.txt' vx4data x -Aa
offers '-O|-OSub/' vx4data x -O
offers '-oSub/' vx4hdr x -os
offers '' vx4xref x -OSub/
offers '' vx4list x -B1
# A word that takes its value in the same word is offered without a space
# after it, any other with one.
spacing()
{
    local expected=$1
    shift
    offers "$1" "${@:2}"
    local got=spaced
    ((nospace)) && got=unspaced
    if [[ $got != "$expected" ]]; then
        printf 'FAIL: %s\n  expected the word %s, got it %s\n' "${*:2}" "$expected" "$got"
        failed=1
    fi
}
spacing unspaced '-bs' vx4data x -bs
spacing unspaced '-oSub/' vx4data x -oS
spacing spaced '-T0|-T1|-T2|-T3|-T4|-T5|-T6|-T7|-T8|-T9' vx4xref x -T
spacing spaced '-f' vx4data x -f
spacing spaced '-X' vx4hdr x -X
spacing spaced 'Prog.Exe' vx4hdr P

# File names: the extensions each program reads, whatever their case, and
# directories to go on into; hidden names when a dot is typed.
offers 'GREET.EXE|Prog.Exe|Sub|greet.exe|with space.exe' vx4hdr ''
offers 'GREET.EXE|greet.exe' vx4hdr g
offers 'Prog.Exe' vx4hdr PR
offers 'Sub/In.exe' vx4hdr Sub/
offers 'sub/In.exe' vx4hdr sub/
offers '.dot.exe|.hidden' vx4hdr .
offers 'LIST.DIS|Sub|x.dis' vx4xref ''
offers 'GREET.EXE|Other.COM|Prog.Exe|Sub|greet.exe|other.com|with space.exe' vx4list ''
offers 'Other.COM|other.com' vx4list o
offers 'GREET.EXE|LIST.DIS|Other.COM|Prog.Exe|Sub|a.txt|cmd.ARG|greet.exe|noext|other.com|with space.exe|x.dis' vx4data ''
offers 'a.txt' vx4comp A
offers 'a.txt' vx4comp x A
# Past the file names only options complete.
offers '' vx4comp a b ''
offers '' vx4hdr x ''
offers '' vx4data x ''

# Installed by cmake --install under each program's name, and loaded from
# there by bash-completion on the program's first Tab.
prefix=$scratch/prefix
"$cmake" --install "$build" --prefix "$prefix" >/dev/null || { echo "FAIL: cmake --install"; exit 1; }
mapfile -t programs < "$build/vx_tools.txt"
for program in "${programs[@]}"; do
    installed=$prefix/share/bash-completion/completions/$program
    cmp -s "$script" "$installed" || { echo "FAIL: $installed is not the completion script"; failed=1; }
done
loader=/usr/share/bash-completion/bash_completion
if [[ -r $loader ]]; then
    result=$(XDG_DATA_DIRS=$prefix/share bash --norc -c '
        source '"$loader"' >/dev/null 2>&1
        complete -r vx4hdr 2>/dev/null
        __load_completion vx4hdr && complete -p vx4hdr')
    [[ $result == "complete -F _vx4_complete vx4hdr" ]] ||
        { echo "FAIL: bash-completion did not load vx4hdr's completion from $prefix: $result"; failed=1; }
else
    echo "bash-completion is not installed: the loading from the installed tree is not checked"
fi

exit $failed
