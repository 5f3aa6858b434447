#!/usr/bin/env bash
# Rebuild the sample DOS programs from their assembler sources.
# Works from any directory; the binaries are written next to the sources.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

if ! command -v nasm >/dev/null 2>&1; then
    echo "build.sh: nasm not found; install it (e.g. apt-get install nasm)" >&2
    exit 1
fi

# Both outputs are flat binaries: the EXE carries its own hand-written MZ
# header, the COM file is a bare image loaded at 100h.  Warnings are errors
# so a silently truncated value cannot slip into a sample.
build() {
    local src=$1 out=$2
    nasm -f bin -w+error -o "$here/$out" "$here/$src"
    echo "built $out ($(wc -c <"$here/$out") bytes)"
}

build greet.asm     greet.exe
build greet_com.asm greet.com
