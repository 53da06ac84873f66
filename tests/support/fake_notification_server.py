#!/usr/bin/python3
"""A stand-in for the desktop's notification service, for tests.

    fake_notification_server.py BUS_ADDRESS OUTPUT_FILE [SECONDS]

Owns org.freedesktop.Notifications on the bus at BUS_ADDRESS, appends every
Notify call it answers to OUTPUT_FILE as one JSON line, prints "ready" once
the name is owned, and ends after SECONDS (60 unless given) or on SIGTERM.
"""
import json
import signal
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

NAME = "org.freedesktop.Notifications"
PATH = "/org/freedesktop/Notifications"


class Notifications(dbus.service.Object):
    def __init__(self, bus, output):
        super().__init__(bus, PATH)
        self.output = output
        self.last_id = 0

    @dbus.service.method(NAME, in_signature="susssasa{sv}i", out_signature="u")
    def Notify(self, app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout):
        self.last_id += 1
        record = {
            "id": self.last_id,
            "app_name": str(app_name),
            "replaces_id": int(replaces_id),
            "summary": str(summary),
            "body": str(body),
            "actions": [str(a) for a in actions],
            "hints": {str(k): (str(v) if isinstance(v, dbus.String) else int(v)) for k, v in hints.items()},
            "expire_timeout": int(expire_timeout),
        }
        with open(self.output, "a", encoding="utf-8") as f:
            f.write(json.dumps(record) + "\n")
        return dbus.UInt32(self.last_id)

    @dbus.service.method(NAME, in_signature="", out_signature="as")
    def GetCapabilities(self):
        return ["body"]

    @dbus.service.method(NAME, in_signature="", out_signature="ssss")
    def GetServerInformation(self):
        return ["fake", "vorpane-tests", "1", "1.2"]

    @dbus.service.method(NAME, in_signature="u", out_signature="")
    def CloseNotification(self, notification_id):
        pass


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    address, output = sys.argv[1], sys.argv[2]
    seconds = float(sys.argv[3]) if len(sys.argv) == 4 else 60.0
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.bus.BusConnection(address)
    name = dbus.service.BusName(NAME, bus, do_not_queue=True)
    server = Notifications(bus, output)
    loop = GLib.MainLoop()
    GLib.timeout_add(int(seconds * 1000), loop.quit)
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, loop.quit)
    print("ready", flush=True)
    loop.run()
    del server, name


if __name__ == "__main__":
    main()
