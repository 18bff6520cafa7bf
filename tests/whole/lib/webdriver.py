"""A headless chromium driven through chromedriver, for the web page's
whole-program check: open a page, wait until a script says it is ready,
take the viewport's screenshot. Talks to 127.0.0.1 only; every wait is
bounded.

Usage: webdriver.py DRIVER-PORT URL READY-SCRIPT SHOT.png CHECK...
Takes shots into SHOT.png and runs CHECK SHOT.png after each, until the
check succeeds (status 0) or 30 s have passed (status 1).
"""
import base64
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.request


def call(port, method, path, body=None):
    data = None if body is None else json.dumps(body).encode()
    request = urllib.request.Request(f"http://127.0.0.1:{port}{path}", data=data, method=method,
                                     headers={"Content-Type": "application/json"})
    with urllib.request.urlopen(request, timeout=30) as answer:
        return json.loads(answer.read() or b"{}")


def until(seconds, check):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = check()
        if value:
            return value
        time.sleep(0.1)
    return None


def main():
    port, url, ready, shot, check = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5:]
    if not until(20, lambda: _status(port)):
        sys.exit("chromedriver does not answer")
    profile = tempfile.mkdtemp(prefix="q58-chromium-")
    args = ["--headless", "--disable-gpu", "--disable-background-networking", "--disable-component-update",
            "--disable-sync", "--no-first-run", "--hide-scrollbars", "--window-size=800,600",
            "--force-device-scale-factor=1", "--force-color-profile=srgb",
            "--user-data-dir=" + profile]
    if os.geteuid() == 0:
        args.append("--no-sandbox")
    caps = {"capabilities": {"alwaysMatch": {"goog:chromeOptions": {"args": args}}}}
    session = call(port, "POST", "/session", caps)["value"]["sessionId"]
    try:
        call(port, "POST", f"/session/{session}/url", {"url": url})
        script = {"script": "return (" + ready + ");", "args": []}
        if not until(30, lambda: call(port, "POST", f"/session/{session}/execute/sync", script)["value"]):
            sys.exit("the page did not get ready: " + ready)

        def shot_passes():
            png = call(port, "GET", f"/session/{session}/screenshot")["value"]
            with open(shot, "wb") as out:
                out.write(base64.b64decode(png))
            return subprocess.run(check + [shot]).returncode == 0

        if not until(30, shot_passes):
            sys.exit(1)
    finally:
        call(port, "DELETE", f"/session/{session}")
        shutil.rmtree(profile, ignore_errors=True)


def _status(port):
    try:
        return call(port, "GET", "/status")["value"]["ready"]
    except OSError:
        return False


if __name__ == "__main__":
    main()
