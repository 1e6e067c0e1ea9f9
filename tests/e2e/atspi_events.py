#!/usr/bin/python3
"""Listens on the AT-SPI bus for SECONDS and prints every change of an accessible name or
description as it arrives: the event's type, the object's role and its new text, separated
by tabs, a line each. Prints "listening" once registered. Run by /usr/bin/python3, whose
modules include pyatspi (python3-pyatspi)."""
import sys

import pyatspi
from gi.repository import GLib

KINDS = ("object:property-change:accessible-name", "object:property-change:accessible-description")


def clean(text):
    return str(text or "").replace("\t", " ").replace("\n", " ")


def heard(event):
    # The text as the object has it now, as a screen reader reads it on the event.
    try:
        source = event.source
        role = source.getRoleName()
        text = source.description if event.type.endswith("description") else source.name
    except Exception:
        return
    sys.stdout.write("\t".join((event.type, role, clean(text))) + "\n")
    sys.stdout.flush()


def main():
    seconds = float(sys.argv[1])
    for kind in KINDS:
        pyatspi.Registry.registerEventListener(heard, kind)
    GLib.timeout_add(int(seconds * 1000), lambda: pyatspi.Registry.stop() or False)
    print("listening", flush=True)
    pyatspi.Registry.start()


main()
