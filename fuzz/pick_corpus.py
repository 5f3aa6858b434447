#!/usr/bin/env python3
"""Picks a small corpus from a libFuzzer merge control file: inputs by the
most coverage edges each adds (the smaller file first among equals), until
every edge is covered or LIMIT inputs are chosen; copies them to OUT.

    fuzz_vx4hdr -merge=1 -merge_control_file=CTL EMPTY_DIR GROWN_DIR
    fuzz/pick_corpus.py CTL OUT [LIMIT]
"""
import os
import shutil
import sys


def main():
    control, out = sys.argv[1], sys.argv[2]
    limit = int(sys.argv[3]) if len(sys.argv) > 3 else 60
    lines = open(control).read().split("\n")
    count = int(lines[0])
    files = lines[2:2 + count]
    edges = {}
    for line in lines[2 + count:]:
        if line.startswith("COV "):
            words = line.split()
            edges[int(words[1])] = set(words[2:])
    every = set().union(*edges.values()) if edges else set()
    covered, chosen = set(), []
    while covered != every and len(chosen) < limit:
        best = max(edges, key=lambda i: (len(edges[i] - covered), -os.path.getsize(files[i])))
        chosen.append(best)
        covered |= edges[best]
    os.makedirs(out, exist_ok=True)
    for i in chosen:
        shutil.copy(files[i], os.path.join(out, os.path.basename(files[i])))
    print(f"{len(chosen)} inputs cover {len(covered)} of {len(every)} edges")


if __name__ == "__main__":
    main()
