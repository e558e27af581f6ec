#!/usr/bin/python3
"""Reduces the figure lines of scripts/bench ("figure NAME VALUE UNIT", several runs) to medians
and prints them as tables beside their targets."""

import statistics
import sys
from collections import defaultdict

MODELS = [29, 32, 33, 34, 35, 36, 56, 61, 62, 63]


def load(path):
    samples = defaultdict(list)
    units = {}
    with open(path) as lines:
        for line in lines:
            parts = line.split()
            if len(parts) == 4 and parts[0] == "figure":
                samples[parts[1]].append(float(parts[2]))
                units[parts[1]] = parts[3]
    return samples, units


def main():
    samples, _ = load(sys.argv[1])

    def med(name):
        values = samples.get(name)
        return statistics.median(values) if values else None

    def count(name):
        return len(samples.get(name, []))

    def verdict(ok):
        return "met" if ok else "MISSED"

    out = []
    loads = [v for k, vs in samples.items() if k.startswith("load.") for v in vs]
    if loads:
        out.append(f"Load average (1 min) before the runs: median {statistics.median(loads):.2f}, "
                   f"max {max(loads):.2f}, {len(loads)} runs")

    if med("machine.stalls_over_20ms_per_10s") is not None:
        out.append(f"Machine stalls (10 s of 1 ms sleeps): median {med('machine.stalls_over_20ms_per_10s'):.0f} "
                   f"over 20 ms, longest median {med('machine.longest_stall_ms'):.0f} ms, max "
                   f"{max(samples['machine.longest_stall_ms']):.0f} ms")

    if med("read.33.settings.exchanger_ms") is not None:
        out.append("\n1. Reads against the wire (115 200 baud; 9 600 for model 36). Medians.")
        out.append("   floor = bytes both ways x 10 bits / baud; s&w = the stop-and-wait client, i.e. "
                   "floor + the emulator's turnaround;")
        out.append("   link/s&w = median of the ratios of samples taken in turn (best of n: fastest link "
                   "sample over fastest s&w sample); target: link/s&w <= 1.05")
        out.append(f"   {'model':>5} {'read':8} {'req':>4} {'bytes':>6} {'floor ms':>9} "
                   f"{'turn us':>8} {'s&w ms':>8} {'link ms':>8} {'link/flr':>8} "
                   f"{'link/s&w':>8}  target")
        for model in MODELS:
            for what in ("settings", "state"):
                p = f"read.{model}.{what}."
                link, floor, sw = med(p + "exchanger_ms"), med(p + "floor_ms"), med(p + "stopwait_ms")
                if None in (link, floor, sw):
                    continue
                out.append(f"   {model:>5} {what:8} {med(p + 'requests'):>4.0f} {med(p + 'bytes'):>6.0f} "
                           f"{floor:>9.1f} {med(p + 'turnaround_us'):>8.0f} {sw:>8.1f} {link:>8.1f} "
                           f"{link / floor:>8.3f} {med(p + 'exchanger_vs_stopwait'):>8.3f}  "
                           f"{verdict(med(p + 'exchanger_vs_stopwait') <= 1.05)}"
                           f"  (n={count(p + 'exchanger_ms')}, best of n: "
                           f"{min(samples[p + 'exchanger_ms']) / min(samples[p + 'stopwait_ms']):.3f})")

    if med("overhead.exchanger.round_trips_per_s") is not None:
        out.append("\n2. Link overhead, unpaced pseudo-terminal (model 33 settings reads). Medians.")
        e, s = "overhead.exchanger.", "overhead.stopwait."
        out.append(f"   {'':24} {'round trips/s':>14} {'CPU us/request':>15} {'emulator CPU us':>16}")
        for label, p in (("DeviceExchanger", e), ("stop-and-wait loop", s)):
            out.append(f"   {label:24} {med(p + 'round_trips_per_s'):>14.0f} "
                       f"{med(p + 'cpu_us_per_request'):>15.1f} "
                       f"{med(p + 'emulator_cpu_us_per_request'):>16.1f}")
        out.append(f"   ratio link / floor (median of per-run ratios): {med('overhead.time_ratio'):.2f}x "
                   f"time per round trip, {med('overhead.cpu_ratio'):.2f}x "
                   f"CPU per request ({med(e + 'requests'):.0f} requests, n={count(e + 'requests')})")

    out_fw = []
    p = "firmware.33."
    if med(p + "exchanger_ms") is not None:
        link, sw = med(p + "exchanger_ms"), med(p + "stopwait_ms")
        ratio = med(p + "exchanger_vs_stopwait")
        out_fw.append(f"   whole file, unpaced, {med(p + 'bytes') / 1024:.0f} KiB, to the final state: link "
                      f"{link:.1f} ms, stop-and-wait {sw:.1f} ms, link / stop-and-wait {ratio:.3f}  "
                      f"target <= 1.10: {verdict(ratio <= 1.10)} (n={count(p + 'exchanger_ms')})")
        if med(p + "written_exchanger_vs_stopwait") is not None:
            ratio = med(p + "written_exchanger_vs_stopwait")
            out_fw.append(f"   whole file, unpaced, until handed to the line: link "
                          f"{med(p + 'exchanger_written_ms'):.2f} ms, stop-and-wait "
                          f"{med(p + 'stopwait_written_ms'):.2f} ms, link / stop-and-wait {ratio:.2f}  "
                          f"target <= 1.10: {verdict(ratio <= 1.10)} "
                          f"(n={count(p + 'exchanger_written_ms')})")
    p = "firmware.36."
    if med(p + "exchanger_ms") is not None:
        link, sw, floor = med(p + "exchanger_ms"), med(p + "stopwait_ms"), med(p + "floor_ms")
        ratio = med(p + "exchanger_vs_floor")
        out_fw.append(f"   chunked, 9 600 baud with echo, {med(p + 'bytes') / 1024:.0f} KiB: floor {floor:.0f} ms, "
                      f"stop-and-wait {sw:.0f} ms, link {link:.0f} ms, link / floor {ratio:.3f} "
                      f"target <= 1.10: {verdict(ratio <= 1.10)}, link / stop-and-wait "
                      f"{med(p + 'exchanger_vs_stopwait'):.3f} (n={count(p + 'exchanger_ms')})")
    if out_fw:
        out.append("\n3. Firmware upload, bootloader greeting to final state. Medians.")
        out.extend(out_fw)

    def startup(label, platform, figure):
        return med(f"startup.{label}.{platform}.{figure}")

    if startup("bare", "xcb", "first_frame_ms") is not None or \
            startup("bare", "offscreen", "first_frame_ms") is not None:
        out.append("\n4. Start-up to the first frame, and peak resident memory. Medians.")
        for platform, subject in (("xcb", "configurator"), ("xcb", "window"),
                                  ("offscreen", "window")):
            bare_f, bare_m = startup("bare", platform, "first_frame_ms"), startup("bare", platform, "peak_rss_mib")
            f, m = startup(subject, platform, "first_frame_ms"), startup(subject, platform, "peak_rss_mib")
            if None in (bare_f, bare_m, f, m):
                continue
            name = "tarn-configurator" if subject == "configurator" else "tarn-bench-window"
            targets = ""
            if platform == "xcb":
                targets = (f"  targets <= 3x: {verdict(f <= 3 * bare_f)}, "
                           f"<= 1.5x: {verdict(m <= 1.5 * bare_m)}")
            out.append(f"   {platform:9} bare {bare_f:7.1f} ms {bare_m:6.1f} MiB | {name:17} "
                       f"{f:7.1f} ms {m:6.1f} MiB | ratio {f / bare_f:5.2f}x time "
                       f"{m / bare_m:5.2f}x memory{targets}")
        for label in ("bare", "window"):
            for platform in ("xcb", "offscreen"):
                phases = [(k.split(".")[-1][:-3], statistics.median(v)) for k, v in samples.items()
                          if k.startswith(f"startup.{label}.{platform}.phase.")]
                if phases:
                    steps = ", ".join(f"{name} {ms:.1f}"
                                      for name, ms in sorted(phases, key=lambda x: x[1]))
                    out.append(f"   tarn-bench-{label} on {platform}, steps ended at (ms): {steps}, "
                               f"first frame {startup(label, platform, 'first_frame_ms'):.1f}")
        pages = sorted({k.split(".")[1] for k in samples if k.startswith("pages.")})
        if pages:
            out.append("   pages (offscreen): " + ", ".join(
                f"{page} {med(f'pages.{page}.widgets'):.0f} widgets"
                + (f" {med(f'pages.{page}.first_paint_ms'):.1f} ms first paint"
                   if med(f'pages.{page}.first_paint_ms') is not None else "")
                for page in pages))

    idle = [("DeviceExchanger + 2 s poll (configurator thread)", "idle.link.cpu_percent"),
            ("  its emulator thread, apart", "idle.link.emulator_cpu_percent"),
            ("tarn-configurator --demo under Xvfb (window + its in-process emulator)",
             "idle.window.xcb.cpu_percent"),
            ("tarn-configurator --demo offscreen (window + its in-process emulator)",
             "idle.window.offscreen.cpu_percent")]
    if any(med(name) is not None for _, name in idle):
        out.append("\n5. Idle cost while connected, state poll every 2 s. Medians, % of one core; "
                   "target < 1 %.")
        for label, name in idle:
            value = med(name)
            if value is not None:
                target = "" if "apart" in label else f"  {verdict(value < 1.0)}"
                out.append(f"   {label:72} {value:7.3f} %{target} (n={count(name)})")

    if med("provision.1.seconds") is not None:
        one = med("provision.1.seconds")
        out.append("\n6. Production line: provisioning at once (write + verify, SQLite journal), "
                   "emulated devices at 115 200 baud. Medians.")
        out.append(f"   {'devices':>7} {'seconds':>8} {'vs one':>7} {'CPU/device ms':>14} "
                   f"{'emulator CPU/device ms':>23}  target")
        for devices in (1, 4, 8, 16):
            p = f"provision.{devices}."
            if med(p + "seconds") is None:
                continue
            ratio = med(p + "seconds") / one
            target = f"<= 1.3x: {verdict(ratio <= 1.3)}" if devices == 16 else ""
            out.append(f"   {devices:>7} {med(p + 'seconds'):8.3f} {ratio:7.2f} "
                       f"{med(p + 'cpu_ms_per_device'):14.2f} "
                       f"{med(p + 'emulator_cpu_ms_per_device'):23.2f}  {target} "
                       f"(n={count(p + 'seconds')})")

    if med("journal.pg.w1.records_per_s") is not None:
        out.append("\n7. Shared journal: records per second into one PostgreSQL server flushing every "
                   "commit, from several connections at once. Medians.")
        out.append(f"   {'writers':>7} {'records/s':>10} {'ms/record':>10} {'server CPU %':>13} "
                   f"{'writers CPU %':>14}")
        for writers in (1, 2, 4, 8, 16):
            p = f"journal.pg.w{writers}."
            if med(p + "records_per_s") is None:
                continue
            out.append(f"   {writers:>7} {med(p + 'records_per_s'):10.0f} "
                       f"{med(p + 'ms_per_record'):10.2f} {med(p + 'server_cpu_percent'):13.1f} "
                       f"{med(p + 'client_cpu_percent'):14.1f} (n={count(p + 'records_per_s')})")

    print("\n".join(out))


if __name__ == "__main__":
    main()
