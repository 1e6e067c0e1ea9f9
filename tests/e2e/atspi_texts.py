#!/usr/bin/python3
"""Prints what assistive technology reads of every application on the AT-SPI bus: one line
per accessible object, its role, name and description separated by tabs, in tree order.
Run by /usr/bin/python3, whose modules include pyatspi (python3-pyatspi)."""
import sys

import pyatspi


def clean(text):
    return (text or "").replace("\t", " ").replace("\n", " ")


def walk(node, out, depth=0):
    # A tree that changes while it is read (a box closing) ends the branch.
    try:
        out.append("\t".join((node.getRoleName(), clean(node.name), clean(node.description))))
        children = [node.getChildAtIndex(i) for i in range(node.childCount)]
    except Exception:
        return
    if depth < 64:
        for child in children:
            if child is not None:
                walk(child, out, depth + 1)


def main():
    out = []
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None:
            walk(app, out)
    sys.stdout.write("".join(line + "\n" for line in out))


main()
