#!/usr/bin/env python3
"""What the program costs while it monitors, shown and minimised.

The real PelinorDesk (with its app module and history writer) runs on a private Xvfb with
openbox, in a network namespace of its own whose one link leads to a lab namespace that
answers its checks: TCP handshakes and the HTTP 204 check from nginx, names from dnsmasq,
all on 192.0.2.0/24 (an address range kept for documentation, never routed) and nowhere
else. A steady ping from the lab keeps the link's traffic between the idle and the busy
thresholds, so the program judges the connection NORMAL; the states it recorded are read
back from its history file afterwards. The checks are aimed at the lab through
PELINOR_LAB_ENDPOINTS, which only a tree configured with -DPELINOR_LAB_ENDPOINTS=ON honours.

For the program, its writer and a minimal Qt window (one QLabel, the same size) measured in
the same run, and beside the writer a Qt program that holds one SQLite file open: CPU
(utime+stime of every thread), voluntary context switches a second (every thread), and RSS,
PSS and USS from /proc/PID/smaps_rollup, with the window shown, then covered by another
window over the whole screen (the program alone), then minimised; the X server's CPU beside
each; then where each process's memory goes, from /proc/PID/smaps grouped by what is mapped.

Everything either program writes goes to a scratch folder (HOME, XDG_*, APPDATA, TMPDIR);
the program's /etc/resolv.conf is a file there, mounted over the real one in its own mount
namespace. Root inside the offline namespace:

    bash scripts/offline.sh python3 bench/ui/cost_bench.py BUILD_DIR [SECONDS]   (default 60)
"""
import argparse
import collections
import os
import re
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

APP_ADDRESS = "192.0.2.10"
ROUTER = "192.0.2.1"
FIRST_TARGET_PORT = 9443
CHECK_PORT = 9080
STATES = ["STOPPED", "IDLE", "NORMAL", "BUSY", "UNSTABLE", "OFFLINE"]


def sh(*command, check=True):
    return subprocess.run(command, check=check, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)


def read(path):
    try:
        with open(path) as f:
            return f.read()
    except OSError:
        return ""


def stop(process, timeout=5):
    if process is None or process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def cpu_ticks(pid):
    stat = read(f"/proc/{pid}/stat")
    if not stat:
        return None
    rest = stat[stat.rindex(")") + 2:].split()
    return int(rest[11]) + int(rest[12])


def kb(text, name):
    match = re.search(rf"^{name}:\s+(\d+) kB", text, re.M)
    return int(match.group(1)) if match else 0


def switches(pid):
    """Voluntary context switches of each live thread, by thread id; None once gone."""
    counts = {}
    try:
        tids = os.listdir(f"/proc/{pid}/task")
    except OSError:
        return None
    for tid in tids:
        match = re.search(r"^voluntary_ctxt_switches:\s+(\d+)", read(f"/proc/{pid}/task/{tid}/status"), re.M)
        if match:
            counts[tid] = int(match.group(1))
    return counts


def memory(pid):
    rollup = read(f"/proc/{pid}/smaps_rollup")
    return {"rss": kb(rollup, "Rss"), "pss": kb(rollup, "Pss"),
            "uss": kb(rollup, "Private_Clean") + kb(rollup, "Private_Dirty")}


def children(pid):
    found = []
    try:
        for tid in os.listdir(f"/proc/{pid}/task"):
            found += [int(c) for c in read(f"/proc/{pid}/task/{tid}/children").split()]
    except OSError:
        pass
    return found


# What a mapping is, from its path; the first rule that matches wins.
GROUPS = [
    ("the program's own code", r"PelinorDesk|/data/app\.so|/app\.so|pelinor-history-writer|ui_label_reference"),
    ("fonts: the files", r"\.(ttf|otf|ttc|pfb|pcf(\.gz)?)$|fontconfig/.*\.cache|/fonts/"),
    ("fonts: FreeType, HarfBuzz, fontconfig", r"libfreetype|libharfbuzz|libfontconfig|libgraphite|libbrotli|libpng"),
    ("ICU", r"libicu"),
    ("D-Bus", r"libQt6DBus|libdbus-1|libsystemd"),
    ("SQL and SQLite", r"libQt6Sql|libsqlite|sqldrivers|\.db-shm$"),
    ("network stack (Qt Network, TLS, Kerberos)",
     r"libQt6Network|libssl|libcrypto|libgssapi|libkrb5|libk5crypto|libkrb5support|libcom_err|libkeyutils|"
     r"libresolv|tls/|libproxy|libbrotli"),
    ("Qt Core", r"libQt6Core"),
    ("Qt Gui and Widgets", r"libQt6Gui|libQt6Widgets|libQt6XcbQpa|libQt6OpenGL|/platforms/|/imageformats/|"
                           r"/xcbglintegrations/|/platformthemes/|/platforminputcontexts/|/iconengines/|"
                           r"/styles/|/generic/"),
    ("GL and X (Mesa, xcb, xkb)", r"libGL|libEGL|libgbm|libdrm|/dri/|libLLVM|libxcb|libX|libxkb|libxshmfence|"
                                  r"libwayland|libelf|libsensors|libvulkan|libz3|libedit"),
    ("window backing store (shared with the X server)", r"^/SYSV|/dev/shm|^/memfd:xorg"),
    ("GLib", r"libglib|libgobject|libgio|libgmodule|libpcre|libffi|libmount|libselinux|libblkid"),
    ("C and C++ runtime", r"libc\.so|libc-|libstdc\+\+|libm\.so|libgcc_s|ld-linux|libpthread|libdl|librt"),
    ("compression and other libraries", r"\.so"),
    ("heap", r"^\[heap\]$"),
    ("locale data, caches and the kernel's pages", r"/locale/|LC_[A-Z]+$|gconv|\.cache$|^\[v"),
    ("stacks", r"^\[stack"),
]


def group_of(path):
    if not path:
        return "anonymous memory (malloc arenas, Qt's caches, thread stacks)"
    for name, pattern in GROUPS:
        if re.search(pattern, path):
            return name
    return "other (" + path.split("/")[-1][:36] + ")"


def breakdown(pid):
    """kB of RSS, PSS and USS of each group of mappings."""
    groups = collections.defaultdict(lambda: [0, 0, 0])
    current = None
    for line in read(f"/proc/{pid}/smaps").splitlines():
        head = line.split(None, 5)
        if head and re.match(r"^[0-9a-f]+-[0-9a-f]+$", head[0]):
            current = groups[group_of(head[5].strip() if len(head) > 5 else "")]
        elif current is not None and line.startswith(("Rss:", "Pss:", "Private_Clean:", "Private_Dirty:")):
            value = int(line.split()[1])
            if line.startswith("Rss:"):
                current[0] += value
            elif line.startswith("Pss:"):
                current[1] += value
            else:
                current[2] += value
    return dict(groups)


class Span:
    """CPU, wake-ups and the largest memory of some processes over a number of seconds.
    Threads come and go (Qt's pool ends idle ones): each thread's switches count from its
    first sighting to its last, read every second."""

    def __init__(self, pids, seconds, xserver):
        ticks0 = {pid: cpu_ticks(pid) for pid in pids}
        first = {pid: switches(pid) or {} for pid in pids}
        last = {pid: dict(first[pid]) for pid in pids}
        names = {}
        x0 = cpu_ticks(xserver)
        began = time.monotonic()
        self.memory = {pid: {"rss": 0, "pss": 0, "uss": 0} for pid in pids}
        for _ in range(seconds):
            time.sleep(1)
            for pid in pids:
                now = memory(pid)
                self.memory[pid] = {k: max(v, now[k]) for k, v in self.memory[pid].items()}
                last[pid].update(switches(pid) or {})
                for tid in last[pid]:
                    names.setdefault((pid, tid), read(f"/proc/{pid}/task/{tid}/comm").strip() or "?")
        wall = time.monotonic() - began
        tick = os.sysconf("SC_CLK_TCK")
        self.cpu = {}
        self.wakeups = {}
        for pid in pids:
            t0, t1 = ticks0[pid], cpu_ticks(pid)
            last[pid].update(switches(pid) or {})
            self.cpu[pid] = (t1 - t0) / tick / wall * 100 if None not in (t0, t1) else float("nan")
            woke = sum(n - first[pid].get(tid, 0) for tid, n in last[pid].items())
            self.wakeups[pid] = woke / wall
        # Wake-ups a second of the first process by thread name, the busiest first.
        by_name = collections.Counter()
        for tid, n in last[pids[0]].items():
            by_name[names.get((pids[0], tid), "?")] += n - first[pids[0]].get(tid, 0)
        self.by_thread = ", ".join(f"{name} {n / wall:.1f}" for name, n in by_name.most_common() if n > 0)
        x1 = cpu_ticks(xserver)
        self.xserver_cpu = (x1 - x0) / tick / wall * 100 if None not in (x0, x1) else float("nan")


class Lab:
    """Two namespaces on one veth link: the program's, and the lab's that answers it."""

    def __init__(self, scratch):
        tag = str(os.getpid())
        self.app, self.lab = f"pcost-app-{tag}", f"pcost-lab-{tag}"
        self.processes = []
        self.scratch = scratch
        sh("ip", "netns", "add", self.app)
        sh("ip", "netns", "add", self.lab)
        a, r = f"pca{tag}"[:15], f"pcr{tag}"[:15]
        sh("ip", "link", "add", a, "type", "veth", "peer", "name", r)
        sh("ip", "link", "set", a, "netns", self.app)
        sh("ip", "link", "set", r, "netns", self.lab)
        for ns, dev, address in ((self.app, a, APP_ADDRESS), (self.lab, r, ROUTER)):
            sh("ip", "-n", ns, "link", "set", "lo", "up")
            sh("ip", "-n", ns, "addr", "add", f"{address}/24", "dev", dev)
            sh("ip", "-n", ns, "link", "set", dev, "up")
        sh("ip", "-n", self.app, "route", "add", "default", "via", ROUTER)
        with open(os.path.join(scratch, "resolv.conf"), "w") as f:
            f.write(f"nameserver {ROUTER}\n")
        with open(os.path.join(scratch, "hosts"), "w") as f:
            f.write(f"{ROUTER} router.test\n")
        os.makedirs(os.path.join(scratch, "nginx"), exist_ok=True)
        listens = "".join(f"    listen {ROUTER}:{p};\n" for p in
                          (FIRST_TARGET_PORT, FIRST_TARGET_PORT + 1, FIRST_TARGET_PORT + 2, CHECK_PORT))
        with open(os.path.join(scratch, "nginx", "nginx.conf"), "w") as f:
            f.write(f"""worker_processes 1;
pid {scratch}/nginx/nginx.pid;
error_log {scratch}/nginx/error.log;
events {{ worker_connections 256; }}
http {{
  access_log off;
  client_body_temp_path {scratch}/nginx/body; proxy_temp_path {scratch}/nginx/proxy;
  fastcgi_temp_path {scratch}/nginx/fcgi; uwsgi_temp_path {scratch}/nginx/uwsgi; scgi_temp_path {scratch}/nginx/scgi;
  server {{
{listens}    location = /generate_204 {{ return 204; }}
    location / {{ return 404; }}
  }}
}}
""")
        log = open(os.path.join(scratch, "lab.log"), "w")
        self.start(log, "nginx", "-c", f"{scratch}/nginx/nginx.conf", "-p", f"{scratch}/nginx/", "-g", "daemon off;")
        self.start(log, "dnsmasq", "--keep-in-foreground", "--no-resolv", "--no-hosts",
                   f"--addn-hosts={scratch}/hosts", "--local=/test/", f"--listen-address={ROUTER}",
                   "--bind-interfaces", "--port=53", "--user=root", f"--pid-file={scratch}/dnsmasq.pid")
        # 20 echoes of 428 bytes a second each way: about 140 kbit/s on the program's link,
        # above the idle threshold (30) and far below the busy one (800).
        self.start(log, "ping", "-q", "-n", "-i", "0.05", "-s", "400", APP_ADDRESS)
        for _ in range(100):
            listening = sh("ip", "netns", "exec", self.lab, "ss", "-ltnu", check=False).stdout
            if f"{ROUTER}:{CHECK_PORT}" in listening and f"{ROUTER}:53" in listening:
                break
            time.sleep(0.05)

    def start(self, log, *command):
        self.processes.append(subprocess.Popen(["ip", "netns", "exec", self.lab, *command],
                                               stdout=log, stderr=log, stdin=subprocess.DEVNULL))

    def command(self, argv):
        """argv run in the program's namespace, with the lab's resolver as its
        /etc/resolv.conf (mounted in a mount namespace of its own); exec all the way, so
        the PID is the program's."""
        resolv = os.path.join(self.scratch, "resolv.conf")
        return ["ip", "netns", "exec", self.app, "unshare", "--mount", "--propagation", "private", "sh", "-c",
                f'mount --bind "$0" /etc/resolv.conf && exec "$@"', resolv, *argv]

    def close(self):
        for p in reversed(self.processes):
            stop(p)
        sh("ip", "netns", "del", self.app, check=False)
        sh("ip", "netns", "del", self.lab, check=False)


def xdotool(env, *args):
    try:
        return subprocess.run(["xdotool", *args], env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                              text=True, timeout=10).stdout.strip()
    except subprocess.TimeoutExpired:
        return ""


def find_window(env, name, seconds=30):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = xdotool(env, "search", "--onlyvisible", "--name", f"^{name}$").splitlines()
        if found:
            return found[0]
        time.sleep(0.05)
    return None


def keep_smaps(pids, folder, name):
    os.makedirs(folder, exist_ok=True)
    for pid in pids:
        threads = [read(f"/proc/{pid}/task/{t}/comm").strip() for t in sorted(os.listdir(f"/proc/{pid}/task"))]
        with open(os.path.join(folder, f"{name}-{pid}.smaps"), "w") as f:
            f.write(f"# {read(f'/proc/{pid}/cmdline').replace(chr(0), ' ')}\n# threads: {', '.join(threads)}\n")
            f.write(read(f"/proc/{pid}/smaps"))


def cover_window(env, cover_program):
    """Another window over the whole screen, on top; the process."""
    process = subprocess.Popen([cover_program, "Cover"], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
    window = find_window(env, "Cover")
    if window:
        xdotool(env, "windowmove", "--sync", window, "0", "0")
        xdotool(env, "windowsize", "--sync", window, "1920", "1080")
        xdotool(env, "windowactivate", "--sync", window)
        xdotool(env, "windowraise", window)
    return process


def measure(name, argv, env, window_name, seconds, minimised_seconds, xserver, start_monitoring, shot, smaps,
            cover_program=None):
    """Starts argv, waits for its window, optionally presses START BOOST, then measures
    the program and its children shown, covered by another window (with cover_program),
    then minimised."""
    log = open(os.path.join(env["HOME"], f"{name}.log"), "w")
    began = time.monotonic()
    process = subprocess.Popen(argv, env=env, stdout=log, stderr=log, stdin=subprocess.DEVNULL)
    result = {"name": name, "process": process}
    try:
        window = find_window(env, window_name)
        if not window:
            result["error"] = f"no window named {window_name} within 30 s"
            return result
        result["first_frame_ms"] = (time.monotonic() - began) * 1000
        if start_monitoring:
            time.sleep(1)
            xdotool(env, "windowactivate", "--sync", window)
            xdotool(env, "key", "--window", window, "space")
        # Start-up work and the first steps' transitions settle.
        time.sleep(5)
        pid = process.pid
        pids = [pid] + children(pid)
        result["pids"] = pids
        result["shown"] = Span(pids, seconds, xserver)
        result["breakdown"] = {p: breakdown(p) for p in pids}
        if smaps:
            keep_smaps(pids, smaps, name)
        if shot:
            subprocess.run(["import", "-window", window, shot], env=env, timeout=20, check=False)
        if cover_program:
            cover = cover_window(env, cover_program)
            try:
                time.sleep(3)  # the last transitions end
                result["covered"] = Span(pids, max(10, seconds // 2), xserver)
            finally:
                stop(cover)
            xdotool(env, "windowactivate", "--sync", window)
            time.sleep(2)
        xdotool(env, "windowminimize", "--sync", window)
        time.sleep(3)  # the last transitions end
        result["minimised"] = Span(pids, minimised_seconds, xserver)
        # Closed as its close button closes it: the program ends and its writer commits.
        subprocess.run(["wmctrl", "-i", "-c", window], env=env, timeout=10, check=False)
        try:
            process.wait(15)
        except subprocess.TimeoutExpired:
            result["error"] = "did not end within 15 s of its window being closed"
        return result
    finally:
        stop(process)
        log.close()


def measure_sql_reference(program, env):
    """The writer's reference: its memory once it holds its file open."""
    process = subprocess.Popen([program, os.path.join(env["TMPDIR"], "reference.db")], env=env,
                               stdin=subprocess.PIPE, stdout=subprocess.DEVNULL)
    try:
        time.sleep(2)
        return memory(process.pid)
    finally:
        process.stdin.close()
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            stop(process)


def recorded_states(data_home):
    for root, _, files in os.walk(data_home):
        for f in files:
            if f.endswith((".sqlite", ".db", ".sqlite3")):
                try:
                    with sqlite3.connect(f"file:{os.path.join(root, f)}?mode=ro", uri=True) as db:
                        return dict(db.execute("SELECT state, count(*) FROM steps GROUP BY state").fetchall())
                except sqlite3.Error:
                    continue
    return None


def mb(kilobytes):
    return kilobytes / 1024


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build", help="a build tree configured with -DPELINOR_LAB_ENDPOINTS=ON")
    parser.add_argument("seconds", nargs="?", type=int, default=60, help="seconds shown (minimised: the same)")
    parser.add_argument("--shot", help="save a picture of the program's window here")
    parser.add_argument("--smaps", help="keep each process's /proc/PID/smaps (shown) in this folder")
    args = parser.parse_args()
    if os.environ.get("PELINOR_OFFLINE") != "1" or os.geteuid() != 0:
        sys.exit("run as root inside the offline namespace: bash scripts/offline.sh python3 " + sys.argv[0])
    build = os.path.abspath(args.build)
    desk = os.path.join(build, "PelinorDesk")
    label = os.path.join(build, "bench/ui/ui_label_reference")
    sql = os.path.join(build, "bench/ui/ui_sql_reference")
    for program in (desk, label, sql):
        if not os.access(program, os.X_OK):
            sys.exit(f"not built: {program}")
    for tool in ("Xvfb", "openbox", "xdotool", "wmctrl", "nginx", "dnsmasq", "dbus-daemon"):
        if not shutil.which(tool):
            sys.exit(f"{tool} is needed")
    seconds = max(10, min(args.seconds, 600))

    scratch = tempfile.mkdtemp(prefix="pelinor-cost-")
    os.chmod(scratch, 0o700)
    processes = []
    lab = None
    try:
        display_number = 150 + os.getpid() % 50
        while os.path.exists(f"/tmp/.X11-unix/X{display_number}"):
            display_number += 1
        display = f":{display_number}"

        def home(name):
            folder = os.path.join(scratch, name)
            for sub in ("config", "data", "cache", "state", "run", "tmp", "appdata"):
                os.makedirs(os.path.join(folder, sub), mode=0o700, exist_ok=True)
            env = {k: v for k, v in os.environ.items() if not k.startswith(("XDG_", "DBUS_", "QT_", "PELINOR_LAB"))}
            env.update(HOME=folder, XDG_CONFIG_HOME=f"{folder}/config", XDG_DATA_HOME=f"{folder}/data",
                       XDG_CACHE_HOME=f"{folder}/cache", XDG_STATE_HOME=f"{folder}/state",
                       XDG_RUNTIME_DIR=f"{folder}/run", TMPDIR=f"{folder}/tmp", APPDATA=f"{folder}/appdata",
                       DISPLAY=display, QT_QPA_PLATFORM="xcb", LANG="C.UTF-8")
            return env

        session = home("session")
        serverlog = open(os.path.join(scratch, "session.log"), "w")
        xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
                                stdout=serverlog, stderr=serverlog)
        processes.append(xvfb)
        for _ in range(200):
            if os.path.exists(f"/tmp/.X11-unix/X{display_number}"):
                break
            time.sleep(0.025)
        processes.append(subprocess.Popen(["openbox", "--sm-disable"], env=session, stdout=serverlog,
                                          stderr=serverlog))
        bus = f"unix:path={scratch}/session/run/bus"
        processes.append(subprocess.Popen(["dbus-daemon", "--session", "--nofork", f"--address={bus}"],
                                          env=session, stdout=serverlog, stderr=serverlog))
        time.sleep(1)
        lab = Lab(scratch)

        desk_env = home("pelinor")
        desk_env.update(DBUS_SESSION_BUS_ADDRESS=bus,
                        PELINOR_LAB_ENDPOINTS=f"{ROUTER}:{FIRST_TARGET_PORT}:{CHECK_PORT}")
        label_env = home("reference")
        label_env.update(DBUS_SESSION_BUS_ADDRESS=bus)

        print(f"{time.strftime('%Y-%m-%d %H:%M UTC', time.gmtime())}, {os.cpu_count()} cores, load average "
              f"{' '.join(read('/proc/loadavg').split()[:3])}; {seconds} s shown, {seconds} s minimised each, "
              f"display {display} with openbox", flush=True)
        program = measure("pelinor", lab.command([desk]), desk_env, "Pelinor", seconds, seconds, xvfb.pid, True,
                          args.shot, args.smaps, cover_program=label)
        reference = measure("reference", [label], label_env, "Label reference", seconds, seconds, xvfb.pid, False,
                            None, args.smaps)
        states = recorded_states(desk_env["XDG_CONFIG_HOME"])
        sql_memory = measure_sql_reference(sql, label_env)
    finally:
        if lab:
            lab.close()
        for p in reversed(processes):
            stop(p)
        load_after = " ".join(read("/proc/loadavg").split()[:3])

    failures = [r["error"] for r in (program, reference) if "error" in r]
    for r in (program, reference):
        if "shown" not in r:
            print(f"{r['name']}: {r.get('error', 'not measured')}")
            shutil.rmtree(scratch, ignore_errors=True)
            return 1

    def row(what, span, pid):
        m = span.memory[pid]
        print(f"  {what:<40} {span.cpu[pid]:6.2f} {span.wakeups[pid]:9.1f} {mb(m['rss']):7.1f} {mb(m['pss']):7.1f} "
              f"{mb(m['uss']):7.1f}")

    print(f"\n  {'':<40} {'CPU %':>6} {'wakeups/s':>9} {'RSS MB':>7} {'PSS MB':>7} {'USS MB':>7}")
    desk_pid, writer = program["pids"][0], (program["pids"][1:] or [None])[0]
    ref_pid = reference["pids"][0]
    for phase in ("shown", "covered", "minimised"):
        row(f"Pelinor, monitoring, {phase}", program[phase], desk_pid)
        if writer:
            row("  its history writer", program[phase], writer)
        if phase == "covered":
            print(f"  {'X server, beside Pelinor':<40} {program[phase].xserver_cpu:6.2f} % CPU")
            continue
        row(f"reference: one QLabel, {phase}", reference[phase], ref_pid)
        if phase == "shown":
            print(f"  {'reference for the writer: SQLite in Qt':<40} {'':>6} {'':>9} {mb(sql_memory['rss']):7.1f} "
                  f"{mb(sql_memory['pss']):7.1f} {mb(sql_memory['uss']):7.1f}")
        print(f"  {'X server, beside Pelinor / the reference':<40} {program[phase].xserver_cpu:6.2f} / "
              f"{reference[phase].xserver_cpu:.2f} % CPU")
    for phase in ("shown", "covered", "minimised"):
        print(f"  Pelinor's wake-ups a second by thread, {phase}: {program[phase].by_thread}")
    print(f"  first frame: Pelinor {program['first_frame_ms']:.0f} ms, reference {reference['first_frame_ms']:.0f} ms")

    if states:
        told = ", ".join(f"{STATES[s] if 0 <= s < len(STATES) else s} {n}" for s, n in sorted(states.items()))
        print(f"  steps in the history file: {told}")
    else:
        failures.append("no steps in the history file")
        print("  steps in the history file: none found")
    normal = bool(states) and max(states, key=states.get) == 2
    if states and not normal:
        failures.append("the program did not judge the connection NORMAL")

    print("\n  where the memory goes, shown (kB: RSS / PSS / USS)")
    columns = [("Pelinor", program["breakdown"][desk_pid])]
    if writer:
        columns.append(("writer", program["breakdown"][writer]))
    columns.append(("QLabel", reference["breakdown"][ref_pid]))
    names = sorted({g for _, b in columns for g, v in b.items() if any(v)},
                   key=lambda g: -columns[0][1].get(g, [0])[0])
    print(f"  {'':<52}" + "".join(f"{c:>22}" for c, _ in columns))
    for g in names:
        cells = []
        for _, b in columns:
            r, p, u = b.get(g, [0, 0, 0])
            cells.append(f"{r:>6} /{p:>6} /{u:>6}" if r or p or u else f"{'-':>22}")
        print(f"  {g[:52]:<52}" + "".join(f"{c:>22}" for c in cells))

    shown = program["shown"]
    goals = [
        ("Pelinor resident at most 45 MB", mb(shown.memory[desk_pid]["rss"]) <= 45),
        (f"its writer resident at most 8 MB (the SQLite-in-Qt reference alone: {mb(sql_memory['rss']):.1f} MB)",
         writer is not None and mb(shown.memory[writer]["rss"]) <= 8),
        ("Pelinor minimised: at most 2 wake-ups a second",
         program["minimised"].wakeups[desk_pid] <= 2.0),
        ("Pelinor covered: at most 2 wake-ups a second",
         program["covered"].wakeups[desk_pid] <= 2.0),
    ]
    print("\n  goals: " + "; ".join(f"{g}: {'met' if ok else 'NOT met'}" for g, ok in goals))
    print(f"  load average at the end {load_after}")
    shutil.rmtree(scratch, ignore_errors=True)
    if failures:
        print("FAILED: " + "; ".join(failures))
        return 1
    return 0


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    sys.exit(main())
