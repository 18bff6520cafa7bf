#!/usr/bin/env python3
"""Writes seeds at the size limits of a fuzz target's input into a folder:
long names and texts, many records and items, which the small checked-in
seeds never reach.

usage: large_seeds.py TARGET OUT-DIR   (TARGET as in fuzz_TARGET.cpp;
a target this script does not know gets no extra seeds)
"""
import os
import struct
import sys

here = os.path.dirname(os.path.abspath(__file__))


def fare_record(name, ticket, fare):
    return struct.pack("<H", len(name)) + name + struct.pack("<h", ticket) + struct.pack("<150h", *([fare] * 150))


def farefile():
    longest = "東".encode("cp932") * 32767 + b"1"  # 65,535 bytes, the most a length holds
    mixed = ("第1病院前ｽｸﾛｰﾙ".encode("cp932") * 4000)[:65535]
    yield "longest-name.hy3", struct.pack("<h", 1) + fare_record(longest, 1, 180)
    yield "two-long-names.hy3", struct.pack("<h", 2) + fare_record(mixed, 1, 200) + fare_record(longest, 2, -1)
    # More rows than the fare table has (301), within the 256 KiB inputs.
    many = [fare_record(("停留所%d" % k).encode("cp932"), k, k) for k in range(1, 801)]
    yield "800-records.hy3", struct.pack("<h", len(many)) + b"".join(many)
    # The count claims the most, the bytes hold fewer.
    yield "count-32767.hy3", struct.pack("<h", 32767) + b"".join(many[:500])


def plugin():
    lines = ["ticket-design 1", "[properties]", "PreviewWidth = 224", "PreviewHeight = 112", "DatePrint = 1",
             "TimePrint = 1", "RoutePrint = 1", "StopNamePrint = 1", "BarcodePrint = 0", "CompanyCount = 16",
             "[notes]"]
    # The most note lines, one at the longest a line may be; the file stays
    # within its 256 KiB.
    lines += ["注" * 1024] + ["注" * 290] * 199
    lines += ["[companies]"] + ["社" * 32] * 16
    for k in range(64):  # the most items, each with the longest text
        lines += ["[text]", "box = %d 4 100 20" % (k % 100), "size = 9", "text = " + "{stop}{ticket}" * 18 + "停留所前"]
    text = "\n".join(lines) + "\n"
    data = text.encode("utf-8")
    yield "limits.4SP", data
    # Just past the size limit.
    yield "oversize.4SP", data + b"#" * max(0, 262145 - len(data)) + b"\n"


def settings():
    # A file the program wrote, with its first two texts (the data and
    # announcement folders) made as long as a length holds.
    base = open(os.path.join(here, "corpus", "settings", "varied.in4"), "rb").read()
    pos = 0
    out = b""
    for fill in ("運" * 32767).encode("cp932")[:65535], ("C:\\" + "ﾃﾞｰﾀ\\" * 13000).encode("cp932")[:65535]:
        n = struct.unpack_from("<H", base, pos)[0]
        out += struct.pack("<H", len(fill)) + fill
        pos += 2 + n
    yield "long-folders.in4", out + base[pos:]


def main():
    target, out_dir = sys.argv[1], sys.argv[2]
    make = {"farefile": farefile, "plugin": plugin, "settings": settings}.get(target)
    if make is None:
        return
    os.makedirs(out_dir, exist_ok=True)
    for name, data in make():
        with open(os.path.join(out_dir, "large-" + name), "wb") as f:
            f.write(data)


main()
