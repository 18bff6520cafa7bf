#!/usr/bin/env bash
# Builds the benchmarks (Release, in build-bench/), runs every bench_*
# executable and the start-up comparison, and prints one table: figure,
# value, unit, goal, met. Goals are in bench/goals.json. Benchmarks never
# fail CI: the script exits 0 unless a benchmark crashes.
#
# usage: bench/run.sh [--no-build] [--quick] [--only NAME[,NAME...]]
#   --quick  shorter runs (for trying the script, not for figures)
#   --only   run only these executables; "startup" names the start-up runs
#   BENCH_BUILD_DIR overrides the build folder.
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=${BENCH_BUILD_DIR:-$root/build-bench}
results=$build/bench-results
do_build=1
quick=0
only=
while (($#)); do
  case $1 in
    --no-build) do_build=0 ;;
    --quick) quick=1 ;;
    --only) only=,$2, && shift ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
  shift
done
wanted() { [ -z "$only" ] || [[ $only == *",$1,"* ]]; }

if ((do_build)); then
  echo "== building into $build (Release)" >&2
  mkdir -p "$build"
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQ58_BENCH=ON >"$build/configure.log" 2>&1 ||
    { tail -20 "$build/configure.log" >&2; echo "== configure failed; nothing to run" >&2; exit 0; }
  mapfile -t targets < <(ninja -C "$build" -t targets all 2>/dev/null | sed -n 's/^\(bench_[A-Za-z0-9_]*\): phony$/\1/p' | sort -u)
  # -k 0: one benchmark that does not build must not keep the others from running
  ninja -C "$build" -k 0 Q58 "${targets[@]}" >"$build/build.log" 2>&1 ||
    echo "== some targets did not build (see $build/build.log)" >&2
fi
rm -rf "$results" && mkdir -p "$results"

export QT_QPA_PLATFORM=offscreen
# The start-up pair runs with the audio driver a user would have: opening
# a real device is part of what start-up may cost.
startup_audio=(env -u SDL_AUDIODRIVER)
[ -n "${SDL_AUDIODRIVER:-}" ] && startup_audio=(env SDL_AUDIODRIVER="$SDL_AUDIODRIVER")
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
# The benchmarks run from bench/ in the build; the module and the voices are elsewhere.
export Q58_SOUND_MODULE=${Q58_SOUND_MODULE:-$build/q58-sound.so}
export Q58_VOICES_DIR=${Q58_VOICES_DIR:-$root/third_party/voices}
crashed=0
extra=()
((quick)) && extra+=(--benchmark_min_time=0.05)

for exe in "$build"/bench/bench_*; do
  name=$(basename "$exe")
  if [ ! -x "$exe" ] || [ ! -f "$exe" ]; then continue; fi
  # The start-up yardsticks run below, under launch.py.
  case $name in bench_bare_window | bench_text_floor) continue ;; esac
  wanted "$name" || continue
  echo "== $name" >&2
  timeout 1200 "$exe" --benchmark_format=json "${extra[@]}" >"$results/$name.json" 2>"$results/$name.log"
  rc=$?
  echo "$rc" >"$results/$name.rc"
  # 124 is timeout's own code; other codes past 128 are deaths by signal
  if ((rc > 128)); then
    echo "== $name crashed (exit $rc); see $results/$name.log" >&2
    crashed=1
  fi
done

if wanted startup; then
  # Rounds of a few runs each, the programs taking turns within a round:
  # on a loaded machine the ratios are taken round by round.
  runs=3 rounds=4
  ((quick)) && runs=2 rounds=1
  platforms=(offscreen)
  command -v xvfb-run >/dev/null && platforms+=(xvfb)
  scratch=$(mktemp -d)
  for platform in "${platforms[@]}"; do
    # q58-settled runs on 2 s past the first paint, so that its peak memory
    # includes what start-up leaves for after the first paint.
    # floor: the Japanese text and digits of the first frame, nothing else.
    for ((round = 1; round <= rounds; round++)); do
      for who in bare floor q58 q58-settled; do
        echo "== start-up: $who, $platform, round $round" >&2
        case $who in
          bare) prog=$build/bench/bench_bare_window ;;
          floor) prog=$build/bench/bench_text_floor ;;
          *) prog=$build/Q58 ;;
        esac
        exit_after=1
        [ $who = q58-settled ] && exit_after=after:2000
        launch=("${startup_audio[@]}" "Q58_EXIT_AFTER_FIRST_PAINT=$exit_after" python3 "$here/startup/launch.py" --runs "$runs" -- "$prog")
        if [ "$platform" = xvfb ]; then
          (cd "$scratch" && env -u QT_QPA_PLATFORM xvfb-run -a -s "-screen 0 1280x1024x24" "${launch[@]}")
        else
          (cd "$scratch" && "${launch[@]}")
        fi >"$results/startup-$who-$platform-$round.json" 2>"$results/startup-$who-$platform-$round.log"
      done
    done
  done
  rm -rf "$scratch"
  grep -l '"crashed"' "$results"/startup-*.json >/dev/null 2>&1 && crashed=1
fi

python3 - "$here/goals.json" "$results" "$build/bench" "$only" <<'PY'
import glob, json, os, re, statistics, sys

goals_file, results, bench_dir, only = sys.argv[1:5]
all_goals = json.load(open(goals_file))
goals = {k: v for k, v in all_goals.items() if isinstance(v, list)}
startup_goal = all_goals.get("startup", {})
rows = []  # figure, value, unit, goal, met

TO_SECONDS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def fmt(v):
    return "-" if v is None else f"{v:.4g}" if abs(v) < 1e4 else f"{v:.0f}"


def goal_text(g):
    if "max" in g and "better" in g:
        return f"< {fmt(g['max'])}, better < {fmt(g['better'])}"
    if "max" in g:
        return f"< {fmt(g['max'])}"
    if "min" in g:
        return f"> {fmt(g['min'])}"
    if "near" in g:
        return f"{fmt(g['near'])} ± {fmt(g['tolerance'])}"
    return "-"


def met(g, v):
    if "max" in g:
        return v <= g["max"]
    if "min" in g:
        return v >= g["min"]
    if "near" in g:
        return abs(v - g["near"]) <= g["tolerance"]
    return None


def short(run_name):
    s = re.sub(r"^BM_", "", run_name)
    return re.sub(r"/(iterations:\d+|manual_time|real_time|min_time:[^/]+)", "", s)


def value_of(run, g):
    field = g["field"]
    if field not in run:
        return None
    v = float(run[field])
    if field in ("real_time", "cpu_time"):
        v *= TO_SECONDS[run.get("time_unit", "ns")] / TO_SECONDS[g.get("baseline_unit", g["unit"])]
    v *= g.get("scale", 1.0)
    # Against a figure recorded from an older commit: the ratio.
    return v / g["baseline"] if "baseline" in g else v


def runs_of(data):
    """One entry per run name: the median aggregate where repetitions gave one."""
    out = {}
    for b in data.get("benchmarks", []):
        rn = b.get("run_name", b["name"])
        if b.get("run_type") == "aggregate":
            if b.get("aggregate_name") == "median":
                out[rn] = b
        elif rn not in out or out[rn].get("run_type") != "aggregate":
            out[rn] = b
    return list(out.values())


def wanted(name):
    return not only or f",{name}," in only


names = sorted(set(goals) | {os.path.basename(p) for p in glob.glob(os.path.join(bench_dir, "bench_*"))
                              if os.access(p, os.X_OK) and os.path.isfile(p)} - {"bench_bare_window", "bench_text_floor"})
for name in filter(wanted, names):
    gs = goals.get(name, [])
    jf = os.path.join(results, name + ".json")
    if not os.path.exists(jf):
        for g in gs or [{"figure": name, "unit": ""}]:
            rows.append((f"{name}: {g['figure']}", "not built", g.get("unit", ""), goal_text(g), "-"))
        continue
    rc = int(open(os.path.join(results, name + ".rc")).read() or 0)
    try:
        runs = runs_of(json.load(open(jf)))
    except ValueError:
        runs = []
    if not runs:
        why = "crashed" if rc > 128 else "timed out" if rc == 124 else f"no figures (exit {rc})"
        for g in gs or [{"figure": name, "unit": ""}]:
            rows.append((f"{name}: {g['figure']}", why, g.get("unit", ""), goal_text(g), "-"))
        continue
    used = set()
    for g in gs:
        hits = [r for r in runs if re.search(g["match"], r.get("run_name", r["name"]))]
        if not hits:
            rows.append((f"{name}: {g['figure']}", "not reported", g["unit"], goal_text(g), "-"))
        for r in hits:
            used.add(r["name"])
            fig = f"{name}: {g['figure']}" + (f" [{short(r['run_name'])}]" if len(hits) > 1 else "")
            if r.get("error_occurred"):
                rows.append((fig, "skipped: " + r.get("error_message", ""), g["unit"], goal_text(g), "-"))
                continue
            v = value_of(r, g)
            if v is None:
                rows.append((fig, "not reported", g["unit"], goal_text(g), "-"))
                continue
            ok = met(g, v)
            if "better" in g and ok:
                ok = "better" if v <= g["better"] else "yes"
            rows.append((fig, fmt(v), g["unit"], goal_text(g), "-" if ok is None else ok if isinstance(ok, str) else "yes" if ok else "NO"))
    # Figures without a goal are shown as they are.
    for r in runs:
        if r["name"] in used:
            continue
        label = f" ({r['label']})" if r.get("label") else ""
        fig = f"{name}: {short(r.get('run_name', r['name']))}{label}"
        if r.get("error_occurred"):
            rows.append((fig, "skipped: " + r.get("error_message", ""), "", "-", "-"))
        else:
            rows.append((fig, fmt(float(r["real_time"])), r.get("time_unit", "ns"), "-", "-"))

if wanted("startup"):
    for platform in ("offscreen", "xvfb"):
        rounds = sorted(glob.glob(os.path.join(results, f"startup-bare-{platform}-*.json")))
        if not rounds:
            continue
        round_ids = [re.sub(r".*-(\d+)\.json$", r"\1", f) for f in rounds]

        def load(who):
            """One result per round."""
            out = []
            for r in round_ids:
                try:
                    out.append(json.load(open(os.path.join(results, f"startup-{who}-{platform}-{r}.json"))))
                except (OSError, ValueError):
                    out.append({"error": "no result"})
            return out

        def median_of(who, key):
            vs = [r[key] for r in who if r.get(key)]
            return statistics.median(vs) if len(vs) == len(who) else None

        def error_of(who):
            return next((r["error"] for r in who if "error" in r), "not available")

        def ratio_row(what, q, b, key, goal):
            """The median over rounds of the ratio within each round."""
            pairs = [(x.get(key), y.get(key)) for x, y in zip(q, b)]
            if not pairs or not all(x and y for x, y in pairs):
                return (what, "not available", "x", goal_text(goal) if goal else "-", "-")
            v = statistics.median(x / y for x, y in pairs)
            ok = met(goal, v) if goal else None
            return (what, fmt(v), "x", goal_text(goal) if goal else "-", "-" if ok is None else "yes" if ok else "NO")

        bare, floor, q58, settled = load("bare"), load("floor"), load("q58"), load("q58-settled")
        for what, key, unit, scale, goal_key in (("start-up to first paint", "wall_ms", "ms", 1.0, "max_ratio_floor"),
                                                 ("peak RSS", "maxrss_kb", "MiB", 1 / 1024, "max_rss_ratio_floor")):
            for who, label in ((bare, "bare Qt window"), (floor, "Japanese-text floor"), (q58, "Q58")):
                v = median_of(who, key)
                rows.append((f"{what}, {label} ({platform})", fmt(v * scale) if v else error_of(who), unit, "-", "-"))
            goal = {"max": startup_goal[goal_key]} if goal_key in startup_goal else None
            rows.append(ratio_row(f"{what}, Q58 / floor ({platform})", q58, floor, key, goal))
            rows.append(ratio_row(f"{what}, Q58 / bare ({platform})", q58, bare, key, None))
        # Informational: work moved past the first paint still counts here.
        s = median_of(settled, "maxrss_kb")
        rows.append((f"peak RSS 2 s after first paint, Q58 ({platform})", fmt(s / 1024) if s else error_of(settled), "MiB", "-", "-"))
        rows.append(ratio_row(f"peak RSS 2 s after first paint, Q58 / floor ({platform})", settled, floor, "maxrss_kb", None))

head = ("figure", "value", "unit", "goal", "met")
rows = [tuple(str(c) for c in r) for r in rows]
widths = [max(len(r[i]) for r in rows + [head]) for i in range(5)]
line = lambda r: "  ".join(c.ljust(w) for c, w in zip(r, widths)).rstrip()
print(line(head))
print(line(tuple("-" * w for w in widths)))
for r in rows:
    print(line(r))
PY
exit $crashed
