#!/usr/bin/python3
"""A stand-in desktop portal: owns org.freedesktop.portal.Desktop on the
session bus of DBUS_SESSION_BUS_ADDRESS and answers Inhibit as a real portal
does, with a Request object the caller closes to release the inhibition.

Writes one line per event to stdout, flushed at once, for the test to read:
  ready
  inhibit <request path> <flags> <sender>
  close <request path> <sender>
  vanished <sender>      (a caller left the bus: a portal drops its inhibitions)
"""
import sys

from gi.repository import Gio, GLib

INTERFACES = """
<node>
  <interface name="org.freedesktop.portal.Inhibit">
    <method name="Inhibit">
      <arg type="s" name="window" direction="in"/>
      <arg type="u" name="flags" direction="in"/>
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="o" name="handle" direction="out"/>
    </method>
    <property name="version" type="u" access="read"/>
  </interface>
  <interface name="org.freedesktop.portal.Request">
    <method name="Close"/>
    <signal name="Response">
      <arg type="u" name="response"/>
      <arg type="a{sv}" name="results"/>
    </signal>
  </interface>
</node>
"""
NODE = Gio.DBusNodeInfo.new_for_xml(INTERFACES)
INHIBIT, REQUEST = NODE.interfaces
requests = {}  # path -> registration id
watched = set()
counter = [0]


def say(line):
    print(line, flush=True)


def request_path(sender, options):
    # The portal's rule: /org/freedesktop/portal/desktop/request/SENDER/TOKEN,
    # SENDER the caller's unique name without ':' and with '.' as '_'.
    counter[0] += 1
    token = options.get("handle_token", "t%d" % counter[0])
    return "/org/freedesktop/portal/desktop/request/%s/%s" % (sender[1:].replace(".", "_"), token)


def on_request_call(connection, sender, path, interface, method, parameters, invocation):
    say("close %s %s" % (path, sender))
    connection.unregister_object(requests.pop(path))
    invocation.return_value(None)


def on_inhibit_call(connection, sender, path, interface, method, parameters, invocation):
    window, flags, options = parameters.unpack()
    handle = request_path(sender, options)
    if handle not in requests:
        requests[handle] = connection.register_object(handle, REQUEST, on_request_call, None, None)
    if sender not in watched:
        watched.add(sender)
        Gio.bus_watch_name_on_connection(connection, sender, Gio.BusNameWatcherFlags.NONE, None,
                                         lambda _c, name: say("vanished %s" % name))
    say("inhibit %s %d %s" % (handle, flags, sender))
    invocation.return_value(GLib.Variant("(o)", (handle,)))


def on_get_property(connection, sender, path, interface, name):
    return GLib.Variant("u", 3)


def on_bus(connection, name):
    connection.register_object("/org/freedesktop/portal/desktop", INHIBIT, on_inhibit_call, on_get_property, None)


def main():
    loop = GLib.MainLoop()
    Gio.bus_own_name(Gio.BusType.SESSION, "org.freedesktop.portal.Desktop", Gio.BusNameOwnerFlags.NONE,
                     on_bus, lambda *_: say("ready"), lambda *_: loop.quit())
    loop.run()
    return 1


if __name__ == "__main__":
    sys.exit(main())
