#!/usr/bin/env python3
"""A long run stays flat: the program for a set time (30 minutes unless told) on a link
with loss and cuts, beside the same program on a calm link measured in the same run.

Two labs of two namespaces each (app and router, joined by a veth pair), built here and
removed however the run ends. Each router answers the program's handshake targets and
its HTTP 204 check, serves DNS for router.test (dnsmasq) and sends a little traffic of
its own (ping), so the calm state is NORMAL. In the hostile lab the router drops a share
of the TCP packets it receives and the app's link goes down for a while at a fixed
period. Every sample prints, for both programs: resident memory (VmRSS), open
descriptors and child processes (the history writer).

Needs root (namespaces, iptables) and is run inside the offline namespace:
  ../shared/offline-run python3 bench/soak/soak.py --host build-release/soak_host [--minutes 30]
Every process it starts is stopped by its PID.
"""
import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

ROUTER = "10.77.0.2"
APP = "10.77.0.1"
FIRST_TARGET_PORT = 4431
CHECK_PORT = 80

# Accepts the handshake targets and answers the check with 204, one thread, no limit.
SERVERS = r"""
import selectors, socket, sys
router, first, check = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
sel = selectors.DefaultSelector()
for port in (first, first + 1, first + 2, check):
    s = socket.socket(); s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    s.bind((router, port)); s.listen(128); s.setblocking(False)
    sel.register(s, selectors.EVENT_READ, port)
answer = b"HTTP/1.1 204 No Content\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"
while True:
    for key, _ in sel.select():
        sock = key.fileobj
        if key.data == "client":
            try:
                data = sock.recv(4096)
                if data:
                    sock.sendall(answer)
            except OSError:
                pass
            sel.unregister(sock); sock.close()
            continue
        try:
            conn, _ = sock.accept()
        except OSError:
            continue
        if key.data == check:
            conn.setblocking(False)
            sel.register(conn, selectors.EVENT_READ, "client")
        else:
            conn.close()
"""


def sh(*args, check=True):
    return subprocess.run(list(args), check=check, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=30)


class Lab:
    def __init__(self, name, work, hostile):
        self.name = name
        self.hostile = hostile
        tag = "%s%d" % (name[0], os.getpid() % 100000)
        self.app_ns = "pel-%s-app" % tag
        self.router_ns = "pel-%s-rt" % tag
        self.app_link = "%sA" % tag
        self.router_link = "%sR" % tag
        self.dir = os.path.join(work, name)
        os.makedirs(self.dir)
        self.children = []  # Popen objects started here, stopped by PID
        self.host = None
        self.steps = 0
        self.states = []

    def build(self):
        sh("ip", "netns", "add", self.app_ns)
        sh("ip", "netns", "add", self.router_ns)
        sh("ip", "link", "add", self.app_link, "type", "veth", "peer", "name", self.router_link)
        sh("ip", "link", "set", self.app_link, "netns", self.app_ns)
        sh("ip", "link", "set", self.router_link, "netns", self.router_ns)
        sh("ip", "-n", self.app_ns, "addr", "add", APP + "/24", "dev", self.app_link)
        sh("ip", "-n", self.router_ns, "addr", "add", ROUTER + "/24", "dev", self.router_link)
        for ns, link in ((self.app_ns, self.app_link), (self.router_ns, self.router_link)):
            sh("ip", "-n", ns, "link", "set", "lo", "up")
            sh("ip", "-n", ns, "link", "set", link, "up")
        sh("ip", "-n", self.app_ns, "route", "add", "default", "via", ROUTER)
        etc = "/etc/netns/" + self.app_ns
        os.makedirs(etc, exist_ok=True)
        with open(etc + "/resolv.conf", "w") as f:
            f.write("nameserver %s\n" % ROUTER)
        hosts = os.path.join(self.dir, "hosts")
        with open(hosts, "w") as f:
            f.write("%s router.test\n" % ROUTER)
        self.start(["ip", "netns", "exec", self.router_ns, sys.executable, "-c", SERVERS, ROUTER,
                    str(FIRST_TARGET_PORT), str(CHECK_PORT)], "servers.log")
        self.start(["ip", "netns", "exec", self.router_ns, "dnsmasq", "--keep-in-foreground",
                    "--conf-file=/dev/null", "--no-resolv", "--no-hosts", "--addn-hosts=" + hosts,
                    "--local=/test/", "--listen-address=" + ROUTER, "--bind-interfaces", "--port=53",
                    "--user=root", "--pid-file=" + os.path.join(self.dir, "dnsmasq.pid")], "dnsmasq.log")
        # About 300 kbit/s of other traffic: between the idle and the busy thresholds.
        self.start(["ip", "netns", "exec", self.router_ns, "ping", "-q", "-n", "-i", "0.02", "-s", "300", APP],
                   "traffic.log")
        if self.hostile:
            sh("ip", "netns", "exec", self.router_ns, "iptables", "-A", "INPUT", "-i", self.router_link, "-p",
               "tcp", "-m", "statistic", "--mode", "random", "--probability", str(LOSS), "-j", "DROP")

    def start(self, command, log):
        out = open(os.path.join(self.dir, log), "wb")
        self.children.append(subprocess.Popen(command, stdout=out, stderr=subprocess.STDOUT,
                                              stdin=subprocess.DEVNULL))
        out.close()

    def start_host(self, host):
        home = os.path.join(self.dir, "home")
        runtime = os.path.join(self.dir, "runtime")
        os.makedirs(os.path.join(home, ".config", "Quillmark"))
        os.makedirs(runtime, mode=0o700)
        with open(os.path.join(home, ".config", "Quillmark", "settings.json"), "w") as f:
            f.write('{"adaptive":false,"manualIntervalSec":2}')
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=home + "/.config",
                   XDG_DATA_HOME=home + "/.local/share", XDG_CACHE_HOME=home + "/.cache",
                   XDG_RUNTIME_DIR=runtime, QT_QPA_PLATFORM="offscreen", TZ="UTC",
                   DBUS_SESSION_BUS_ADDRESS="unix:path=" + os.path.join(self.dir, "no-session-bus"),
                   DBUS_SYSTEM_BUS_ADDRESS="unix:path=" + os.path.join(self.dir, "no-system-bus"))
        err = open(os.path.join(self.dir, "host.log"), "wb")
        self.host = subprocess.Popen(["ip", "netns", "exec", self.app_ns, host, ROUTER, str(FIRST_TARGET_PORT),
                                      str(CHECK_PORT)], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=err, env=env, cwd=self.dir)
        err.close()
        ready = threading.Event()

        def read():
            for raw in self.host.stdout:
                line = raw.decode("utf-8", "replace").rstrip("\n")
                if line == "ready":
                    ready.set()
                elif line.startswith("step "):
                    self.steps += 1
                elif line.startswith("state "):
                    self.states.append(line)

        threading.Thread(target=read, daemon=True).start()
        if not ready.wait(60):
            raise RuntimeError("%s: the program did not show its window" % self.name)
        self.host.stdin.write(b"start\n")
        self.host.stdin.flush()

    def link(self, up):
        sh("ip", "-n", self.app_ns, "link", "set", self.app_link, "up" if up else "down")
        if up:
            # The kernel drops the default route with the link; the network's
            # configuration would put it back, as here.
            sh("ip", "-n", self.app_ns, "route", "replace", "default", "via", ROUTER, check=False)

    def sample(self):
        pid = self.host.pid
        rss = None
        try:
            with open("/proc/%d/status" % pid) as f:
                for line in f:
                    if line.startswith("VmRSS:"):
                        rss = int(line.split()[1]) / 1024.0
            fds = len(os.listdir("/proc/%d/fd" % pid))
        except OSError:
            return None
        kids = 0
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                with open("/proc/%s/stat" % entry) as f:
                    stat = f.read()
                if int(stat.rsplit(")", 1)[1].split()[1]) == pid:
                    kids += 1
            except (OSError, IndexError, ValueError):
                pass
        return rss, fds, kids

    def stop(self):
        if self.host and self.host.poll() is None:
            try:
                self.host.stdin.write(b"close\n")
                self.host.stdin.flush()
                self.host.wait(15)
            except (OSError, subprocess.TimeoutExpired):
                self.host.kill()
                self.host.wait(5)
        for child in self.children:
            if child.poll() is None:
                child.terminate()
                try:
                    child.wait(5)
                except subprocess.TimeoutExpired:
                    child.kill()
                    child.wait(5)
        for ns in (self.app_ns, self.router_ns):
            sh("ip", "netns", "del", ns, check=False)
        shutil.rmtree("/etc/netns/" + self.app_ns, ignore_errors=True)


def load_average():
    with open("/proc/loadavg") as f:
        return f.read().split()[0]


def main():
    global LOSS
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--host", required=True, help="the soak_host program")
    parser.add_argument("--minutes", type=float, default=30.0)
    parser.add_argument("--sample-sec", type=float, default=30.0)
    parser.add_argument("--loss", type=float, default=0.2, help="share of TCP packets the hostile router drops")
    parser.add_argument("--cut-every-sec", type=float, default=180.0)
    parser.add_argument("--cut-sec", type=float, default=20.0)
    args = parser.parse_args()
    LOSS = args.loss
    if os.geteuid() != 0:
        sys.exit("soak: needs root for its namespaces")
    host = os.path.abspath(args.host)
    work = tempfile.mkdtemp(prefix="pelinor-soak-")
    labs = [Lab("soak", work, True), Lab("calm", work, False)]
    # Ended from outside: the labs still go.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    signal.signal(signal.SIGINT, lambda *_: sys.exit(1))
    rows = []
    try:
        for lab in labs:
            lab.build()
        time.sleep(1)
        for lab in labs:
            lab.start_host(host)
        soak, calm = labs
        started = time.monotonic()
        end = started + args.minutes * 60
        next_sample = started
        next_cut = started + args.cut_every_sec
        link_up_at = None
        cuts = 0
        print("soak: %.1f min, %.0f %% TCP loss and a %.0f s link cut every %.0f s; reference: the same program "
              "on a calm link" % (args.minutes, 100 * args.loss, args.cut_sec, args.cut_every_sec))
        print("%7s | %9s %4s %4s %6s | %9s %4s %4s %6s | %5s" % (
            "time", "RSS MB", "fds", "kids", "steps", "calm RSS", "fds", "kids", "steps", "load"))
        sys.stdout.flush()
        while True:
            now = time.monotonic()
            if link_up_at is not None and now >= link_up_at:
                soak.link(True)
                link_up_at = None
            elif link_up_at is None and now >= next_cut and now + args.cut_sec < end:
                soak.link(False)
                cuts += 1
                link_up_at = now + args.cut_sec
                next_cut += args.cut_every_sec
            if now >= next_sample or now >= end:
                samples = [lab.sample() for lab in labs]
                if None in samples:
                    raise RuntimeError("a program ended during the run")
                row = (now - started, samples[0], samples[1], soak.steps, calm.steps)
                rows.append(row)
                print("%6.0fs | %9.1f %4d %4d %6d | %9.1f %4d %4d %6d | %5s" % (
                    row[0], samples[0][0], samples[0][1], samples[0][2], soak.steps,
                    samples[1][0], samples[1][1], samples[1][2], calm.steps, load_average()))
                sys.stdout.flush()
                next_sample += args.sample_sec
            if now >= end:
                break
            time.sleep(0.2)
        print("\nsummary over %.1f min, %d link cuts:" % ((rows[-1][0]) / 60.0, cuts))
        for i, lab in enumerate(labs):
            rss = [r[1 + i][0] for r in rows]
            fds = [r[1 + i][1] for r in rows]
            kids = [r[1 + i][2] for r in rows]
            # After the first two minutes the program has drawn every page it draws.
            settled = [r[1 + i][0] for r in rows if r[0] >= 120] or rss
            print("  %-4s RSS %.1f MB at the start, %.1f MB after 2 min, %.1f MB at the end (max %.1f); "
                  "descriptors %d to %d; children %d to %d; %d steps, %d state changes" % (
                      lab.name, rss[0], settled[0], rss[-1], max(rss), min(fds), max(fds), min(kids), max(kids),
                      lab.steps, len(lab.states)))
    finally:
        for lab in labs:
            lab.stop()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
