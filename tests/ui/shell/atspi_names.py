"""Reads the editor's controls over the AT-SPI bus, as a screen reader does, and fails on a
focusable control without a name. Run by atspi_test.sh under a private bus and display."""
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

program = sys.argv[1]
editor = subprocess.Popen([program])
try:
    app = None
    deadline = time.time() + 60
    while app is None and time.time() < deadline:
        if editor.poll() is not None:
            sys.exit(f"the editor ended with {editor.returncode}")
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            child = desktop.get_child_at_index(i)
            if child is not None and child.get_process_id() == editor.pid:
                app = child
        if app is None:
            time.sleep(0.2)
    if app is None:
        sys.exit("the editor never showed up on the accessibility bus")

    # The main window's controls appear once its first showing has laid them out.
    wanted = {"Phrases", "Deutsch", "English"}  # the panes by their captions
    found, unnamed = {}, []
    while time.time() < deadline:
        found.clear()
        unnamed.clear()

        def walk(node, depth=0):
            if node is None or depth > 40:
                return
            states = node.get_state_set()
            role = node.get_role_name()
            name = node.get_name() or ""
            if states.contains(Atspi.StateType.FOCUSABLE) and states.contains(
                    Atspi.StateType.SHOWING):
                if name.strip():
                    found[name] = role
                elif role not in ("menu item", "page tab", "list item", "table cell"):
                    unnamed.append(role)
            if role in ("table", "list", "list box", "tree table"):
                return  # rows and cells are named by their texts; a large table is slow
            for i in range(node.get_child_count()):
                walk(node.get_child_at_index(i), depth + 1)

        walk(app)
        if wanted <= found.keys():
            break
        time.sleep(0.3)
    missing = wanted - found.keys()
    print("named:", ", ".join(f"{n} ({r})" for n, r in sorted(found.items())))
    if missing or unnamed:
        sys.exit(f"not read: {sorted(missing)}; focusable without a name: {unnamed}")
finally:
    editor.terminate()
    editor.wait(10)
