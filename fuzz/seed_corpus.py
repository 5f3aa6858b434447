#!/usr/bin/env python3
"""Writes first seeds for the fuzzers into OUT/<program>/, from the sample
programs and listings in samples/ and small MZ files built here, in the
input layout of fuzz/fuzz_harness.h.  The kept corpora in tests/fuzz/ are
what libFuzzer grew from these and then merged (-merge=1).

    fuzz/seed_corpus.py OUT
"""
import collections
import hashlib
import os
import struct
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SEP = b"\n%%\n"


def sample(name):
    with open(os.path.join(ROOT, "samples", name), "rb") as f:
        return f.read()


def mz(paras=2, relocs=(), image=b"\x90" * 32, table=0x1C, count=None, extra=b""):
    """An MZ file: header words, relocation items (segment, offset), image."""
    count = len(relocs) if count is None else count
    size = paras * 16 + len(image)
    words = [0x5A4D, size % 512, (size + 511) // 512, count, paras, 0, 0xFFFF, 0, 0x100, 0, 0, 0, table, 0]
    head = struct.pack("<14H", *words) + extra
    head += b"".join(struct.pack("<HH", off, seg) for seg, off in relocs)
    head = head.ljust(paras * 16, b"\0")[: paras * 16]
    return head + image


def seeds():
    exe, com, dis = sample("greet.exe"), sample("greet.com"), sample("greet.dis")
    small = [mz(), mz(relocs=[(0, 1), (1, 2)]), mz(paras=1, image=b""), mz(count=0x7FFF),
             mz(table=0xFFF0, relocs=[(0, 0)]), b"MZ", b"MZ\x10\x00\x01\x00", b"\xcd\x20", b""]
    hdr_exe_size = struct.unpack_from("<H", exe, 8)[0] * 16
    # Each program's seeds, under its name.
    out = collections.defaultdict(list)

    for i, (words, data) in enumerate([([], exe), (["-X"], exe), (["-O"], exe), (["-Oout"], com),
                                       (["-P"], exe), (["-X", "-Osub/rep"], exe)] +
                                      [([], m) for m in small]):
        out["vx4hdr"].append(bytes([0x00 + (i % 8)]) + "\n".join(words).encode() + SEP + data)

    # Programs with a jump table, a far call through a relocation, texts
    # and code after data, for the walk.
    walked = (b"\xeb\x08" + b"Texts$\x00\x00" + b"\xbb\x02\x00\x2e\xff\x97\x0a\x01" +
              b"\x12\x01\x14\x01" + b"\xc3\x90" + b"\xb8\x00\x4c\xcd\x21" + b"\x8b\xc3\x03\xd8\xc3")
    far = mz(relocs=[(0, 3)], image=b"\x9a\x00\x00\x01\x00\xb4\x4c\xcd\x21" + b"\x90" * 7 + b"\xcb")
    for control, words, data in [(0x00, [], exe), (0x01, [], com), (0x01, ["-B104", "-E120"], com),
                                 (0x00, ["-HP100", "-Oout"], exe), (0x70, [], exe), (0x02, ["-E0"], com),
                                 (0x01, ["-L"], com), (0x01, ["-C110", "-C120"], walked),
                                 (0x00, ["-C5"], far), (0x01, ["-HP7C00"], walked)]:
        out["vx4list"].append(bytes([control]) + "\n".join(words).encode() + SEP + data)

    for control, words, arg, data in [(0x00, [], b"", exe), (0x01, ["-A1"], b"-D\n", com),
                                      (0x00, ["-A2", "-F"], b"; comment\nT4\n", exe),
                                      (0x00, ["-A3", "-B10", "-E40"], b"W12\nX14\nY16\n", exe),
                                      (0x00, ["-A4", "-DS1", "-BS1"], b"-HP100\n", exe),
                                      (0x06, ["-Oout", "-W0", "-X2", "-Y4"], b"", exe),
                                      (0x05, ["-Iother"], b"-E30\r\n-A\n", exe),
                                      (0x01, ["-P", "-T2"], b"", com)] + [(0x00, [], b"", m) for m in small]:
        out["vx4data"].append(bytes([control]) + "\n".join(words).encode() + SEP + arg + SEP + data)

    changed = bytearray(exe)
    changed[hdr_exe_size + 5:hdr_exe_size + 5] = b"\x90\x90"
    changed[hdr_exe_size + 40] ^= 0xFF
    com2 = com[:10] + b"\x90" + com[10:60] + com[61:]
    for control, words, a, b in [(0x00, [], exe, bytes(changed)), (0x00, ["-E"], exe, bytes(changed)),
                                 (0x01, [], com, com2), (0x01, ["-HP100", "-T4"], com, com2),
                                 (0x00, ["-110", "-212"], exe, exe), (0x00, ["-Oout", "-E"], exe, small[0]),
                                 (0x02, ["-P"], com, com), (0x00, ["-E"], small[1], small[0])]:
        out["vx4comp"].append(bytes([control]) + "\n".join(words).encode() + SEP + a + SEP + b)

    listings = [dis]
    for name in ("greet_com.dis", "greet_exe.dis"):
        with open(os.path.join(ROOT, "tests", "vx4list", name), "rb") as f:
            listings.append(f.read())
    for i, words in enumerate([[], ["-A"], ["-C"], ["-C0"], ["-C2"], ["-C3"], ["-L"], ["-N"],
                               ["-B5", "-E20"], ["-Oout", "-T4"], ["-P"]]):
        out["vx4xref"].append(bytes([0x00]) + "\n".join(words).encode() + SEP + listings[i % 3])

    calc = [b"3+4\n+\n12+\n+5\n", b"0FFFF\nI\nI\n", b"I\n32767+1\n300*300\n0FFF9/2\n",
            b"0C&0A\n0C|0A\n0C^0A\n~\nn\n", b"H\n12345678\nB\n", b"B\n8000\nRL1\n8001\nRR1\nRL17\n",
            b"1\nsl4\nsr2\n1\nsl20h\n", b"1234:10\n+5\n:\n:\n5678:\n", b"?\n", b"M\n12+5*3RR1\x1b5\x08\x7f\rQ",
            b"4294967295\n4294967296\n"]
    for i, text in enumerate(calc):
        out["vx4calc"].append(bytes([0x00 + (i % 16)]) + text + SEP + b"M12\x00H+5\x04")
    return out


def main():
    base = sys.argv[1]
    for program, inputs in seeds().items():
        os.makedirs(os.path.join(base, program), exist_ok=True)
        for data in inputs:
            name = hashlib.sha1(data).hexdigest()
            with open(os.path.join(base, program, name), "wb") as f:
                f.write(data)


if __name__ == "__main__":
    main()
