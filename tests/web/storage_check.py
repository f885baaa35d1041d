#!/usr/bin/env python3
"""Usage: storage_check.py PAGE-ADDRESS

Plays the storage probe's page (tests/web) in headless Chromium through chromedriver: tab A loads
"scores.dat" and waits, tab B saves an entry, tab A then saves its own, and a page loaded afresh
must find both. Any message of the browser's console fails the check, as does a lost entry. Prints
what each tab saw and exits 1 on a fault."""

import sys

from chromium import run_check


def play(page, browser, faults):
    first = browser.at("GET", "/window")
    browser.at("POST", "/url", {"url": page + "?Anna/1/wait"})
    print("tab A:", browser.lines(1)[-1])
    second = browser.at("POST", "/window/new", {"type": "tab"})["handle"]
    browser.at("POST", "/window", {"handle": second})
    browser.at("POST", "/url", {"url": page + "?Bert/2"})
    print("tab B:", browser.lines(2)[-1])
    browser.at("POST", "/window", {"handle": first})
    browser.run("window.go = true")
    print("tab A:", browser.lines(2)[-1])
    browser.at("POST", "/url", {"url": page + "?Cleo/3"})
    loaded = browser.lines(1)[0]
    print("reloaded:", loaded)
    if loaded.split()[2:4] != ["Anna", "Bert"]:
        faults.append("an entry was lost: " + loaded)
    for message in browser.console():
        faults.append("console: " + message["message"])


if __name__ == "__main__":
    sys.exit(run_check(lambda browser, faults: play(sys.argv[1], browser, faults)))
