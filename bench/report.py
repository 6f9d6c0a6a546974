#!/usr/bin/env python3
"""Measures, in one unattended run on one pinned core, the figures a player feels and the
kernels' pairs, and prints them as tables next to their goals:

  - start-up to the main menu of the real program (under a private X server, full screen, an
    empty user folder each start) and its peak resident memory;
  - the main menu at rest and the camp standing still in the real program, full screen and in a
    window: the processor time of the program and of the X server that shows it over a stretch,
    as a share of one core (the window round checked to be a window by its size);
  - entering every location (bench_EnterLocation);
  - the pairs' fair ratios (bench/pairs.py), once under each vector form the processor runs
    (PLOX_SIMD: sse2, avx2, avx512), so that a machine with AVX-512 measures the forms other
    machines run too; each form's pairs are held to the same goals.

    bench/report.py [--build build/bench] [--core 5] [--only startup,idle,entry,pairs] [--forms avx2,avx512]

The programs come from the build folder (scripts/bench builds it): the game program, its sample
data and the bench programs. Everything runs pinned with taskset to the one core given, one
program at a time; the load average is printed with every table, since the machine is shared.
Needs Xvfb and xdotool (scripts/install-deps). A run takes about 15 minutes.
"""

import argparse
import glob
import json
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))

# The game's own frame: clicks are given in its coordinates and scaled to the window.
FRAME_WIDTH = 1024
FRAME_HEIGHT = 768
# The main menu's first button (Play, or Continue for a player with a saved game).
MENU_FIRST_BUTTON = (870, 260)
# Where the pointer rests while nothing is done: over the background, clear of every button.
POINTER_AT_REST = (512, 745)

DESIGNED_SPLASH_AND_TITLE_S = 10.0
# The menu's goal from the process's start: the designed splash and title plus half a second for
# the program's own start (its libraries, the display, the sound probe, the window).
MENU_SHOWN_GOAL_S = 10.5
PEAK_MEMORY_GOAL_MB = 100.0
IDLE_GOAL_PERCENT = 5.0
ENTRY_GOAL_LOADED_MS = 100.0
ENTRY_GOAL_QUIET_MS = 50.0
# A load average (one minute) up to this counts as a quiet machine for the entry's goal.
QUIET_LOAD = 2.0
# Each pair's goal. A compute-bound kernel is held to 1.5 times its peer and the XML reader to
# twice its peer; the four that move memory at the memory's speed (a copy, two fills and the
# additive blend, where the peer reaches the bandwidth too) and the pairs against memset or memcpy
# keep the goal pairs.py gives them (parity with the peer, 0.9 of the bandwidth).
COMPUTE_BOUND_GOAL = 1.5
MEMORY_BOUND_PAIRS = {
    "Ours/Additive",  # also held to 0.9 of the same bytes moved without arithmetic (Memory/Additive)
    "SurfaceDraw/fill_xrgb",
    "SurfaceDraw/fill_565",
    "SurfaceDraw/copy_xrgb",
}
XML_PAIRS = {"XmlRead/manifest/plox", "XmlRead/strings/plox"}
XML_GOAL = 2.0


def pair_goal(ours, against, pairs_goal):
    if against.startswith("Memory/") or ours in MEMORY_BOUND_PAIRS:
        return pairs_goal
    return XML_GOAL if ours in XML_PAIRS else COMPUTE_BOUND_GOAL


def processor_forms():
    """The vector forms (PLOX_SIMD) this processor runs, narrowest first; plain is the reference
    the tests hold them to, not a form a player's machine runs."""
    flags = set()
    with open("/proc/cpuinfo") as f:
        for line in f:
            if line.startswith("flags"):
                flags = set(line.split(":", 1)[1].split())
                break
    forms = ["sse2"] if "sse2" in flags else []
    if {"avx2", "fma"} <= flags:
        forms.append("avx2")
        if {"avx512f", "avx512bw"} <= flags:
            forms.append("avx512")
    return forms


def load_average():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def one_minute_load():
    with open("/proc/loadavg") as f:
        return float(f.read().split()[0])


def median_and_range(values, digits=1):
    if not values:
        return "none"
    text = f"{statistics.median(values):.{digits}f}"
    if len(values) > 1:
        text += f" ({min(values):.{digits}f}-{max(values):.{digits}f})"
    return text


def cpu_seconds(pid):
    """utime + stime of a process, in seconds (its threads included)."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def peak_resident_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024.0
    return 0.0


DESKTOP_SIZE = (1280, 1024)


class XServer:
    """A private Xvfb on a free display number, 1280 x 1024 as the desktop of the figures."""

    def __init__(self):
        self.number = next(n for n in range(140, 400) if not os.path.exists(f"/tmp/.X11-unix/X{n}")
                           and not os.path.exists(f"/tmp/.X{n}-lock"))
        self.display = f":{self.number}"
        self.process = subprocess.Popen(
            ["Xvfb", self.display, "-screen", "0", f"{DESKTOP_SIZE[0]}x{DESKTOP_SIZE[1]}x24", "-nolisten", "tcp"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 20
        while not os.path.exists(f"/tmp/.X11-unix/X{self.number}"):
            if time.monotonic() > deadline or self.process.poll() is not None:
                raise RuntimeError("Xvfb did not start")
            time.sleep(0.05)

    def close(self):
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


class Game:
    """The release program on the sample data, pinned, with a user folder of its own."""

    def __init__(self, args, x_server, user_folder):
        self.args = args
        self.user_folder = user_folder
        self.env = dict(os.environ)
        self.x_server = x_server
        self.env.update({
            "DISPLAY": x_server.display,
            "XDG_DATA_HOME": os.path.join(user_folder, "data"),
            "XDG_CONFIG_HOME": os.path.join(user_folder, "config"),
        })
        # Sound is probed as on a player's machine (a machine without a sound card pays for the
        # probe too): no driver is chosen for the program.
        self.env.pop("SDL_VIDEODRIVER", None)
        self.env.pop("SDL_AUDIODRIVER", None)
        os.makedirs(self.env["XDG_DATA_HOME"], exist_ok=True)
        os.makedirs(self.env["XDG_CONFIG_HOME"], exist_ok=True)
        # A user folder copied from an earlier session holds that session's log, which stays
        # until the program starts its own: it goes first, so only this session's lines count.
        for path in self._log_files():
            os.remove(path)
        self.started = time.monotonic()
        self.process = subprocess.Popen(
            ["taskset", "-c", str(args.core), args.game, f"-changedir={args.data}"],
            env=self.env, cwd=os.path.dirname(args.game),
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def _log_files(self):
        return glob.glob(os.path.join(self.user_folder, "data", "**", "LogFile.txt"), recursive=True)

    def log_text(self):
        """The user folder's log (empty before there is one)."""
        for path in self._log_files():
            with open(path, errors="replace") as f:
                return f.read()
        return ""

    def wait_for_log(self, text, timeout):
        """Seconds from the start until `text` is in the log; None on timeout or exit."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if text in self.log_text():
                return time.monotonic() - self.started
            if self.process.poll() is not None:
                return None
            time.sleep(0.01)
        return None

    def xdotool(self, *arguments):
        return subprocess.run(["xdotool", *arguments], env=self.env, capture_output=True, text=True,
                              timeout=20).stdout

    def find_window(self):
        """The program's shown window, looked up each time: switching between full screen and a
        window may give it a new one."""
        for _ in range(100):
            ids = self.xdotool("search", "--onlyvisible", "--pid", str(self.process.pid)).split()
            if ids:
                return ids[-1]
            time.sleep(0.1)
        raise RuntimeError("the program shows no window")

    def window_size(self, window):
        for _ in range(50):
            geometry = self.xdotool("getwindowgeometry", "--shell", window)
            size = dict(line.split("=") for line in geometry.split() if "=" in line)
            if "WIDTH" in size and "HEIGHT" in size:
                return int(size["WIDTH"]), int(size["HEIGHT"])
            time.sleep(0.1)
            window = self.find_window()
        raise RuntimeError("the program's window has no size")

    def move_pointer(self, x, y):
        """Moves the pointer to (x, y) of the game's frame, scaled as the window shows it."""
        window = self.find_window()
        width, height = self.window_size(window)
        self.xdotool("mousemove", "--window", window, str(x * width // FRAME_WIDTH), str(y * height // FRAME_HEIGHT))

    def click(self, x, y):
        self.move_pointer(x, y)
        time.sleep(0.2)
        self.xdotool("click", "--window", self.find_window(), "1")

    def keys(self, *keys):
        window = self.find_window()
        for key in keys:
            self.xdotool("key", "--window", window, key)
            time.sleep(0.1)

    def type_text(self, text):
        self.xdotool("type", "--window", self.find_window(), "--delay", "100", text)

    def share_of_core(self, seconds):
        """The processor time of the program and of the X server over `seconds`, each as a
        percentage of one core: (program, X server). The X server draws nothing but what the
        program presents, so its share is the program's cost too."""
        server = self.x_server.process.pid
        before, server_before, start = cpu_seconds(self.process.pid), cpu_seconds(server), time.monotonic()
        time.sleep(seconds)
        after, server_after, end = cpu_seconds(self.process.pid), cpu_seconds(server), time.monotonic()
        return (100.0 * (after - before) / (end - start), 100.0 * (server_after - server_before) / (end - start))

    def is_full_screen(self):
        """Whether the program's window covers the whole desktop of the X server."""
        return self.window_size(self.find_window()) == DESKTOP_SIZE

    def end(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(30)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


def log_seconds(log, text):
    """The log's own time of the first line that ends with `text` ("[   1.234] text")."""
    for line in log.splitlines():
        if line.endswith("] " + text) and line.startswith("["):
            try:
                return float(line[1:line.index("]")])
            except ValueError:
                return None
    return None


def measure_startup(args, x_server, work):
    """Starts from an empty user folder to the log's "Main menu shown", and the peak memory then.
    Each start is split at the log's "Splash sequence started" (the splash's first update, where
    its designed time begins): the part before it is the program's own start, the part after it
    the splash and the title, timed by the log's clock."""
    rows = []
    for index in range(args.starts):
        folder = os.path.join(work, f"start{index}")
        game = Game(args, x_server, folder)
        shown = game.wait_for_log("Main menu shown", 120)
        peak = peak_resident_mb(game.process.pid) if shown is not None else None
        log = game.log_text()
        game.end()
        splash, menu = log_seconds(log, "Splash sequence started"), log_seconds(log, "Main menu shown")
        designed = menu - splash if shown is not None and splash is not None and menu is not None else None
        rows.append((shown, peak, designed))
    return rows


def prepare_camp_player(args, x_server, work):
    """A user folder with a player whose game was saved in the camp: the first start's name
    entry, Play, the opening cutscene, the camp set up, then the session's end (which saves)."""
    folder = os.path.join(work, "camp-player")
    game = Game(args, x_server, folder)
    try:
        if game.wait_for_log("Main menu shown", 120) is None:
            raise RuntimeError("the main menu was not shown")
        time.sleep(2)
        game.type_text("Ann")
        game.keys("Return")
        time.sleep(2)
        game.click(*MENU_FIRST_BUTTON)
        if game.wait_for_log("Game screen ready: TLocationA", 120) is None:
            raise RuntimeError("the camp was not set up after Play")
        time.sleep(3)
    finally:
        game.end()
    return folder


def measure_idle(args, x_server, work, player_folder, windowed, round_index):
    """The main menu at rest, then the camp after Continue at rest, in one process."""
    folder = os.path.join(work, f"idle-{'window' if windowed else 'full'}-{round_index}")
    shutil.copytree(player_folder, folder)
    game = Game(args, x_server, folder)
    try:
        if game.wait_for_log("Main menu shown", 120) is None:
            raise RuntimeError("the main menu was not shown")
        # The menu restores the player's profile (and its screen mode) a moment after it shows:
        # the switch to the window comes after that, and each stretch is checked to run in the
        # screen mode it is reported for.
        time.sleep(2)
        if windowed:
            game.keys("alt+Return")
        time.sleep(args.settle)

        def check_mode(where):
            if game.is_full_screen() == windowed:
                raise RuntimeError(f"{where} did not run {'in a window' if windowed else 'full screen'}")

        check_mode("the menu's stretch")
        # The pointer out of the way of every button, so no glow answers it.
        game.move_pointer(*POINTER_AT_REST)
        menu = game.share_of_core(args.idle_seconds)
        check_mode("the menu's stretch")
        game.click(*MENU_FIRST_BUTTON)
        if game.wait_for_log("Game screen ready: TLocationA", 120) is None:
            raise RuntimeError("the camp was not shown after Continue")
        time.sleep(args.settle)
        check_mode("the camp's stretch")
        camp = game.share_of_core(args.idle_seconds)
        check_mode("the camp's stretch")
    finally:
        game.end()
    return menu, camp


def run_entry(args):
    program = os.path.join(args.build, "bench", "bench_EnterLocation")
    command = ["taskset", "-c", str(args.core), program, "--benchmark_format=json",
               f"--benchmark_repetitions={args.entry_repetitions}"]
    load_before = load_average()
    output = subprocess.run(command, capture_output=True, text=True, check=False).stdout
    load_after = load_average()
    by_location = {}
    for entry in json.loads(output)["benchmarks"]:
        if entry.get("run_type") != "iteration" or entry.get("error_occurred"):
            continue
        # "EnterLocation/<class>/iterations:5/manual_time"
        name = entry["run_name"].split("/")[1]
        by_location.setdefault(name, []).append(entry)
    return by_location, load_before, load_after


def print_startup(rows, loads):
    shown = [s for s, _, _ in rows if s is not None]
    peaks = [p for _, p, _ in rows if p is not None]
    designed = [d for _, _, d in rows if d is not None]
    before = [s - d for s, _, d in rows if s is not None and d is not None]
    print(f"### Start-up to the main menu (real program, full screen, {len(rows)} starts; load {loads})")
    print()
    print("| what | figure (median, range) | goal | met |")
    print("|---|---|---|---|")
    if len(shown) < len(rows):
        print(f"| starts that never showed the menu | {len(rows) - len(shown)} | 0 | no |")
    if shown:
        late = statistics.median(shown) - MENU_SHOWN_GOAL_S
        print(f"| the main menu shown, from the process's start | {median_and_range(shown, 2)} s "
              f"| within {MENU_SHOWN_GOAL_S:.1f} s (the designed {DESIGNED_SPLASH_AND_TITLE_S:.0f} s of splash "
              f"and title, and the program's start) | {'yes' if late <= 0 else f'no: {late:.2f} s late'} |")
    if designed:
        print(f"| of it: the program's start, to the splash's first update | {median_and_range(before, 2)} s "
              f"| as short as it can be | |")
        print(f"| of it: the splash and the title, to the menu | {median_and_range(designed, 2)} s "
              f"| the designed {DESIGNED_SPLASH_AND_TITLE_S:.0f} s (with the gaps between pictures) | |")
    if peaks:
        print(f"| peak resident memory to the menu (VmHWM) | {median_and_range(peaks)} MB "
              f"| under {PEAK_MEMORY_GOAL_MB:.0f} MB | {'yes' if statistics.median(peaks) < PEAK_MEMORY_GOAL_MB else 'no'} |")
    print()


def print_idle(results, loads, seconds):
    print(f"### At rest in the real program (processor time over {seconds:.0f} s as a share of one core, "
          f"the X server's included; load {loads})")
    print()
    print("| what | program + X server (median, range) | program | X server | goal | met |")
    print("|---|---|---|---|---|---|")
    for label, values in results:
        if not values:
            print(f"| {label} | not measured | | | under {IDLE_GOAL_PERCENT:.0f}% | no |")
            continue
        total = [program + server for program, server in values]
        met = statistics.median(total) < IDLE_GOAL_PERCENT
        print(f"| {label} | {median_and_range(total)}% | {median_and_range([p for p, _ in values])}% "
              f"| {median_and_range([s for _, s in values])}% | under {IDLE_GOAL_PERCENT:.0f}% | {'yes' if met else 'no'} |")
    print()


def print_entry(by_location, load_before, load_after):
    quiet = max(float(load_before.split()[0]), float(load_after.split()[0])) <= QUIET_LOAD
    goal = ENTRY_GOAL_QUIET_MS if quiet else ENTRY_GOAL_LOADED_MS
    print(f"### Entering each location (bench_EnterLocation, medians of the repetitions' means of 5 entries; "
          f"load {load_before} before, {load_after} after)")
    print()
    print("| location | entry | groups | set-up | goal | met |")
    print("|---|---|---|---|---|---|")
    for name in sorted(by_location):
        entries = by_location[name]
        total = [e["real_time"] for e in entries]
        groups = [e.get("groups_ms", 0.0) for e in entries]
        setup = [e.get("setup_ms", 0.0) for e in entries]
        met = statistics.median(total) < goal
        print(f"| {name} | {median_and_range(total, 0)} ms | {statistics.median(groups):.0f} ms "
              f"| {statistics.median(setup):.0f} ms | under {goal:.0f} ms ({'quiet' if quiet else 'loaded'}) "
              f"| {'yes' if met else 'no'} |")
    print()


def with_pair_goals(table):
    """pairs.py's table with each row's goal and whether the ratio reaches it."""
    lines = []
    for line in table.splitlines():
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if line.startswith("| program"):
            line = "| program | ours | against | ours (median) | against (median) | ratio (median) | range | goal | met |"
        elif line.startswith("|") and len(cells) == 9 and not line.startswith("|---"):
            need = float(cells[7]) if cells[7] else 1.0
            goal = pair_goal(cells[1], cells[2], need)
            try:
                met = "yes" if float(cells[5]) >= goal else "no"
            except ValueError:
                met = cells[8]
            cells[7], cells[8] = f"{goal:g}", met
            line = "| " + " | ".join(cells) + " |"
        lines.append(line)
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build/bench")
    parser.add_argument("--core", type=int, default=5)
    parser.add_argument("--only", default="startup,idle,entry,pairs")
    parser.add_argument("--starts", type=int, default=5)
    parser.add_argument("--idle-rounds", type=int, default=1)
    parser.add_argument("--idle-seconds", type=float, default=30.0)
    parser.add_argument("--settle", type=float, default=5.0, help="seconds at rest before a stretch")
    parser.add_argument("--entry-repetitions", type=int, default=3)
    parser.add_argument("--pair-runs", type=int, default=3)
    parser.add_argument("--forms", default="", help="the vector forms to run the pairs under (default: each the "
                        "processor runs)")
    args = parser.parse_args()
    args.build = os.path.abspath(args.build)
    args.game = os.path.join(args.build, "game", "app", "game")
    args.data = os.path.join(args.build, "sampledata")
    wanted = set(args.only.split(","))

    started = time.monotonic()
    print(f"# Report: {time.strftime('%Y-%m-%d %H:%M UTC', time.gmtime())}, core {args.core}, "
          f"build {args.build}, load {load_average()}")
    print()
    sys.stdout.flush()

    work = tempfile.mkdtemp(prefix="plox-report-")
    x_server = XServer() if wanted & {"startup", "idle"} else None
    try:
        if "startup" in wanted:
            before = load_average()
            rows = measure_startup(args, x_server, work)
            print_startup(rows, f"{before} before, {load_average()} after")
            sys.stdout.flush()
        if "idle" in wanted:
            before = load_average()
            menu = {False: [], True: []}
            camp = {False: [], True: []}
            try:
                player = prepare_camp_player(args, x_server, work)
                for round_index in range(args.idle_rounds):
                    for windowed in (False, True):
                        m, c = measure_idle(args, x_server, work, player, windowed, round_index)
                        menu[windowed].append(m)
                        camp[windowed].append(c)
            except RuntimeError as error:
                print(f"idle: {error}")
            print_idle([("the main menu at rest, full screen", menu[False]),
                        ("the main menu at rest, window", menu[True]),
                        ("the camp standing still, full screen", camp[False]),
                        ("the camp standing still, window", camp[True])],
                       f"{before} before, {load_average()} after", args.idle_seconds)
            sys.stdout.flush()
    finally:
        if x_server is not None:
            x_server.close()
        shutil.rmtree(work, ignore_errors=True)

    if "entry" in wanted:
        print_entry(*run_entry(args))
        sys.stdout.flush()
    if "pairs" in wanted:
        forms = args.forms.split(",") if args.forms else processor_forms()
        for form in forms:
            print(f"### The pairs (bench/pairs.py), vector form {form} (PLOX_SIMD={form})")
            print()
            sys.stdout.flush()
            output = subprocess.run([sys.executable, os.path.join(HERE, "pairs.py"), "--build", args.build,
                                     "--runs", str(args.pair_runs), "--core", str(args.core), "--simd", form],
                                    capture_output=True, text=True, check=False).stdout
            print(with_pair_goals(output))
            print()
            sys.stdout.flush()
    print(f"Report took {(time.monotonic() - started) / 60:.1f} min.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
