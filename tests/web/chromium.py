"""Headless Chromium with a profile of its own, driven through chromedriver's WebDriver calls, for
the release checks of the browser's page."""

import base64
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
                   "args": ["--headless=new", "--no-sandbox", f"--user-data-dir={profile}",
                            "--window-size=960,640", "--enable-unsafe-swiftshader"]}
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

    # Console messages since the last call, as the browser's log gives them.
    def console(self):
        return self.at("POST", "/se/log", {"type": "browser"})

    def screenshot(self):
        return base64.b64decode(self.at("GET", "/screenshot"))

    def click(self, x, y):
        self.act({"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"},
                  "actions": [{"type": "pointerMove", "x": x, "y": y, "origin": "viewport"},
                              {"type": "pointerDown", "button": 0}, {"type": "pointerUp", "button": 0}]})

    # Presses each of `keys` in turn, WebDriver's codes for the special ones; a list within is a
    # chord, its keys held together.
    def press(self, *keys):
        actions = []
        for key in keys:
            chord = key if isinstance(key, list) else [key]
            actions += [{"type": "keyDown", "value": k} for k in chord]
            actions += [{"type": "keyUp", "value": k} for k in reversed(chord)]
        self.act({"type": "key", "id": "keyboard", "actions": actions})

    def act(self, source):
        self.at("POST", "/actions", {"actions": [source]})
        self.at("DELETE", "/actions")

    def close(self):
        try:
            self.at("DELETE", "")
        finally:
            self.driver.terminate()
            self.driver.wait()


def run_check(steps):
    """Runs `steps(browser, faults)` in a new browser, which appends to `faults` what it finds wrong;
    prints them, also those found before a step that did not come about, and returns the exit status."""
    faults = []
    with tempfile.TemporaryDirectory() as profile:
        browser = Browser(profile)
        try:
            steps(browser, faults)
        finally:
            browser.close()
            for fault in faults:
                print(fault, file=sys.stderr)
    return 1 if faults else 0
