"""Plays one whole game of Zorbel by keyboard with Debian's screen reader, Orca, and learns only
what Orca says: every "SPEECH OUTPUT" line of Orca's debug log. Run by scripts/play-with-orca, which
provides the X server, the session bus and speech to a null audio device.

The player's way: Tab through the side panel, each control named as it is reached, onto the board;
the cell under the frame says its group ("4 Felder, 16 Punkte") or that it stands alone. A group is
removed with Space; a lone tile is left with F3 for the next tile that has a partner. Every move must
be heard: what it brought and what now lies under the frame. At the end the name prompt and the high
score window must say the final score; the player types a name and closes the window, then Ctrl+Q
ends the program.

The windows around the board: the high score window opens on the new entry, said with its level,
place, name and points as new, Tab steps through every entry, each said once, and Up and Down step
across the levels; on the board
again, the level option says its place, Orca's status-bar command there says each figure once with
its caption, the score and the tiles left as the last move left them, and "Info" opens the About
box, which must say the name, the version, the description and "Freeware" as it opens, each once
and in this order.

It waits for no words of Orca's own, which change with its version and language: Orca follows the
desktop once it has registered its focus events, and the name prompt may come before or after the
last move's result.

Prints the moves heard, the keys and spoken words per move (without and with the rows Orca reads
whole when the cursor changes rows, as its own setting has it), the speech of one move and of the end,
and what was said on opening each window; exits 1 when the game could not be followed by ear to its
end. With ZORBEL_PLAYER_LOG set, also every key and everything heard as it comes.
"""

import os
import re
import statistics
import subprocess
import sys
import threading
import time

WAIT_SECONDS = 60
MAX_KEYS_PER_MOVE = 3
MAX_MEDIAN_WORDS = 25
PLAYER_NAME = "Leser"
PANEL_CONTROLS = ("Neues Spiel", "normal", "Info", "Bestenliste", "Beenden")
# What a move's result says, e.g. "+12 Punkte, Stand 140, 180 Restfelder".
RESULT = re.compile(r"\+(\d+) Punkte, Stand (\d+), (\d+) Restfelder")
# A line of the log, e.g. "12:00:01.5 - SPEECH OUTPUT: 'Info push button' {'established': ...}".
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)'\s*(?:\{.*|voice=.*)?$")
# The events Orca listens to for the focus, which it registers with the accessibility bus's registry
# once it is about to follow the desktop: from then on it hears the game's window and focus. Each
# version of Orca registers them, whatever it writes in its log and whatever language it speaks.
# The registry names them as D-Bus signals: "window:activate" as "Window:Activate:".
FOCUS_EVENTS = ("Window:Activate:", "Object:StateChanged:Focused")


class Lost(Exception):
    """The game could not be followed by ear."""


class Orca:
    """Orca with its debug log on a terminal, so that Python writes it line by line as it happens."""

    def __init__(self, log_path):
        master, slave = os.openpty()
        self.process = subprocess.Popen(["orca", "--debug-file=/dev/stdout"], stdin=subprocess.DEVNULL,
                                        stdout=slave, stderr=slave)
        os.close(slave)
        self.spoken = []
        self.changed = threading.Condition()
        self.thread = threading.Thread(target=self._read, args=(master, log_path), daemon=True)
        self.thread.start()

    def _read(self, master, log_path):
        with open(log_path, "w", encoding="utf-8") as log, os.fdopen(master, "rb", buffering=0) as terminal:
            pending = b""
            while True:
                try:
                    chunk = terminal.read(65536)
                except OSError:  # the terminal closes with the last process that holds it
                    chunk = b""
                if not chunk:
                    break
                pending += chunk
                *lines, pending = pending.split(b"\n")
                for raw in lines:
                    line = raw.decode("utf-8", "replace").rstrip("\r")
                    log.write(line + "\n")
                    match = SPOKEN.search(line)
                    if match:
                        self._heard(match.group(1).strip())
        with self.changed:
            self.changed.notify_all()

    def _heard(self, text):
        if os.environ.get("ZORBEL_PLAYER_LOG"):
            print(f"  heard {text!r}", flush=True)
        with self.changed:
            self.spoken.append(text)
            self.changed.notify_all()

    def wait_for(self, what, test, since):
        """The index of the first utterance from `since` on that passes test."""
        return self._await(what, lambda: next((i for i in range(since, len(self.spoken)) if test(self.spoken[i])),
                                              None))

    def wait_started(self):
        """Until Orca follows the focus: a game started earlier would show its window unheard."""
        registry = ["gdbus", "call", "--address", accessibility_bus(), "--dest", "org.a11y.atspi.Registry",
                    "--object-path", "/org/a11y/atspi/registry", "--method",
                    "org.a11y.atspi.Registry.GetRegisteredEvents"]

        def listening():
            if self.process.poll() is not None:
                raise Lost("Orca ended before it listened to the focus")
            registered = subprocess.run(registry, capture_output=True, text=True, check=True).stdout
            return all(f"'{event}'" in registered for event in FOCUS_EVENTS)

        wait_until("Orca listening to the focus", listening)

    def _await(self, what, found):
        """What found returns first that is not None, asked whenever Orca's log grows."""
        end = time.monotonic() + WAIT_SECONDS
        with self.changed:
            while True:
                answer = found()
                if answer is not None:
                    return answer
                if self.process.poll() is not None:
                    raise Lost(f"Orca ended while the player waited for {what}")
                left = end - time.monotonic()
                if left <= 0:
                    raise Lost(f"Orca did not say {what} within {WAIT_SECONDS} s")
                self.changed.wait(left)

    def heard(self, since):
        with self.changed:
            return list(self.spoken[since:])

    def stop(self):
        self.process.terminate()
        try:
            self.process.wait(WAIT_SECONDS)
        except subprocess.TimeoutExpired:
            self.process.kill()


def accessibility_bus():
    """The address of the session's accessibility bus."""
    said = subprocess.run(["gdbus", "call", "--session", "--dest", "org.a11y.Bus", "--object-path", "/org/a11y/bus",
                           "--method", "org.a11y.Bus.GetAddress"], capture_output=True, text=True, check=True).stdout
    return re.search(r"'(.*)'", said).group(1)


def press(*keys):
    """Presses the keys one after the other, as quickly as one command of xdotool sends them."""
    if os.environ.get("ZORBEL_PLAYER_LOG"):
        print(f"press {' '.join(keys)}", flush=True)
    subprocess.run(["xdotool", "key", "--clearmodifiers", *keys], check=True)


def wait_until(what, test):
    """Looks every few milliseconds until test passes, for a state that sends no word of itself."""
    end = time.monotonic() + WAIT_SECONDS
    while not test():
        if time.monotonic() > end:
            raise Lost(f"no sign of {what} within {WAIT_SECONDS} s")
        time.sleep(0.02)


# A cell of the row the cursor moved into, other than the cursor's, said by its colour alone: Orca
# reads the whole row when the cursor changes rows, as its setting "speak full row" has it, which
# the player keeps or turns off. Those are Orca's words, not the game's.
ROW_CELL = re.compile(r"(leer|rot|blau|grün|gelb|pink|orange)\.?")


def words(texts):
    """The words the game had said, without the other cells of a row Orca reads whole."""
    return sum(len(text.split()) for text in texts if not ROW_CELL.fullmatch(text))


def row_words(texts):
    return sum(len(text.split()) for text in texts if ROW_CELL.fullmatch(text))


class Player:
    def __init__(self, orca, program):
        self.orca = orca
        self.keys = 0
        self.mark = 0  # the first utterance not yet taken as the answer to a key
        self.game = subprocess.Popen([program], env=dict(os.environ, QT_QPA_PLATFORM="xcb"))

    def key(self, *keys):
        self.keys += len(keys)
        press(*keys)

    def hear(self, what, test, since=None):
        """Waits for Orca to say what passes test, from the utterance since on where given, else from
        the first not yet taken; the utterance. What was heard is taken up to it."""
        if self.game.poll() is not None:
            raise Lost(f"the game ended while the player waited for {what}")
        found = self.orca.wait_for(what, test, self.mark if since is None else since)
        self.mark = max(self.mark, found + 1)
        return self.orca.spoken[found]

    def press_and_hear(self, key, what, test):
        self.key(key)
        return self.hear(what, test)


def contains(text):
    return lambda said: text in said


def tour_side_panel(player):
    """From "Beenden", where the focus starts, keypad Enter asks Orca where the focus is and Tab
    names each control of the side panel; an arrow key changes the level and back, and one more Tab
    reaches the board, where keypad Enter must make no move."""
    player.hear("the window's start", contains("Beenden"))
    # Orca's "where am I": should Orca answer it late and the key reach the game, it must not end it.
    since = player.mark
    player.press_and_hear("KP_Enter", "where the focus is", contains("Beenden"))
    window_speech["Ziffernblock-Enter auf Beenden"] = player.orca.heard(since)[: player.mark - since]
    for control in PANEL_CONTROLS[:-1]:
        player.press_and_hear("Tab", f"the control {control!r}", contains(control))
        if control == "normal":
            player.press_and_hear("Down", "the level schwer", contains("schwer"))
            player.press_and_hear("Up", "the level normal", contains("normal"))
    player.press_and_hear("Tab", "the board's cell", lambda said: said.startswith("Zeile"))
    keep_orcas_key(player)
    return player.press_and_hear("shift+F10", "the preview", contains("Vorschau"))


def keep_orcas_key(player):
    """Keypad Enter twice on the board, Orca's "where am I" in detail, must make no move: the next
    thing the game says is what F2 says, symbols on; F2 again turns them off."""
    since = player.mark
    player.key("KP_Enter", "KP_Enter")
    said = player.press_and_hear("F2", "the symbols on", lambda said: "Symbole an" in said or RESULT.search(said))
    if RESULT.search(said):
        raise Lost(f"keypad Enter on the board made a move: {said!r}")
    heard = player.orca.heard(since)[: player.mark - since]
    window_speech["Ziffernblock-Enter zweimal auf dem Spielfeld, dann F2"] = heard
    player.press_and_hear("F2", "the symbols off", contains("Symbole aus"))


def read_title_and_status_bar(player, score, remaining):
    """Orca's own commands: Insert+Enter on the keypad reads the title, pressed twice quickly the
    status bar, which must say each figure once with its caption: the score and the tiles left as
    the last move's result said them, and the preview's keys. Both presses go in one command, so
    that Orca takes them as pressed twice however busy the machine. Where Orca does not answer Qt's
    question in time, Qt takes the key as its own: here, on a level option, Enter does nothing."""
    player.key("Insert+KP_Enter", "Insert+KP_Enter")
    player.hear("the window's title", contains("Zorbel"))
    since = player.mark
    player.hear("the status bar's preview", contains("Vorschau"))
    heard = player.orca.heard(since)[: player.mark - since]
    said = " ".join(" ".join(heard).replace(".", " ").replace(",", " ").split())
    figures = f"Punkte {score} Restfelder {remaining} Vorschau Menü-Taste oder Umschalt+F10"
    if not said.endswith(figures) or said.count("Punkte") != 1:
        raise Lost(f"the status bar did not say {figures!r} once: {heard!r}")
    window_speech["Statusleiste (Insert+Enter im Ziffernblock, zweimal)"] = heard


def play_moves(player, cell):
    """Plays from what was last heard of the cell under the frame until the game ends; the moves
    as (keys, words, utterances, words of the rows Orca read whole), the last move's result and
    where its speech began."""
    moves = []
    while True:
        keys_before, start = player.keys, player.mark
        if "Felder" not in cell:
            cell = player.press_and_hear("F3", "the next tile with a partner", contains("Felder"))
        said = player.press_and_hear("space", "the move's result", lambda said: RESULT.search(said))
        result = RESULT.search(said)
        over = "Spielende" in said
        if not over:
            cell = said
        heard = player.orca.heard(start)[: player.mark - start]
        moves.append((player.keys - keys_before, words(heard), heard, row_words(heard)))
        if over:
            return moves, result, start


def finish(player, score, since):
    """The end, from the utterance since on where the last move began: the name prompt must say the
    final score, and the high score window too. Orca says the prompt before or after the last move's
    result, as their events reach it."""
    prompt = player.hear("the name prompt", contains("Namen"), since)
    if f"{score} Punkte" not in prompt:
        raise Lost(f"the name prompt did not say the final score {score}: {prompt!r}")
    for character in PLAYER_NAME:
        player.key(character)
    opened = len(player.orca.spoken)
    player.key("Return")
    player.hear("the high score entry", lambda said: (PLAYER_NAME in said and str(score) in said) or NEW.search(said))
    ending = player.orca.heard(since)[: player.mark - since]
    rank = walk_high_scores(player, score, opened)
    step_by_arrows(player, rank)
    player.key("Return")
    player.hear("the main window again", contains("Zorbel"))
    return ending


# What the high score window says of an entry, e.g. "normal, Platz 1: Leser, 523 Punkte" or
# "schwer, Platz 4: frei".
ENTRY = re.compile(r"(leicht|normal|schwer), Platz (\d): (?:frei|.*?, -?\d+ Punkte)")
# What the high score window's description says of the entry just placed, with the window itself,
# should Orca move its focus to the entry silently: "Neuer Eintrag: normal, Platz 1".
NEW = re.compile(r"Neuer Eintrag: normal, Platz (\d)")
LEVELS = ("leicht", "normal", "schwer")
RANKS = 5
# The speech of the windows around the board, for the report.
window_speech = {}


def said_once(player, what, since, text):
    """Fails unless text was said exactly once from since up to the utterance last heard."""
    heard = " ".join(player.orca.heard(since)[: player.mark - since])
    if heard.count(text) != 1:
        raise Lost(f"{what} was not said once: {heard!r}")
    return heard


def walk_high_scores(player, score, opened):
    """The high score window, opened after the new entry: its opening speech must say the entry with
    its level, place, name and points, marked as new, or, should Orca have moved its focus there
    silently, the window's description must say the new entry's place; then Tab steps through
    every place, level by level and round past "Schliessen" back to the new entry, each said once,
    the new one with its name and points. Returns the new entry's rank."""
    opening = " ".join(player.orca.heard(opened)[: player.mark - opened])
    new = re.search(rf"normal, Platz (\d): {PLAYER_NAME}, {score} Punkte, neu", opening) or NEW.search(opening)
    if not new:
        raise Lost(f"the high score window did not open on the new entry, said as new: {opening!r}")
    window_speech["Bestenliste nach dem neuen Eintrag"] = player.orca.heard(opened)[: player.mark - opened]
    said_once(player, "the new entry", opened, new.group(0))
    start = (LEVELS.index("normal"), int(new.group(1)))
    places = [(level, rank) for level in range(len(LEVELS)) for rank in range(1, RANKS + 1)]
    order = places[places.index(start) + 1 :] + [None] + places[: places.index(start) + 1]
    for place in order:
        since = player.mark
        if place is None:
            player.press_and_hear("Tab", "the close button", contains("Schliessen"))
            continue
        prefix = f"{LEVELS[place[0]]}, Platz {place[1]}: "
        said = player.press_and_hear("Tab", f"the entry {prefix!r}", lambda said, p=prefix: p in said)
        entry = ENTRY.search(said[said.index(prefix) :])
        if not entry:
            raise Lost(f"the entry {prefix!r} did not say its name and points or that it is free: {said!r}")
        said_once(player, f"the entry {prefix!r}", since, entry.group(0))
        if place == start and f"{PLAYER_NAME}, {score} Punkte, neu" not in said:
            raise Lost(f"the new entry did not say its name and points as new: {said!r}")
        window_speech.setdefault("Tab zum nächsten Eintrag", player.orca.heard(since)[: player.mark - since])
    return start[1]


def step_by_arrows(player, rank):
    """From the new entry, "normal" and its rank, Up steps to each place before it and on to the
    last of "leicht"; Down from there reaches the first of "normal", said once."""
    for level, place in [("normal", r) for r in range(rank - 1, 0, -1)] + [("leicht", RANKS)]:
        prefix = f"{level}, Platz {place}: "
        player.press_and_hear("Up", f"the entry {prefix!r}", lambda said, p=prefix: p in said)
    since = player.mark
    prefix = "normal, Platz 1: "
    said = player.press_and_hear("Down", f"the entry {prefix!r}", lambda said: prefix in said)
    said_once(player, f"the entry {prefix!r}", since, said[said.index(prefix) :].rstrip("."))
    window_speech["Pfeil ab vom letzten Platz von leicht"] = player.orca.heard(since)[: player.mark - since]


def program_version(program):
    """The version the program names, e.g. "3.0"."""
    said = subprocess.run([program, "--version"], capture_output=True, text=True, check=True).stdout
    return said.split()[-1]


def visit_level_and_about_box(player, version, result):
    """From the board: Tab to the level option, which says its place among three; choosing "schwer"
    says that it counts from the next game on; back on "normal", Orca's commands read the title and
    the status bar with the game's last result; "Info" opens the About box, whose opening speech
    must hold the program's name, its version and "Freeware"; Tab leads back to the board."""
    for control in ("Beenden", "Neues Spiel"):
        player.press_and_hear("Tab", f"the control {control!r}", contains(control))
    player.press_and_hear("Tab", "the level normal in its place", contains("2 von 3"))
    since = player.mark
    player.press_and_hear("Down", "the level schwer in its place", contains("3 von 3"))
    chosen = said_once(player, "the level schwer", since, "schwer")
    if "gilt ab dem nächsten Spiel" not in chosen:
        raise Lost(f"choosing schwer did not say when it counts: {chosen!r}")
    window_speech["Level schwer gewählt"] = player.orca.heard(since)[: player.mark - since]
    player.press_and_hear("Up", "the level normal again", contains("normal"))
    read_title_and_status_bar(player, result.group(2), result.group(3))
    player.press_and_hear("Tab", "the control 'Info'", contains("Info"))
    since = player.mark
    player.press_and_hear("space", "the About box", contains("Freeware"))
    parts = ("Zorbel", f"Version {version}", "Freeware")
    for part in parts:
        heard = said_once(player, f"the About box's {part!r}", since, part)
    if [heard.index(part) for part in parts] != sorted(heard.index(part) for part in parts):
        raise Lost(f"the About box did not say {', '.join(parts)} in this order: {heard!r}")
    description = heard[heard.index(parts[1]) + len(parts[1]) : heard.index(parts[2])].strip(" ,.")
    said_once(player, f"the About box's description {description!r}", since, description)
    window_speech["Info"] = player.orca.heard(since)[: player.mark - since]
    # Orca 43 names the button that has the focus again, Orca 48 only the window.
    player.press_and_hear("Return", "the main window again", contains("Zorbel"))
    player.press_and_hear("Tab", "the control 'Bestenliste'", contains("Bestenliste"))
    player.press_and_hear("Tab", "the board's cell", lambda said: said.startswith("Zeile"))


def report_windows():
    """Prints what Orca said on opening each window around the board, and on the steps checked there."""
    for what, texts in window_speech.items():
        print(f"{what}, wie Orca es sprach:")
        for text in texts:
            print(f"  {text}")


def after_the_end(player):
    """The keys that tell what they did although nothing moves: F3 with no group left, the
    symbols on and off, and a new game; then Ctrl+Q ends the program."""
    player.press_and_hear("F3", "that no tile has a partner", contains("Kein Feld hat mehr einen Partner"))
    player.press_and_hear("F2", "the symbols on", contains("Symbole an"))
    player.press_and_hear("F2", "the symbols off", contains("Symbole aus"))
    player.press_and_hear("ctrl+n", "the new game", contains("Neues Spiel, Level normal, 240 Restfelder"))
    player.key("ctrl+q")
    if player.game.wait(WAIT_SECONDS) != 0:
        raise Lost(f"Ctrl+Q ended the program with exit status {player.game.returncode}")


def report(moves, ending):
    """Prints the figures and the speech of a move with F3 and of the end; true when both figures
    keep within their limits."""
    keys = sum(move[0] for move in moves) / len(moves)
    median = statistics.median(move[1] for move in moves)
    rows = statistics.median(move[1] + move[3] for move in moves)
    print(f"{len(moves)}/{len(moves)} Züge gehört, {keys:.2f} Tasten je Zug (höchstens {MAX_KEYS_PER_MOVE}), "
          f"im Median {median} gesprochene Wörter je Zug (höchstens {MAX_MEDIAN_WORDS}), "
          f"{rows} mit den Zeilen, die Orca ganz liest")
    print("Ein Zug mit F3, wie Orca ihn sprach:")
    for text in min((move for move in moves if move[0] == 2), key=lambda move: abs(move[1] - median),
                    default=moves[-1])[2]:
        print(f"  {text}")
    print("Das Spielende, wie Orca es sprach:")
    for text in ending:
        print(f"  {text}")
    return keys <= MAX_KEYS_PER_MOVE and median <= MAX_MEDIAN_WORDS


def start_desktop(work):
    """A window manager and the accessibility switch that a desktop session sets for Orca."""
    ready = os.path.join(work, "openbox-ready")
    openbox = subprocess.Popen(["openbox", "--startup", f"touch {ready}"], stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    subprocess.run(["gdbus", "call", "--session", "--dest", "org.a11y.Bus", "--object-path", "/org/a11y/bus",
                    "--method", "org.freedesktop.DBus.Properties.Set", "org.a11y.Status", "IsEnabled",
                    "<true>"], check=True, stdout=subprocess.DEVNULL)
    wait_until("the window manager's start", lambda: os.path.exists(ready))
    return openbox


def main():
    program, work = sys.argv[1], os.getcwd()
    openbox = start_desktop(work)
    orca = Orca(os.path.join(work, "orca.log"))
    player = None
    try:
        orca.wait_started()
        player = Player(orca, program)
        player.mark = len(orca.spoken)
        cell = tour_side_panel(player)
        moves, result, last_move = play_moves(player, cell)
        ending = finish(player, int(result.group(2)), last_move)
        visit_level_and_about_box(player, program_version(program), result)
        after_the_end(player)
        report_windows()
        return 0 if report(moves, ending) else 1
    except Lost as lost:
        print(f"Nicht nach Gehör zu Ende gespielt: {lost}")
        print("Zuletzt gehört:")
        for text in orca.heard(max(0, len(orca.spoken) - 15)):
            print(f"  {text}")
        return 1
    finally:
        if player is not None and player.game.poll() is None:
            player.game.kill()
        orca.stop()
        openbox.terminate()


if __name__ == "__main__":
    sys.exit(main())
