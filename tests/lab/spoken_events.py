#!/usr/bin/env python3
"""Prints what a screen reader is told on the accessibility bus: one JSON line per event
(type, the source's role, name and detail1), for SECONDS seconds at most.

    spoken_events.py SECONDS

The first line, {"type": "listening"}, comes once the listener is registered."""
import json
import sys

import pyatspi
from gi.repository import GLib


def tell(line):
    sys.stdout.write(json.dumps(line) + "\n")
    sys.stdout.flush()


def on_event(event):
    line = {"type": event.type, "detail1": event.detail1}
    try:
        # Asked now, as a screen reader asks when it handles the event.
        source = event.source
        line["role"] = source.getRoleName()
        line["name"] = source.name
        line["app"] = source.getApplication().name
    except Exception as error:  # the object may be gone already
        line["error"] = str(error)
    tell(line)


def main():
    seconds = int(sys.argv[1])
    pyatspi.Registry.registerEventListener(on_event, "object", "window", "focus")
    GLib.timeout_add(seconds * 1000, pyatspi.Registry.stop)
    GLib.idle_add(lambda: tell({"type": "listening"}) and False)
    pyatspi.Registry.start()


if __name__ == "__main__":
    main()
