#!/usr/bin/env python3
"""What a screen reader sees of one process, over the AT-SPI bus of the
session in DBUS_SESSION_BUS_ADDRESS.

  atspi_client.py tree PID         one line an accessible: depth, role, name,
                                   'focused' when it has the focus, actions
  atspi_client.py act PID NAME ACTION
                                   does ACTION on the first accessible named
                                   NAME that offers it; prints 'done' or 'none'
"""
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

MAX_NODES = 5000


def application(pid):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def walk(node, depth=0, seen=None):
    """Depth first; the engine's web process is another application whose
    tree is plugged into the view's, and is walked through it."""
    seen = seen if seen is not None else [0]
    if node is None or seen[0] >= MAX_NODES:
        return
    seen[0] += 1
    yield depth, node
    try:
        count = node.get_child_count()
    except Exception:
        return
    for i in range(count):
        try:
            child = node.get_child_at_index(i)
        except Exception:
            continue
        yield from walk(child, depth + 1, seen)


def actions(node):
    action = node.get_action_iface()
    if action is None:
        return []
    return [action.get_action_name(i) for i in range(action.get_n_actions())]


def describe(node):
    states = node.get_state_set()
    focused = "focused" if states.contains(Atspi.StateType.FOCUSED) else "-"
    name = (node.get_name() or "").replace("\n", " ")
    return f"{node.get_role_name()}\t{name}\t{focused}\t{','.join(actions(node))}"


def main(argv):
    app = application(int(argv[2]))
    if app is None:
        print("no-application")
        return 0
    if argv[1] == "tree":
        for depth, node in walk(app):
            try:
                print(f"{depth}\t{describe(node)}")
            except Exception:
                continue
        return 0
    if argv[1] == "act":
        name, wanted = argv[3], argv[4]
        for _, node in walk(app):
            try:
                if node.get_name() == name and wanted in actions(node):
                    node.get_action_iface().do_action(actions(node).index(wanted))
                    print("done")
                    return 0
            except Exception:
                continue
        print("none")
        return 0
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
