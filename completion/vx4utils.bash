# Bash completion for the VX486 Disassembler Utilities: vx4data, vx4comp,
# vx4xref, vx4hdr, vx4list and vx4calc. One script for all six, installed
# under each program's name so that bash-completion loads it on the first
# Tab after any of them.
#
# A word that begins with - completes to the program's options. An option
# whose value follows its letters in the same word (-B<hex>, -Oname) is
# offered without a space after it, and its value is completed where there
# is a choice to make: a digit (-T0 to -T9), a mode (-A1 to -A4, -C0 to
# -C3) or a file name (-A, -I, -O). Any other word in a file name's place
# completes to the files the program reads there. The programs find a file
# whatever its case, so the completion matches names and extensions
# case-blind too: `vx4hdr gr` offers GREET.EXE and greet.exe alike.

# Adds to COMPREPLY the entries of the directory named in $2 (a file name
# being typed, after the option letters $1) whose names begin with what is
# typed, case-blind. Directories are offered (with a / after them behind
# option letters) unless $3 is "here"; files only when $3 is "files" or
# "here", and then, with extensions after it, only those ending in one of
# them, case-blind. "here" offers only the current directory's files, for
# a name that the program looks for by its last part there. Hidden
# entries only when the name typed begins with a dot.
_vx4_names()
{
    local letters=$1 word=$2 what=$3
    shift 3
    local dir= base=$word
    [[ $what == here && $word == */* ]] && return 0
    if [[ $word == */* ]]; then
        dir=${word%/*}/
        base=${word##*/}
    fi
    local search=${dir:-./}
    if [[ $search == "~/"* ]]; then
        search=$HOME/${search#"~/"}
    fi
    local restore
    restore=$(shopt -p nocasematch nullglob dotglob)
    shopt -s nocasematch nullglob
    # The directories typed are found as the programs find them: each part
    # as typed, else the one entry that matches it case-blind.
    if [[ ! -d $search ]]; then
        local found= part entry match
        [[ $search == /* ]] && found=/
        local -a parts
        IFS=/ read -ra parts <<<"$search"
        shopt -s dotglob
        for part in "${parts[@]}"; do
            [[ -z $part ]] && continue
            if [[ -d ${found:-./}$part ]]; then
                found+=$part/
                continue
            fi
            match=()
            for entry in "${found:-./}"*; do
                [[ ${entry##*/} == "$part" && -d $entry ]] && match+=("${entry##*/}")
            done
            ((${#match[@]} == 1)) || { eval "$restore"; return 0; }
            found+=${match[0]}/
        done
        search=$found
    fi
    shopt -u dotglob
    [[ $base == .* ]] && shopt -s dotglob
    local path name ext wanted
    for path in "$search"*; do
        name=${path##*/}
        [[ $name == "$base"* ]] || continue
        if [[ -d $path ]]; then
            [[ $what == here ]] && continue
            # After option letters readline cannot tell a directory, so the
            # / is put in here; a plain name gets it from readline.
            if [[ -n $letters ]]; then
                COMPREPLY+=("$letters$dir$name/")
                _vx4_nospace=1
            else
                COMPREPLY+=("$dir$name")
            fi
            continue
        fi
        [[ $what == files || $what == here ]] || continue
        wanted=$(($# == 0))
        for ext; do
            [[ $name == *."$ext" ]] && wanted=1
        done
        ((wanted)) && COMPREPLY+=("$letters$dir$name")
    done
    eval "$restore"
    # Lets readline quote the names it puts in (spaces, quotes).
    compopt -o filenames 2>/dev/null
}

# Adds the option words of $2... that begin with $1, case-blind, as the
# programs read their options. A word ending in + takes a value in the
# same word: it is offered without the +, and no space follows it.
_vx4_options()
{
    local cur=$1 option word restore
    shift
    restore=$(shopt -p nocasematch)
    shopt -s nocasematch
    for option; do
        word=${option%+}
        [[ $word == "$cur"* ]] || continue
        # What is typed stays as typed, so that readline finds it at the
        # start of every word it is offered.
        COMPREPLY+=("$cur${word:${#cur}}")
        [[ $word != "$option" ]] && _vx4_nospace=1
    done
    eval "$restore"
}

_vx4_complete()
{
    local program=${1##*/} cur=${COMP_WORDS[COMP_CWORD]}
    COMPREPLY=()
    local _vx4_nospace=0
    # How many words name files, and which extensions those files have
    # (none: any file).
    local files=1
    local -a extensions=() options=()
    case $program in
        vx4data)
            options=(-A -A1 -A2 -A3 -A4 -B+ -BS+ -D -DS+ -E+ -F -HP+ -I -O -P -T+ -W+ -X+ -Y+)
            ;;
        vx4comp)
            files=2
            options=(-1+ -2+ -E -HP+ -O -P -T+)
            ;;
        vx4xref)
            extensions=(dis)
            options=(-A -B+ -C -C0 -C1 -C2 -C3 -E+ -L -N -O -PRN -T+)
            ;;
        vx4hdr)
            extensions=(exe)
            options=(-O -PRN -X)
            ;;
        vx4list)
            extensions=(exe com)
            options=(-B+ -E+ -HP+ -O)
            ;;
        vx4calc)
            # An interactive calculator: besides --help and --version its
            # one argument is ?, which is left to be typed (a shell reads a
            # bare ? as a pattern).
            ((COMP_CWORD == 1)) && _vx4_options "$cur" --help --version
            return 0
            ;;
        *) return 0 ;;
    esac

    if [[ $cur == -* ]]; then
        ((COMP_CWORD == 1)) && _vx4_options "$cur" --help --version
        local restore
        restore=$(shopt -p nocasematch)
        shopt -s nocasematch
        case $program:$cur in
            vx4data:-A[!0-9]* | vx4data:-A)
                # Appends to a file that is there, or makes it.
                _vx4_options "$cur" "${options[@]}"
                _vx4_names "${cur:0:2}" "${cur:2}" files
                ;;
            vx4data:-I*)
                # The command file is read from the current directory.
                _vx4_options "$cur" "${options[@]}"
                _vx4_names "${cur:0:2}" "${cur:2}" here arg
                ;;
            *:-O*)
                # An output file must not exist: only its directory is there
                # to complete.
                _vx4_options "$cur" "${options[@]}"
                _vx4_names "${cur:0:2}" "${cur:2}" dirs
                _vx4_nospace=1
                ;;
            vx4xref:-T | vx4data:-T | vx4comp:-T)
                COMPREPLY=("${cur:0:2}"{0..9})
                ;;
            *)
                _vx4_options "$cur" "${options[@]}"
                ;;
        esac
        eval "$restore"
    elif ((COMP_CWORD <= files)); then
        _vx4_names "" "$cur" files "${extensions[@]}"
    fi

    # A value goes on after its option letters, a file name after its
    # directory.
    if ((_vx4_nospace)) && ((${#COMPREPLY[@]})); then
        compopt -o nospace 2>/dev/null
    fi
    return 0
}

complete -F _vx4_complete vx4data vx4comp vx4xref vx4hdr vx4list vx4calc
