#!/usr/bin/env python3
"""Usage: storage_check.py PAGE-ADDRESS

Plays the storage probe's page (tests/web) in headless Chromium through chromedriver: tab A loads
"scores.dat" and waits, tab B saves an entry, tab A then saves its own, and a page loaded afresh
must find both. Any message of the browser's console fails the check, as does a lost entry. Prints
what each tab saw and exits 1 on a fault."""

import json
import socket
import subprocess
import sys
import tempfile
import time
import urllib.request


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class Browser:
    """One headless Chromium with a profile of its own, driven by chromedriver's WebDriver calls."""

    def __init__(self, profile):
        port = free_port()
        self.driver = subprocess.Popen(["chromedriver", f"--port={port}"], stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
        self.base = f"http://127.0.0.1:{port}"
        self.wait_for(lambda: self.ready())
        options = {"binary": "/usr/bin/chromium",
                   "args": ["--headless=new", "--no-sandbox", f"--user-data-dir={profile}"]}
        capabilities = {"browserName": "chrome", "goog:loggingPrefs": {"browser": "ALL"},
                        "goog:chromeOptions": options}
        session = self.call("POST", "/session", {"capabilities": {"alwaysMatch": capabilities}})
        self.session = f"/session/{session['sessionId']}"

    def ready(self):
        try:
            urllib.request.urlopen(self.base + "/status", timeout=1)
            return True
        except OSError:
            return False

    def call(self, method, path, body=None):
        data = json.dumps(body).encode() if body is not None else None
        request = urllib.request.Request(self.base + path, data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        with urllib.request.urlopen(request, timeout=120) as answer:
            return json.load(answer)["value"]

    def at(self, method, path, body=None):
        return self.call(method, self.session + path, body)

    def run(self, script):
        return self.at("POST", "/execute/sync", {"script": script, "args": []})

    # Waits for `done`, up to two minutes: far longer than a page takes on a busy machine, only so
    # that a check that fails still ends.
    @staticmethod
    def wait_for(done):
        deadline = time.monotonic() + 120
        while not done():
            if time.monotonic() > deadline:
                raise TimeoutError("the page did not get there")
            time.sleep(0.1)

    # The probe's lines once there are `count` of them.
    def lines(self, count):
        script = "return [...document.querySelectorAll('pre.probe')].map(line => line.textContent)"
        self.wait_for(lambda: len(self.run(script)) >= count)
        return self.run(script)

    def close(self):
        try:
            self.at("DELETE", "")
        finally:
            self.driver.terminate()
            self.driver.wait()


def main():
    page = sys.argv[1]
    faults = []
    with tempfile.TemporaryDirectory() as profile:
        browser = Browser(profile)
        try:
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
            for message in browser.at("POST", "/se/log", {"type": "browser"}):
                faults.append("console: " + message["message"])
        finally:
            browser.close()
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
