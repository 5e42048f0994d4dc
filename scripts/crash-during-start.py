#!/usr/bin/env python3
"""Sends fault signals to the real game at random moments of its start-up and counts how many
crashes end as they should: exit code 1, the crash reporter started exactly once, and the mods
switched off in the configuration when the game's own crash step logged that it does so, all
within a bound.

Each trial starts the game in a fresh documents folder with one mod installed, on the virtual
screen the script runs under, with the software Vulkan driver. The crash reporter beside the
game is the tests' argument recorder (named like the reporter), so that every start is counted
and nothing is uploaded. The program files are hard links in a folder of their own below the
build folder, beside a link to the data.

    xvfb-run -a -s "-screen 0 1280x720x24" scripts/crash-during-start.py --trials 1000

Options: --build (the build folder, default build/ci), --trials, --parallel (games at once),
--bound (seconds a crash may take, default 5), --hang (seconds after which a game that has not
ended is taken for hung and killed, default 60: a crash slower than the bound still ends and is
counted with its time), --window (seconds after the log file appears in which the signal falls,
default: measured from one undisturbed start-up), --signal, --keep (folders of failed trials
kept, default 20). Ends with status 1 when any trial failed. SIGTERM
or SIGINT stops it after the trials that are running, with the summary of those that ran.
"""

import argparse
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent


def find_software_vulkan_driver():
    for folder in ("/usr/share/vulkan/icd.d", "/etc/vulkan/icd.d", "/usr/local/share/vulkan/icd.d"):
        if os.path.isdir(folder):
            for name in sorted(os.listdir(folder)):
                if name.startswith("lvp_icd"):
                    return os.path.join(folder, name)
    sys.exit("The software Vulkan driver is not installed (package mesa-vulkan-drivers).")


def link_or_copy(source, target):
    if target.exists() or target.is_symlink():
        target.unlink()
    try:
        os.link(source, target)
    except OSError:
        shutil.copy2(source, target)


def prepare_programs(build):
    game = build / "Binaries" / "Linux" / "Brennix"
    recorder = build / "tests" / "FaultCourier"
    for program in (game, recorder):
        if not program.exists():
            sys.exit(f"{program} is missing: build the targets Brennix and test_argument_recorder first.")
    place = build / "crash-trials"
    binaries = place / "Binaries" / "Linux"
    binaries.mkdir(parents=True, exist_ok=True)
    link_or_copy(game, binaries / "Brennix")
    link_or_copy(recorder, binaries / "FaultCourier")
    data = place / "Data"
    if not data.is_symlink():
        data.symlink_to(ROOT / "Data")
    return binaries / "Brennix", place


def environment(documents, starts):
    env = dict(os.environ)
    env.update({
        "XDG_DOCUMENTS_DIR": str(documents),
        "FERUN_ARGUMENT_STARTS": str(starts),
        "VK_ICD_FILENAMES": VULKAN_DRIVER,
        "ASAN_OPTIONS": "detect_leaks=0:halt_on_error=1:detect_stack_use_after_return=0",
        "UBSAN_OPTIONS": "print_stacktrace=1:halt_on_error=1",
    })
    return env


def new_documents(parent):
    documents = Path(tempfile.mkdtemp(prefix="trial-", dir=parent))
    user_data = documents / "Ferunsoft" / "Brennix"
    (user_data / "Mods" / "One" / "Data").mkdir(parents=True)
    return documents, user_data


def read_text(path):
    try:
        return path.read_text(errors="replace")
    except OSError:
        return ""


def configuration_value(text, key):
    marker = f'name="{key}" value="'
    at = text.find(marker)
    if at < 0:
        return None
    end = text.find('"', at + len(marker))
    return text[at + len(marker):end]


def wait_for_file(path, process, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if path.exists():
            return True
        if process.poll() is not None:
            return False
        time.sleep(0.005)
    return False


def measure_window(game, parent):
    """Seconds from the log file's appearance until the log stops growing: the start-up."""
    documents, user_data = new_documents(parent)
    log = user_data / "Logs" / "Brennix.log"
    process = subprocess.Popen([str(game)], cwd=str(game.parent), env=environment(documents, documents / "starts"),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        if not wait_for_file(log, process, 120):
            sys.exit("The game wrote no log file; is the script running under a virtual screen?")
        appeared = time.monotonic()
        last_size, last_change = -1, appeared
        while time.monotonic() - last_change < 3 and time.monotonic() - appeared < 120:
            size = log.stat().st_size
            if size != last_size:
                last_size, last_change = size, time.monotonic()
            time.sleep(0.05)
        return max(0.5, last_change - appeared)
    finally:
        process.kill()
        process.wait()
        shutil.rmtree(documents, ignore_errors=True)


def run_trial(game, parent, window, bound, hang, signal_number):
    documents, user_data = new_documents(parent)
    starts = documents / "starts"
    log = user_data / "Logs" / "Brennix.log"
    output = open(documents / "output.txt", "wb")
    process = subprocess.Popen([str(game)], cwd=str(game.parent), env=environment(documents, starts),
                               stdout=output, stderr=subprocess.STDOUT)
    result = {"documents": documents}
    try:
        if not wait_for_file(log, process, 120):
            result["outcome"] = "no log file"
            return result
        delay = random.uniform(0, window)
        time.sleep(delay)
        result["delay"] = delay
        if process.poll() is not None:
            result["outcome"] = f"ended by itself with {process.returncode} before the signal"
            return result
        os.kill(process.pid, signal_number)
        sent = time.monotonic()
        try:
            code = process.wait(timeout=hang)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
            result["outcome"] = f"still running {hang} s after the signal"
            return result
        result["seconds"] = time.monotonic() - sent
        result["code"] = code
        # The reporter may still be writing its line when the game has gone.
        deadline = time.monotonic() + 2
        while not starts.exists() and time.monotonic() < deadline:
            time.sleep(0.01)
        text = read_text(log)
        start_count = read_text(starts).count("started\n")
        result["starts"] = start_count
        problems = []
        if result["seconds"] > bound:
            problems.append(f"ended {result['seconds']:.2f} s after the signal")
        if code != 1:
            problems.append(f"exit code {code}")
        if start_count != 1:
            problems.append(f"{start_count} reporter starts")
        if "did not end within" in text:
            problems.append("ended by the watchdog")
        if "Disabling mods ..." in text:
            # The crash step copies the installed list of the game's settings into the file as it
            # is on disk, which may not hold that list yet: the one mod must be in the disabled
            # list, whatever the file's installed list says.
            configuration = read_text(user_data / "Configuration" / "Brennix.xml")
            disabled = configuration_value(configuration, "Mods/Disabled") or ""
            if "Mods disabled." not in text or "/Mods/One" not in disabled or \
                    configuration_value(configuration, "General/TerminatedWithDisableMods") != "1":
                problems.append("mods not disabled")
            result["disabled"] = True
        result["outcome"] = "ok" if not problems else ", ".join(problems)
        return result
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
        output.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default=str(ROOT / "build" / "ci"))
    parser.add_argument("--trials", type=int, default=100)
    parser.add_argument("--parallel", type=int, default=2)
    parser.add_argument("--bound", type=float, default=5.0)
    parser.add_argument("--hang", type=float, default=60.0)
    parser.add_argument("--window", type=float, default=0.0)
    parser.add_argument("--signal", default="SIGSEGV")
    parser.add_argument("--keep", type=int, default=20)
    arguments = parser.parse_args()
    if not os.environ.get("DISPLAY"):
        sys.exit("No DISPLAY: run the script under xvfb-run -a.")

    global VULKAN_DRIVER
    VULKAN_DRIVER = find_software_vulkan_driver()
    game, place = prepare_programs(Path(arguments.build).resolve())
    parent = place / "documents"
    parent.mkdir(exist_ok=True)
    window = arguments.window or measure_window(game, parent)
    signal_number = getattr(signal, arguments.signal)
    print(f"{arguments.trials} trials, {arguments.signal} within {window:.2f} s of the log file's appearance, "
          f"{arguments.bound} s allowed each, {arguments.parallel} at once", flush=True)

    lock = threading.Lock()
    results = []
    failures = []
    next_trial = [0]
    # SIGTERM or SIGINT: no new trials; the ones running finish and the summary counts what ran.
    stopping = threading.Event()
    signal.signal(signal.SIGTERM, lambda *_: stopping.set())
    signal.signal(signal.SIGINT, lambda *_: stopping.set())

    def worker():
        while True:
            with lock:
                if next_trial[0] >= arguments.trials or stopping.is_set():
                    return
                next_trial[0] += 1
            result = run_trial(game, parent, window, arguments.bound, max(arguments.hang, arguments.bound),
                               signal_number)
            with lock:
                results.append(result)
                if result["outcome"] == "ok":
                    shutil.rmtree(result["documents"], ignore_errors=True)
                else:
                    failures.append(result)
                    print(f"trial {len(results)}: {result['outcome']} (signal after {result.get('delay', 0):.3f} s; "
                          f"{result['documents']})", flush=True)
                    if len(failures) > arguments.keep:
                        shutil.rmtree(result["documents"], ignore_errors=True)
                if len(results) % 50 == 0:
                    print(f"{len(results)} trials, {len(failures)} failed", flush=True)

    threads = [threading.Thread(target=worker) for _ in range(max(1, arguments.parallel))]
    for thread in threads:
        thread.start()
    for thread in threads:
        while thread.is_alive():
            thread.join(0.5)

    ok = [result for result in results if result["outcome"] == "ok"]
    seconds = sorted(result["seconds"] for result in ok)
    disabled = sum(1 for result in ok if result.get("disabled"))
    print(f"{len(ok)} of {len(results)} trials ended correctly within {arguments.bound} s "
          f"({disabled} of them after switching the mods off)")
    if seconds:
        print(f"time from signal to exit: median {seconds[len(seconds) // 2]:.3f} s, "
              f"slowest {seconds[-1]:.3f} s")
    # Every trial that ended, the slow ones too: what a player saw.
    ended = [result for result in results if "seconds" in result]
    if ended:
        codes = sorted({result["code"] for result in ended})
        print("exit codes: " + ", ".join(f"{code} x{sum(1 for r in ended if r['code'] == code)}" for code in codes))
        starts = sorted({result["starts"] for result in ended})
        print("reporter starts: " + ", ".join(f"{count} x{sum(1 for r in ended if r['starts'] == count)}"
                                            for count in starts))
        print(f"slowest of all {len(ended)} that ended: {max(result['seconds'] for result in ended):.3f} s; "
              f"{sum(1 for result in ended if result['seconds'] > arguments.bound)} over {arguments.bound} s")
    return 0 if len(ok) == len(results) else 1


if __name__ == "__main__":
    sys.exit(main())
