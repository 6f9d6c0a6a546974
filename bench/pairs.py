#!/usr/bin/env python3
"""Runs the paired benchmark programs several times, interleaved, and prints the
pairs' table: each of our kernels beside its peer (pixman, expat) or beside the
memory's own bandwidth (memset, memcpy on the same buffers), as the median over
the runs of the ratio taken within one run.

    bench/pairs.py [--build build/bench] [--runs 5] [--core 3] [--filter REGEX] [--simd FORM]

The programs run the vector form PLOX_SIMD names (plain, sse2, avx2, avx512; --simd sets it for
them), else the widest the processor has; the table says which form each program ran.

Every program runs whole once per round, so ours and its peer alternate
(A, B, A, B, ...) and share the machine's state of the moment; pinned to one
core with taskset. A ratio of 1.0 or more is at or past the peer; a
memory-bound kernel should reach 0.9 of its bandwidth figure.
"""

import argparse
import json
import os
import re
import statistics
import subprocess
import sys

# (program, ours, peer, what the ratio is checked against)
#   "peer": ours / peer >= 1.0;  "bandwidth": ours / memory >= 0.9
FORMATS_SURFACE = ("xrgb", "565")
FORMATS_RASTER = ("8888", "888", "565", "555")


def pair_table():
    pairs = []
    for work in ("AlphaBlend", "AlphaBlendTranslucent", "Additive", "Tinted", "RotatedBilinear"):
        pairs.append(("Blitters", f"Ours/{work}", f"Pixman/{work}", "peer"))
    # The additive draw moves its bytes at the memory's speed: held to what a pass with the same
    # reads and writes and no arithmetic reaches.
    pairs.append(("Blitters", "Ours/Additive", "Memory/Additive", "bandwidth"))
    for operation in ("fill", "blend_fill", "copy", "blend_copy", "rotate", "stretch"):
        for layout in FORMATS_SURFACE:
            name = f"{operation}_{layout}"
            pairs.append(("SurfaceBlitters", f"SurfaceDraw/{name}", f"PixmanDraw/{name}", "peer"))
    # The memory-bound kernels against what memset and memcpy reach on the same buffers. The
    # 5:6:5 copy converts every pixel while it copies (the picture keeps no native copy there),
    # so it is bound by the conversion, not the memory, and is held to its peer alone.
    for layout in FORMATS_SURFACE:
        pairs.append(("SurfaceBlitters", f"SurfaceDraw/fill_{layout}", f"Memory/fill_{layout}", "bandwidth"))
    pairs.append(("SurfaceBlitters", "SurfaceDraw/copy_xrgb", "Memory/copy_xrgb", "bandwidth"))
    for operation in ("Opaque", "Blended", "Bilinear"):
        for layout in FORMATS_RASTER:
            pairs.append(("Rasterizer", f"Raster/{operation}/{layout}", f"Pixman/{operation}/{layout}", "peer"))
    for document in ("manifest", "strings"):
        pairs.append(("XmlParse", f"XmlRead/{document}/plox", f"XmlRead/{document}/expat", "peer"))
    return pairs


def rate(entry):
    """Work per second: Mpix/s where the program counts pixels, else bytes/s, else 1/time."""
    if entry.get("error_occurred"):
        return None
    for key in ("Mpix/s", "bytes_per_second"):
        if key in entry:
            return float(entry[key])
    return 1.0 / float(entry["real_time"])


def run_once(program, core, filter_regex, forms):
    command = ["taskset", "-c", str(core), program, "--benchmark_format=json"]
    if filter_regex:
        command.append(f"--benchmark_filter={filter_regex}")
    output = subprocess.run(command, check=True, capture_output=True, text=True).stdout
    results = {}
    errors = {}
    document = json.loads(output)
    forms[os.path.basename(program).removeprefix("bench_")] = document.get("context", {}).get("simd_form", "?")
    for entry in document["benchmarks"]:
        if entry.get("error_occurred"):
            errors[entry["name"]] = entry.get("error_message", "error")
        else:
            results[entry["name"]] = rate(entry)
    return results, errors


def load_average():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build/bench")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--core", type=int, default=3)
    parser.add_argument("--filter", default="", help="only pairs whose ours name matches")
    parser.add_argument("--programs", default="", help="comma-separated program names (default: all)")
    parser.add_argument("--simd", default="", help="the vector form the programs run (PLOX_SIMD)")
    args = parser.parse_args()
    if args.simd:
        os.environ["PLOX_SIMD"] = args.simd

    pairs = [p for p in pair_table() if re.search(args.filter, p[1])]
    if args.programs:
        wanted = set(args.programs.split(","))
        pairs = [p for p in pairs if p[0] in wanted]
    programs = sorted({p[0] for p in pairs})
    names = {program: sorted({n for p in pairs if p[0] == program for n in (p[1], p[2])}) for program in programs}

    loads = [load_average()]
    forms = {}  # program: the vector form it ran
    rounds = []  # each: {program: (results, errors)}
    for _ in range(args.runs):
        this_round = {}
        for program in programs:
            path = os.path.join(args.build, "bench", f"bench_{program}")
            regex = "^(" + "|".join(re.escape(n) for n in names[program]) + ")$"
            this_round[program] = run_once(path, args.core, regex, forms)
        rounds.append(this_round)
        loads.append(load_average())

    failed = False
    print(f"runs: {args.runs}, core {args.core}, load average at each round: {' | '.join(loads)}")
    print(f"vector form (PLOX_SIMD={os.environ.get('PLOX_SIMD', '')}): "
          + ", ".join(f"{program} {form}" for program, form in sorted(forms.items())))
    print()
    print("| program | ours | against | ours (median) | against (median) | ratio (median) | range | needs | met |")
    print("|---|---|---|---|---|---|---|---|---|")
    for program, ours, other, kind in pairs:
        ratios, mine, theirs, error = [], [], [], None
        for this_round in rounds:
            results, errors = this_round[program]
            error = error or errors.get(ours) or errors.get(other)
            if ours in results and other in results:
                mine.append(results[ours])
                theirs.append(results[other])
                ratios.append(results[ours] / results[other])
        need = 1.0 if kind == "peer" else 0.9
        if error or not ratios:
            failed = True
            print(f"| {program} | {ours} | {other} | | | | | {need} | no: {error or 'missing'} |")
            continue
        ratio = statistics.median(ratios)
        met = ratio >= need
        failed = failed or not met
        print(
            f"| {program} | {ours} | {other} | {fmt(statistics.median(mine))} | {fmt(statistics.median(theirs))} "
            f"| {ratio:.2f} | {min(ratios):.2f}-{max(ratios):.2f} | {need} | {'yes' if met else 'NO'} |"
        )
    return 1 if failed else 0


def fmt(value):
    if value >= 1e6:
        return f"{value / 1e6:.0f} MB/s"
    return f"{value:.0f} Mpix/s"


if __name__ == "__main__":
    sys.exit(main())
