#!/usr/bin/env python3
"""Usage: game_check.py SCREENSHOT PAGE-ADDRESS

Plays the game's page in headless Chromium as a player would: waits until the board is painted,
keeps a screenshot of the page in SCREENSHOT, looks at the high score window as a new player sees
it, clears a group with a click and sees the score in the status bar change, plays to the end by
clicks, types a name into the prompt, and finds the entry in the browser's storage and, after the
page is loaded again, in the high score window; switches the symbols on with F2 and finds them on
the next page; then "Beenden" must leave the page saying so. The game's window must stand in the
middle of the page. Any error in the browser's console fails the check. Prints the size of what
the page loads, compressed, and when the board was first painted: figures to compare, never
limits. Exits 1 on a fault."""

import gzip
import io
import sys
import urllib.request

from PIL import Image, ImageChops

from chromium import run_check

# The tile faces of ui/tile_colors.h as the page shows them, and the face of an empty cell.
FACES = {(255, 49, 49), (0, 99, 255), (49, 206, 49), (255, 255, 0), (255, 99, 255), (255, 156, 49)}
EMPTY = (99, 99, 99)
COLUMNS, ROWS, TILE = 20, 12, 25  # game/rules/grid.h, ui/tile_images.h
# Places in the main window's client area (game/main_window/main_window.cpp): the centre of the
# board's tiles, the buttons of the side panel and the score in the status bar.
BOARD_CENTRE = (9 + COLUMNS * TILE / 2, 9 + ROWS * TILE / 2)
HIGH_SCORES_BUTTON = (572, 215)
QUIT_BUTTON = (572, 285)
SCORE_FIELD = (0, 318, 100, 340)
NAME = "Webprobe"
ENTER, CONTROL, F2 = "\ue007", "\ue009", "\ue032"


class Fault(Exception):
    pass


def picture(browser):
    return Image.open(io.BytesIO(browser.screenshot())).convert("RGB")


# White where the page shows a tile's face, black elsewhere.
def face_mask(shot):
    bands = shot.split()
    mask = Image.new("L", shot.size)
    for face in FACES:
        matches = [band.point(lambda value, wanted=wanted: 255 if value == wanted else 0)
                   for band, wanted in zip(bands, face)]
        mask = ImageChops.lighter(mask, ImageChops.multiply(ImageChops.multiply(*matches[:2]), matches[2]))
    return mask


class Board:
    """Where the board lies on the page, found once on the full board of a new game."""

    # The board is where a line across the page meets the faces of many tiles; the program's icon
    # in the title bar has their colours too, but few of them.
    def __init__(self, shot):
        faces = face_mask(shot)
        columns = [x for x, share in enumerate(faces.resize((shot.width, 1), Image.BOX).getdata()) if share > 64]
        rows = [y for y, share in enumerate(faces.resize((1, shot.height), Image.BOX).getdata()) if share > 64]
        if not columns or not rows:
            raise Fault("no board on the page")
        self.centre = ((columns[0] + columns[-1]) / 2, (rows[0] + rows[-1]) / 2)
        self.origin = (round(self.centre[0] - BOARD_CENTRE[0]), round(self.centre[1] - BOARD_CENTRE[1]))

    def cell(self, row, column):
        return (round(self.centre[0] + (column - (COLUMNS - 1) / 2) * TILE),
                round(self.centre[1] + (row - (ROWS - 1) / 2) * TILE))

    def place(self, client):
        return (self.origin[0] + client[0], self.origin[1] + client[1])

    # The colour of every cell, None for an empty one; None for all when a window covers a cell.
    def cells(self, shot):
        colours = [[shot.getpixel(self.cell(row, column)) for column in range(COLUMNS)] for row in range(ROWS)]
        if any(colour not in FACES and colour != EMPTY for line in colours for colour in line):
            return None
        return [[colour if colour in FACES else None for colour in line] for line in colours]

    # How many tiles show a symbol in their middle, in black or white.
    def symbols(self, shot):
        middles = [shot.getpixel(self.cell(row, column)) for row in range(ROWS) for column in range(COLUMNS)]
        return sum(colour in ((0, 0, 0), (255, 255, 255)) for colour in middles)

    def score(self, shot):
        left, top, right, bottom = SCORE_FIELD
        return shot.crop((*self.place((left, top)), *self.place((right, bottom))))


def full_board(shot):
    try:
        board = Board(shot)
    except Fault:
        return None
    cells = board.cells(shot)
    return board if cells and all(all(line) for line in cells) else None


# The cell of the largest group, or None when no tile has a partner: playing greedily scores enough
# for a place in the high score table.
def largest_group(cells):
    seen, best, best_size = set(), None, 1
    for row in range(ROWS):
        for column in range(COLUMNS):
            if cells[row][column] is None or (row, column) in seen:
                continue
            group, todo = {(row, column)}, [(row, column)]
            while todo:
                r, c = todo.pop()
                for n in ((r + 1, c), (r - 1, c), (r, c + 1), (r, c - 1)):
                    if (0 <= n[0] < ROWS and 0 <= n[1] < COLUMNS and n not in group
                            and cells[n[0]][n[1]] == cells[row][column]):
                        group.add(n)
                        todo.append(n)
            seen |= group
            if len(group) > best_size:
                best, best_size = (row, column), len(group)
    return best


def differs(a, b):
    return a.size != b.size or ImageChops.difference(a, b).getbbox() is not None


class Player:
    """Plays the page in `browser`: knows where the board is and how the page looks with no window
    open over it."""

    def __init__(self, browser):
        self.browser = browser
        self.board = None
        self.bare = None

    def shot(self):
        return picture(self.browser)

    # A picture that stays the same from one screenshot to the next: whatever was changing has been painted.
    def settled(self):
        last = [None]
        def same():
            now = self.shot()
            done = last[0] is not None and not differs(now, last[0])
            last[0] = now
            return done
        self.browser.wait_for(same)
        return last[0]

    # Returns the two moments, in seconds after the navigation, between which the board was painted:
    # the last screenshot without it and the first with it were taken then.
    def wait_for_board(self):
        moments = [0.0, 0.0]
        def shown():
            moments[:] = [moments[1], self.browser.run("return performance.now()") / 1000]
            self.board = full_board(self.shot())
            return self.board is not None
        self.browser.wait_for(shown)
        return moments

    # Waits for a board whose tiles show their symbols, which F2 switched on, on this page or the
    # last one.
    def wait_for_symbols(self):
        def shown():
            shot = self.shot()
            try:
                self.board = Board(shot)
            except Fault:
                return False
            return self.board.symbols(shot) > COLUMNS
        self.browser.wait_for(shown)

    def rest(self):
        self.bare = self.settled()
        return self.bare

    def cells(self):
        return self.board.cells(self.shot())

    # The window that opens over the board, other than `other`, once it is painted: the part of the
    # page it changed.
    def window(self, other=None):
        def opened():
            if self.cells() is not None:
                return False
            shot = self.settled()
            self.opened = shot.crop(ImageChops.difference(shot, self.bare).getbbox())
            return other is None or differs(self.opened, other)
        self.browser.wait_for(opened)
        return self.opened

    def close_window(self):
        self.browser.press(ENTER)
        self.browser.wait_for(lambda: self.cells() is not None)
        self.rest()

    def click(self, client):
        self.browser.click(*self.board.place(client))

    def move(self, cells, target):
        self.browser.click(*self.board.cell(*target))
        self.browser.wait_for(lambda: self.cells() != cells)
        return self.settled()

    def play_to_the_end(self, faults):
        before = self.board.score(self.shot())
        cells = self.cells()
        after = self.move(cells, largest_group(cells))
        if not differs(self.board.score(after), before):
            faults.append("the score did not change with the first group cleared")
        moves = 1
        while (cells := self.board.cells(after)) is not None and (target := largest_group(cells)):
            after = self.move(cells, target)
            moves += 1
        print(f"played {moves} moves to the end")


def check_centred(shot, faults):
    background = shot.getpixel((0, 0))
    plain = Image.new("RGB", shot.size, background)
    left, top, right, bottom = ImageChops.difference(shot, plain).getbbox()
    width, height = shot.size
    if abs(left - (width - right)) > 2 or abs(top - (height - bottom)) > 2:
        faults.append(f"the window is not in the middle of the page: {left},{top} to {right},{bottom} "
                      f"on {width}x{height}")


def stored_scores(browser):
    script = """
        const done = arguments[arguments.length - 1];
        const opening = indexedDB.open("/zorbel");
        opening.onerror = () => done(null);
        opening.onsuccess = () => {
            const reading = opening.result.transaction("FILE_DATA").objectStore("FILE_DATA").get("/zorbel/scores.dat");
            reading.onsuccess = () => done(reading.result ? Array.from(reading.result.contents, byte => byte & 255) : null);
            reading.onerror = () => done(null);
        };"""
    return bytes(browser.at("POST", "/execute/async", {"script": script, "args": []}) or [])


def report_figures(browser, page):
    loaded = [page] + browser.run("return performance.getEntriesByType('resource').map(entry => entry.name)")
    sizes = {name: len(gzip.compress(urllib.request.urlopen(name).read(), 9)) for name in loaded}
    print(f"download, each file gzipped (-9): {sum(sizes.values()) / 1e6:.2f} MB")
    for name, size in sorted(sizes.items(), key=lambda item: -item[1]):
        print(f"  {size / 1e6:6.2f} MB  {name.rsplit('/', 1)[-1] or 'index.html'}")


def play(page, screenshot, browser, faults):
    player = Player(browser)
    browser.at("POST", "/url", {"url": page})
    before, after = player.wait_for_board()
    wasm = browser.run("return performance.getEntriesByType('resource')"
                       ".find(entry => entry.name.endsWith('.wasm')).responseEnd")
    print(f"board first painted between {before:.2f} s and {after:.2f} s after navigation "
          f"(the program's download ended at {wasm / 1000:.2f} s)")
    report_figures(browser, page)
    player.rest().save(screenshot)
    check_centred(player.bare, faults)
    player.click(HIGH_SCORES_BUTTON)
    empty_table = player.window()
    player.close_window()
    player.play_to_the_end(faults)
    prompt = player.window()
    browser.press([CONTROL, "a"], *NAME, ENTER)
    browser.wait_for(lambda: NAME.encode() in stored_scores(browser))
    player.window(other=prompt)
    player.close_window()
    browser.at("POST", "/refresh", {})
    player.wait_for_board()
    player.rest()
    player.click(HIGH_SCORES_BUTTON)
    if not differs(player.window(), empty_table):
        faults.append("the high score window after the reload shows the empty tables")
    player.close_window()
    browser.press(F2)
    player.wait_for_symbols()
    browser.at("POST", "/refresh", {})
    player.wait_for_symbols()
    player.click(QUIT_BUTTON)
    browser.wait_for(lambda: browser.run(
        "return !document.getElementById('message').hidden"
        " && document.getElementById('status').textContent") == "Das Spiel ist beendet.")
    faults += ["console: " + line["message"] for line in browser.console() if line["level"] == "SEVERE"]


if __name__ == "__main__":
    sys.exit(run_check(lambda browser, faults: play(sys.argv[2], sys.argv[1], browser, faults)))
