"""Plays one whole game of Zorbel as a screen reader user would: every key goes through the
keyboard, and everything the player learns comes from the accessibility bus (names, focus and
property-change events), never from pixels. Run by scripts/play-by-screen-reader, which
provides the X server and the session bus.

The player's way: Shift+Tab onto the board; the focused cell says its place, colour and group
("Zeile 12, Spalte 1: rot, 4 Felder, 16 Punkte") or that it stands alone. A group is removed with
Enter, and the game's notification then says the points and the tiles left; a lone tile is left
with F3 for the next tile that has a partner. At the end the name prompt or "Game Over !" is
answered, the high score window closed, and the program ended with Ctrl+Q. Keypad Enter, a screen
reader's own key that leaks through when the reader answers late, is pressed on "Beenden" at the
start and twice on the board: it must neither end the program nor make a move.

Prints the moves, the key presses and the key presses per move; exits 1 when the game could not be
played to its end or took more than MAX_PER_MOVE key presses per move. With ZORBEL_PLAYER_LOG set,
also every key and everything heard.
"""

import os
import re
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

MAX_PER_MOVE = 10
WAIT_SECONDS = 20
PLAYER_NAME = "Leser"
KEYSYMS = {"Tab": 0xFF09, "Return": 0xFF0D, "KP_Enter": 0xFF8D, "F2": 0xFFBF, "F3": 0xFFC0}
SHIFT = 1 << 0
CONTROL = 1 << 2


class Lost(Exception):
    """The game could not be followed through the accessibility bus."""


class Player:
    def __init__(self, program):
        self.events = []
        self.cell = None  # the cell that took the focus last
        self.presses = 0
        self.listener = Atspi.EventListener.new(self._heard)
        for event in ("object:state-changed:focused", "focus:", "object:property-change:accessible-name"):
            self.listener.register(event)
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
        self.game = subprocess.Popen([program], env=env)

    def _heard(self, event):
        self.events.append(event)

    def pump(self, seconds):
        context = GLib.MainContext.default()
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            while context.iteration(False):
                pass
            time.sleep(0.01)

    def wait_for(self, what, test):
        """The first event heard from now on that passes test."""
        end = time.monotonic() + WAIT_SECONDS
        context = GLib.MainContext.default()
        while time.monotonic() < end:
            while self.events:
                event = self.events.pop(0)
                try:
                    if os.environ.get("ZORBEL_PLAYER_LOG"):
                        print(f"  heard {event.type} {event.detail1} {event.source.get_role_name()} "
                              f"{event.source.get_name()!r} {event.source.get_description()!r}", flush=True)
                    if is_focus_on_cell(event):
                        self.cell = event.source
                    if test(event):
                        return event
                except GLib.Error:
                    pass  # about an object that is gone by now, such as a closed dialog's
            if self.game.poll() is not None:
                raise Lost(f"the program ended while waiting for {what}")
            if not context.iteration(False):
                time.sleep(0.005)
        raise Lost(f"nothing heard of {what} within {WAIT_SECONDS} s")

    def press(self, key, modifiers=0):
        """One key press, with the modifiers (an X modifier mask) held: counted as one press."""
        self.presses += 1
        if os.environ.get("ZORBEL_PLAYER_LOG"):
            print(f"press {key} {modifiers}", flush=True)
        if modifiers:
            Atspi.generate_keyboard_event(modifiers, None, Atspi.KeySynthType.LOCKMODIFIERS)
        Atspi.generate_keyboard_event(KEYSYMS.get(key, ord(key[0])), None, Atspi.KeySynthType.SYM)
        if modifiers:
            Atspi.generate_keyboard_event(modifiers, None, Atspi.KeySynthType.UNLOCKMODIFIERS)

    def wait_gone(self, window, what):
        end = time.monotonic() + WAIT_SECONDS
        while time.monotonic() < end:
            try:
                if not window.get_state_set().contains(Atspi.StateType.SHOWING):
                    return
            except GLib.Error:
                return
            self.pump(0.05)
        raise Lost(f"{what} did not close")

    def type_text(self, text):
        for character in text:
            self.press(character)

    @staticmethod
    def focus_main_window():
        """What a desktop's window manager does: the main window takes the keyboard focus when it
        opens and when its dialogs close. The virtual display has no window manager."""
        subprocess.run(["xdotool", "search", "--sync", "--name", "^Zorbel [0-9.]*$", "windowfocus", "--sync"],
                       check=True, stdout=subprocess.DEVNULL)

    def find_game(self):
        """The main window, once it is on the bus and has the keyboard focus."""
        self.focus_main_window()
        end = time.monotonic() + WAIT_SECONDS
        while time.monotonic() < end:
            desktop = Atspi.get_desktop(0)
            for i in range(desktop.get_child_count()):
                app = desktop.get_child_at_index(i)
                if app is not None and app.get_process_id() == self.game.pid:
                    for j in range(app.get_child_count()):
                        window = app.get_child_at_index(j)
                        if window is not None and window.get_name().startswith("Zorbel"):
                            return window
            self.pump(0.2)
        raise Lost("the main window never appeared on the accessibility bus")


def is_focus_on_cell(event):
    return (event.type.startswith("object:state-changed:focused") and event.detail1 == 1
            and event.source.get_role() == Atspi.Role.TABLE_CELL)


def is_focus(event):
    return event.type.startswith("object:state-changed:focused") and event.detail1 == 1


def has_group(cell):
    return cell.get_name().endswith("Punkte")


# What the game's notification says of a move, e.g. "+12 Punkte, Stand 140, 180 Restfelder. Hier: …".
RESULT = re.compile(r"^\+\d+ Punkte, Stand \d+, (\d+) Restfelder\. ")


def is_notification(event):
    return (event.type.startswith("object:property-change:accessible-name")
            and event.source.get_role() == Atspi.Role.NOTIFICATION)


def is_result(event):
    return is_notification(event) and RESULT.search(event.source.get_name())


def window_of(accessible):
    while accessible is not None:
        parent = accessible.get_parent()
        if parent is None or parent.get_role() == Atspi.Role.APPLICATION:
            return accessible
        accessible = parent
    return None


def play(program):
    player = Player(program)
    try:
        main = player.find_game()
        player.pump(1.0)
        player.events.clear()
        # Keypad Enter is the screen reader's own key, which leaks through when the reader answers
        # late: on "Beenden", where the focus starts, it must not end the program. One step back is
        # the board.
        player.press("KP_Enter")
        player.press("Tab", SHIFT)
        cell = player.wait_for("the board's focus", is_focus_on_cell).source
        board = cell.get_parent()
        keep_the_screen_readers_key(player)
        remaining = 12 * 20
        moves = 0
        while True:
            if not has_group(cell):
                before = cell.get_name()
                player.press("F3")
                cell = player.wait_for("the next tile with a partner", is_focus_on_cell).source
                if not has_group(cell):
                    raise Lost(f"F3 from {before!r} found no group: {cell.get_name()!r}")
            player.press("Return")
            moves += 1
            told = player.wait_for("the move's result", is_result).source.get_name()
            if told.endswith("Spielende."):
                check_table(board, told)
                dialog = player.wait_for(
                    "the end of the game", lambda e: is_focus(e) and window_of(e.source).get_name() != main.get_name()
                )
                break
            left = int(RESULT.search(told).group(1))
            if left >= remaining:
                raise Lost(f"the move did not remove tiles: {told!r}")
            remaining = left
            # The cell under the cursor took the focus again with what it now shows.
            cell = player.cell
        answer_end_of_game(player, dialog, main)
        player.press("q", CONTROL)
        if player.game.wait(WAIT_SECONDS) != 0:
            raise Lost(f"Ctrl+Q ended the program with exit status {player.game.returncode}")
    finally:
        if player.game.poll() is None:
            player.game.kill()
    return moves, player.presses


COLOURS = ("leer", "rot", "blau", "grün", "gelb", "pink", "orange")


def keep_the_screen_readers_key(player):
    """On the board keypad Enter, pressed twice, must make no move: the next thing the game's
    notification says is what F2 says, symbols on, and F2 again turns them off."""
    player.press("KP_Enter")
    player.press("KP_Enter")
    for key, told in (("F2", "Symbole an"), ("F2", "Symbole aus")):
        player.press(key)
        said = player.wait_for(f"what {key} says", is_notification).source.get_name()
        if said != told:
            raise Lost(f"keypad Enter on the board did something: the game said {said!r}, not {told!r}")


def check_table(board, told):
    """The table's twelve rows of twenty cells, each named by its colour and the cursor's by its
    place too, hold as many tiles as the board says."""
    if "Table" not in board.get_interfaces() or (
        Atspi.Table.get_n_rows(board), Atspi.Table.get_n_columns(board)) != (12, 20):
        raise Lost("the board is no table of 12 rows and 20 columns")
    tiles = placed = 0
    for row in range(12):
        for column in range(20):
            name = Atspi.Table.get_accessible_at(board, row, column).get_name()
            place = f"Zeile {row + 1}, Spalte {column + 1}: "
            placed += name.startswith(place)
            colour = name.removeprefix(place).split(",")[0]
            if colour not in COLOURS:
                raise Lost(f"the cell in row {row + 1}, column {column + 1} is named {name!r}")
            tiles += colour != "leer"
    if placed != 1:
        raise Lost(f"{placed} cells tell their place, where the cursor's alone should")
    if int(RESULT.search(told).group(1)) != tiles:
        raise Lost(f"the table holds {tiles} tiles, the game says {told!r}")


def answer_end_of_game(player, focus_event, main):
    """The name prompt: the name and Enter; the high score window opens on the new entry, marked as
    new, and Enter closes it. Or the box "Game Over !", whose button Enter presses."""
    window = last_window = window_of(focus_event.source)
    print(f"Spielende: {window.get_name()!r}, Fokus auf {focus_event.source.get_role_name()}")
    if focus_event.source.get_role() in (Atspi.Role.TEXT, Atspi.Role.ENTRY):
        player.type_text(PLAYER_NAME)
        player.press("Return")
        scores = player.wait_for(
            "the high score window on the new entry",
            lambda e: is_focus(e) and e.source.get_role() == Atspi.Role.LIST_ITEM
            and e.source.get_name().startswith("normal, Platz ") and e.source.get_name().endswith(", neu"),
        )
        last_window = window_of(scores.source)
        print(f"Bestenliste: {last_window.get_name()!r}")
    player.press("Return")
    player.wait_gone(last_window, "the last dialog")
    player.focus_main_window()
    player.wait_for("the main window again", lambda e: is_focus(e) and window_of(e.source).get_name() == main.get_name())


def main():
    if Atspi.init() not in (0, 1):
        print("Der Barrierefreiheitsbus ist nicht erreichbar.")
        return 1
    try:
        moves, presses = play(sys.argv[1])
    except Lost as lost:
        print(f"Nicht zu Ende gespielt: {lost}")
        return 1
    per_move = presses / moves
    print(f"{moves} Züge, {presses} Tastendrücke, {per_move:.2f} je Zug (höchstens {MAX_PER_MOVE})")
    return 0 if per_move <= MAX_PER_MOVE else 1


if __name__ == "__main__":
    sys.exit(main())
