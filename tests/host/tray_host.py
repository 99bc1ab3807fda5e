#!/usr/bin/python3
# Does what a desktop's tray host does with a StatusNotifierItem: reads its tooltip and
# its menu over D-Bus (com.canonical.dbusmenu) and, given a label, clicks that entry.
# Prints {"tooltip": ..., "labels": [...]} as JSON; exit 2 when the label is not there.
# Usage: tray_host.py SERVICE [LABEL]
import json
import sys

import dbus


def main():
    service = sys.argv[1]
    wanted = sys.argv[2] if len(sys.argv) > 2 else None
    bus = dbus.SessionBus()
    item = bus.get_object(service, "/StatusNotifierItem")
    properties = dbus.Interface(item, "org.freedesktop.DBus.Properties")
    tooltip = properties.Get("org.kde.StatusNotifierItem", "ToolTip")
    menu_path = properties.Get("org.kde.StatusNotifierItem", "Menu")
    menu = dbus.Interface(bus.get_object(service, menu_path), "com.canonical.dbusmenu")
    menu.AboutToShow(0)
    _, layout = menu.GetLayout(0, -1, dbus.Array([], signature="s"))

    entries = []

    def walk(node):
        ident, props, children = node
        if props.get("type", "standard") != "separator" and "label" in props:
            entries.append((int(ident), str(props["label"]).replace("&", "")))
        for child in children:
            walk(child)

    walk(layout)
    print(json.dumps({"tooltip": " ".join(str(part) for part in tooltip[2:4]),
                      "labels": [label for _, label in entries]}))
    if wanted is None:
        return 0
    for ident, label in entries:
        if label == wanted:
            menu.Event(ident, "clicked", dbus.Int32(0, variant_level=1), dbus.UInt32(0))
            return 0
    return 2


sys.exit(main())
