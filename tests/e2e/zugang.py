"""Palvaro's windows as the accessibility tree (AT-SPI) shows them, and the X display as xdotool
drives it, for the end-to-end tests."""
import subprocess
import sys
import time

import pyatspi


def programm():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name and "palvaro" in app.name.lower():
            return app
    return None


def alle(knoten, tiefe=0):
    if knoten is None or tiefe > 12:
        return
    yield knoten
    for i in range(knoten.childCount):
        yield from alle(knoten.getChildAtIndex(i), tiefe + 1)


def lesen(app):
    """The list's rows as lists of cell texts, and the texts of every label."""
    zeilen, labels = [], []
    for k in alle(app):
        rolle = k.getRole()
        if rolle in (pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_TREE):
            tabelle = k.queryTable()
            for r in range(tabelle.nRows):
                zeilen.append([tabelle.getAccessibleAt(r, c).name for c in range(tabelle.nColumns)])
        elif rolle == pyatspi.ROLE_LABEL:
            labels.append(k.name or "")
    return zeilen, labels


def lesen_versuchen():
    """The rows and labels as lesen() gives them, or None while the program is not in the tree
    or its tree changes during the read."""
    app = programm()
    if app is None:
        return None
    try:
        return lesen(app)
    except Exception as e:  # the tree changes while it is read
        print("lesen:", e)
        return None


def xdotool(*argumente):
    return subprocess.run(["xdotool", *argumente], check=True, capture_output=True, text=True).stdout.strip()


def fenster(name):
    """The first visible window whose title matches the pattern, or None."""
    gefunden = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name],
                              capture_output=True, text=True).stdout.split()
    return gefunden[0] if gefunden else None


def warten(bedingung, sekunden, was, dazu=lambda: ""):
    """The first true result of bedingung within so many seconds; else the test ends, saying what
    it waited for and what dazu() adds."""
    frist = time.time() + sekunden
    while time.time() < frist:
        try:
            ergebnis = bedingung()
        except Exception as e:  # the tree changes while it is read
            print("lesen:", e)
            ergebnis = None
        if ergebnis:
            return ergebnis
        time.sleep(0.2)
    sys.exit(f"timed out waiting for {was}{dazu()}")


def sichtbar(k):
    return k.getState().contains(pyatspi.STATE_SHOWING)


def finden(rolle, name=None, test=None):
    """The first showing node of the program with the role, the name (without "&") and test."""
    for k in alle(programm()):
        if k.getRole() == rolle and sichtbar(k) and (name is None or k.name.replace("&", "") == name) \
                and (test is None or test(k)):
            return k
    return None


def drücken(knopf):
    """Presses the button or menu item through its action."""
    aktion = knopf.queryAction()
    for i in range(aktion.nActions):
        if aktion.getName(i) in ("Press", "press", "click"):
            aktion.doAction(i)
            return
    aktion.doAction(0)
