#!/usr/bin/env python3
"""An upload server that stops reading: it reads each connection's request head and the
first STALL_BYTES of its body, then reads nothing more and never answers. It watches how
much each connection holds unread in the kernel (what the client sees acknowledged and
has not been read) and, on SIGTERM, writes to REPORT one line per sample, every 20 ms:
"<seconds since the epoch> <body bytes read plus held unread, all connections>".

    stall_server.py ADDR PORT STALL_BYTES REPORT
"""
import fcntl
import selectors
import signal
import socket
import struct
import sys
import termios
import time

addr, port, stall, report = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
listener = socket.create_server((addr, port), backlog=16)
listener.setblocking(False)
sel = selectors.DefaultSelector()
sel.register(listener, selectors.EVENT_READ)
conns = {}  # socket -> [head bytes, body read, most unread, stalled]
samples = []


def unread(sock):
    try:
        return struct.unpack("i", fcntl.ioctl(sock, termios.FIONREAD, b"\0\0\0\0"))[0]
    except OSError:
        return 0


def finish(*_):
    with open(report, "w") as out:
        for when, taken in samples:
            out.write(f"{when:.3f} {taken}\n")
    sys.exit(0)


signal.signal(signal.SIGTERM, finish)
while True:
    for key, _ in sel.select(timeout=0.02):
        if key.fileobj is listener:
            try:
                sock, _ = listener.accept()
            except BlockingIOError:
                continue
            sock.setblocking(False)
            conns[sock] = [b"", 0, 0, False]
            sel.register(sock, selectors.EVENT_READ)
            continue
        sock = key.fileobj
        state = conns[sock]
        want = 65536
        if b"\r\n\r\n" in state[0]:
            want = min(want, stall - state[1])
        try:
            data = sock.recv(want)
        except OSError:
            data = b""
        if not data:
            sel.unregister(sock)
            continue
        if b"\r\n\r\n" not in state[0]:
            state[0] += data
            if b"\r\n\r\n" in state[0]:
                head, body = state[0].split(b"\r\n\r\n", 1)
                state[0] = head + b"\r\n\r\n"
                state[1] += len(body)
        else:
            state[1] += len(data)
        if state[1] >= stall:
            # From here on nothing is read: the kernel's buffer fills and the window closes.
            state[3] = True
            sel.unregister(sock)
    for sock, state in conns.items():
        if state[3]:
            state[2] = max(state[2], unread(sock))
    if conns:
        samples.append((time.time(), sum(state[1] + state[2] for state in conns.values())))
