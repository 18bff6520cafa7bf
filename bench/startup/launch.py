#!/usr/bin/env python3
"""Start a program several times and measure, for each run, the wall time
from the spawn to the line "first-paint-ms N" on its stderr, and its peak
resident set size. Prints one JSON object with the medians.

usage: launch.py [--runs N] [--timeout S] -- PROGRAM [ARGS...]
"""
import argparse
import json
import os
import re
import selectors
import signal
import statistics
import subprocess
import sys
import time

LINE = re.compile(rb"first-paint-ms\s+([0-9.]+)")


def one_run(argv, timeout):
    start = time.perf_counter()
    proc = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    sel = selectors.DefaultSelector()
    sel.register(proc.stderr, selectors.EVENT_READ)
    buf = b""
    wall = own = None
    deadline = start + timeout
    while wall is None:
        left = deadline - time.perf_counter()
        if left <= 0 or not sel.select(left):
            break
        chunk = os.read(proc.stderr.fileno(), 65536)
        if not chunk:
            break  # the program closed stderr or ended without the line
        buf += chunk
        m = LINE.search(buf)
        if m:
            wall = (time.perf_counter() - start) * 1e3
            own = float(m.group(1))
    # The program is asked to quit by itself after the line; one that does
    # not (or never prints it) is ended here.
    end_by = time.perf_counter() + (10 if wall is not None else 0)
    while time.perf_counter() < end_by:
        pid, status, usage = os.wait4(proc.pid, os.WNOHANG)
        if pid:
            break
        time.sleep(0.01)
    else:
        # Not proc.kill(): it polls first, and a child it reaps leaves wait4
        # nothing to report.
        os.kill(proc.pid, signal.SIGKILL)
        pid, status, usage = os.wait4(proc.pid, 0)
    proc.returncode = os.waitstatus_to_exitcode(status)
    sel.close()
    proc.stderr.close()
    crashed = os.WIFSIGNALED(status) and os.WTERMSIG(status) != 9
    return {"wall_ms": wall, "own_ms": own, "maxrss_kb": usage.ru_maxrss, "crashed": crashed,
            "exit": proc.returncode, "tail": buf[-400:].decode("utf-8", "replace")}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--timeout", type=float, default=15)
    ap.add_argument("argv", nargs=argparse.REMAINDER)
    a = ap.parse_args()
    argv = a.argv[1:] if a.argv[:1] == ["--"] else a.argv
    if not argv or not os.access(argv[0], os.X_OK):
        print(json.dumps({"error": "not built"}))
        return 0
    runs = []
    for _ in range(a.runs):
        r = one_run(argv, a.timeout)
        runs.append(r)
        if r["wall_ms"] is None:
            break  # no point in waiting the timeout again
    good = [r for r in runs if r["wall_ms"] is not None]
    if len(good) < len(runs):
        bad = runs[-1]
        print(json.dumps({"error": "crashed" if bad["crashed"] else "not available", "exit": bad["exit"],
                          "tail": bad["tail"]}))
        return 0
    print(json.dumps({
        "runs": len(good),
        "wall_ms": statistics.median(r["wall_ms"] for r in good),
        "own_ms": statistics.median(r["own_ms"] for r in good),
        "maxrss_kb": statistics.median(r["maxrss_kb"] for r in good),
    }))
    return 0


if __name__ == "__main__":
    sys.exit(main())
