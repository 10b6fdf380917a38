#!/usr/bin/python3
"""Reads the running program through the AT-SPI bus, as a screen reader does.

Checks the accessible tree of the main window (names, roles, the prompts that
label the two fields), follows the keyboard focus through the whole Tab cycle,
and opens each kind of message box to check that it is an alert with its text
and its buttons, transient for the main window.

Runs with Debian's own python3 and python3-pyatspi. Keys go in through xdotool;
every wait has a deadline. Usage: screen_reader.py MAIN_WINDOW_ID
"""

import subprocess
import sys
import time

import pyatspi

CAPTION = "Bernoulliova lemniskáta"
PROMPT_T = "Zadejte horní hodnotu parametru  t [30] "
PROMPT_A = "Zadejte a [200]"
AREA_NAME = "Kreslicí plocha"
AREA_DESCRIPTION = "Zde se kreslí souřadnicové osy a křivka Bernoulliovy lemniskáty."


class Failure(Exception):
    pass


def check(condition, what):
    if not condition:
        raise Failure(what)


def wait_for(seconds, what, probe):
    """Calls probe every 50 ms until it returns something true; returns that."""
    deadline = time.monotonic() + seconds
    last_error = None
    while True:
        try:
            found = probe()
            if found:
                return found
        except Exception as error:  # the tree changes under our feet
            last_error = error
        if time.monotonic() > deadline:
            detail = f" (last error: {last_error})" if last_error else ""
            raise Failure(f"timed out after {seconds} s waiting for {what}{detail}")
        time.sleep(0.05)


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "40", *names], check=True)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "40", text], check=True)


def descendants(node):
    for child in node:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def describe(node):
    return f"{node.getRoleName()} '{node.name}'"


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == "lemniskata" and app.childCount > 0:
            return app
    return None


def top_level(app, role, name):
    for child in app:
        if child is not None and child.getRole() == role and child.name == name:
            return child
    return None


def focused(app):
    for node in descendants(app):
        if node.getState().contains(pyatspi.STATE_FOCUSED) and node.getRole() in (
            pyatspi.ROLE_TEXT,
            pyatspi.ROLE_PUSH_BUTTON,
        ):
            return node
    return None


def labelled_by(node):
    targets = []
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            targets += [relation.getTarget(i) for i in range(relation.getNTargets())]
    return targets


def press_binding(button):
    action = button.queryAction()
    for i in range(action.nActions):
        if action.getName(i) == "Press":
            return action.getKeyBinding(i)
    return None


def x_window(caption):
    out = subprocess.run(
        ["xdotool", "search", "--onlyvisible", "--name", f"^{caption}$"], capture_output=True, text=True
    ).stdout.split()
    return int(out[0]) if out else None


def transient_for(window):
    out = subprocess.run(["xprop", "-id", str(window), "WM_TRANSIENT_FOR"], capture_output=True, text=True).stdout
    # WM_TRANSIENT_FOR(WINDOW): window id # 0x200006
    return int(out.split("#")[1].strip(), 16) if "#" in out else None


def check_window(app):
    frame = wait_for(10, f"a frame named '{CAPTION}'", lambda: top_level(app, pyatspi.ROLE_FRAME, CAPTION))
    nodes = list(descendants(frame))

    def one(role, name):
        found = [n for n in nodes if n.getRole() == role and n.name == name]
        check(len(found) == 1, f"{len(found)} of {pyatspi.Role(role)} '{name}' in the window, expected 1")
        return found[0]

    area = one(pyatspi.ROLE_IMAGE, AREA_NAME)
    check(area.description == AREA_DESCRIPTION, f"the drawing area's description is '{area.description}'")
    for text in (
        "Rovnice smyčky Bernoulliovy lemniskáty jsou dány parametricky",
        "x = at(1 + t^2)/(1 + t^4),",
        "y = at(1 - t^2)/(1 + t^4)",
        "Hodnoty uvedené v hranatých závorkách jsou pouze doporučené pro první kreslení.",
    ):
        one(pyatspi.ROLE_LABEL, text)
    for name in ("OK", "Nové zadání", "Konec"):
        one(pyatspi.ROLE_PUSH_BUTTON, name)

    fields = {}
    for prompt in (PROMPT_T, PROMPT_A):
        label = one(pyatspi.ROLE_LABEL, prompt)
        field = one(pyatspi.ROLE_TEXT, prompt)
        check(label in labelled_by(field), f"the field '{prompt}' is not labelled by its prompt")
        fields[prompt] = field
    unnamed = [describe(n) for n in nodes if n.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_PUSH_BUTTON) and not n.name]
    check(not unnamed, f"unnamed controls: {unnamed}")
    return frame


def check_tab_cycle(app):
    cycle = [
        (pyatspi.ROLE_TEXT, PROMPT_T),
        (pyatspi.ROLE_PUSH_BUTTON, "OK"),
        (pyatspi.ROLE_PUSH_BUTTON, "Nové zadání"),
        (pyatspi.ROLE_TEXT, PROMPT_A),
        (pyatspi.ROLE_PUSH_BUTTON, "Konec"),
        (pyatspi.ROLE_TEXT, PROMPT_T),
    ]

    def focus_is(role, name):
        node = focused(app)
        return node is not None and node.getRole() == role and node.name == name

    for step, (role, name) in enumerate(cycle):
        if step > 0:
            keys("Tab")
        wait_for(10, f"the focus on {pyatspi.Role(role)} '{name}' (step {step})", lambda: focus_is(role, name))


def check_box(app, main_window, caption, text, buttons):
    """The open box: an alert named by its caption, showing its text, with
    exactly these (name, key binding) buttons, transient for the window."""
    box = wait_for(10, f"an alert named '{caption}'", lambda: top_level(app, pyatspi.ROLE_ALERT, caption))
    nodes = list(descendants(box))
    texts = [n.name for n in nodes if n.getRole() == pyatspi.ROLE_LABEL and n.name]
    check(texts == [text], f"the box '{caption}' shows {texts}, expected ['{text}']")
    seen = [(n.name, press_binding(n)) for n in nodes if n.getRole() == pyatspi.ROLE_PUSH_BUTTON]
    check(seen == buttons, f"the box '{caption}' has the buttons {seen}, expected {buttons}")
    window = wait_for(10, f"the X window of the box '{caption}'", lambda: x_window(caption))
    owner = transient_for(window)
    check(owner == main_window, f"the box '{caption}' is transient for {owner}, expected the main window {main_window}")


def box_gone(app, caption):
    return top_level(app, pyatspi.ROLE_ALERT, caption) is None


def main():
    main_window = int(sys.argv[1])
    app = wait_for(20, "the program on the accessibility bus", application)
    check_window(app)
    print("screen reader: the window's tree is right")
    check_tab_cycle(app)  # ends in the t field
    print("screen reader: the focus went round the Tab cycle")

    # A refused entry: the program's own message, with the platform's OK.
    keys("Tab", "space")
    check_box(app, main_window, "lemniskata", "t musí být číslo. Stiskněte tlačítko Nové zadání a zadejte znovu.", [("OK", "")])
    keys("Return")
    wait_for(10, "the message box to close", lambda: box_gone(app, "lemniskata"))

    # An error escaping a handler: the platform's error box.
    keys("shift+Tab")
    wait_for(10, "the focus back in the t field", lambda: (focused(app) or app).name == PROMPT_T)
    type_text("1e400")
    keys("Tab", "Tab", "Tab")
    type_text("5")
    keys("shift+Tab", "shift+Tab", "space")
    check_box(app, main_window, "lemniskata", "Floating point overflow.", [("OK", "")])
    keys("Return")
    wait_for(10, "the error box to close", lambda: box_gone(app, "lemniskata"))

    # The closing question; "&No" keeps the program running.
    keys("Tab", "Tab", "Tab", "Return")
    check_box(app, main_window, "Confirm", "Opravdu chcete skončit?", [("Yes", "Alt+Y"), ("No", "Alt+N")])
    keys("n")
    wait_for(10, "the question to close", lambda: box_gone(app, "Confirm"))
    wait_for(10, "the focus back on 'Konec'", lambda: (focused(app) or app).name == "Konec")
    print("screen reader: the three boxes are right")


if __name__ == "__main__":
    try:
        main()
    except Failure as failure:
        print(f"screen reader: {failure}", file=sys.stderr)
        sys.exit(1)
