#!/usr/bin/python3
"""The title screen's sync against a real tovaro-server, start after start.

Starts `tovaro-server serve` on a free loopback port with SQLite in a temporary folder, then runs
the desktop host headless from its first frame on one data directory, as a player would start the
game again and again, and checks what each start sent (the engine's "zhuce url = URL" lines, the
host's push registration) and what it stored:

1. a first start: getUserWithUuid, getScore and getSetting; create; RegistOnGCM; the device's push
   id registered; "user_uuid" and "user_pushNotificationId" stored;
2. a later start: the account is found, its push id is the device's: nothing more is sent;
3. the device's push id changed: it is registered again;
4. a best score made offline (a game the bot plays with --offline) is reported on the next start,
   once the account has a nickname, and not on the start after, where both scores are equal.

usage: startup_server.py TOVARO TOVARO_SERVER WORK_DIR
"""
import json
import os
import shutil
import signal
import subprocess
import sys
import urllib.parse
import urllib.request

BOARD = "com.qorun.tovaro.alltime"
START = """[
  {"waitFor": {"state": "TitleState"}, "timeout": 20},
  {"waitFor": {"path": "platform.http.inFlight", "equals": 0}, "timeout": 5},
  {"wait": 2, "note": "a push registration the title asked for comes in 1 s"},
  {"waitFor": {"path": "platform.http.inFlight", "equals": 0}, "timeout": 5},
  {"expect": {"path": "host.pushPending", "equals": false}},
  {"tapNode": "menuItemStart"},
  {"waitFor": {"state": "MainMenuState"}}
]
"""

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAILED: " + what)


def start_server(server, work):
    process = subprocess.Popen(
        [server, "serve", "--listen", "127.0.0.1:0", "--exit-with-parent",
         "--password-iterations", "1000", "--db", "sqlite:" + os.path.join(work, "platform.db")],
        stdout=subprocess.PIPE, stderr=open(os.path.join(work, "server.log"), "ab"), text=True)
    line = process.stdout.readline().strip()
    prefix = "tovaro-server: listening on "
    if not line.startswith(prefix):
        process.kill()
        sys.exit("the server did not start: " + line)
    return process, line[len(prefix):]


def run_game(tovaro, work, data, base_url, *extra):
    """One start of the game; its engine log lines and its dump."""
    script = os.path.join(work, "start.json")
    with open(script, "w") as f:
        f.write(START)
    dump = os.path.join(work, "dump.json")
    args = [tovaro, "--headless", "--data-dir", data, "--server", base_url, "--dump", dump]
    args += list(extra) if extra else ["--script", script]
    result = subprocess.run(args, cwd=work, capture_output=True, text=True, timeout=600)
    if result.returncode != 0:
        print(result.stdout + result.stderr)
        ended = ("killed by %s" % signal.Signals(-result.returncode).name if result.returncode < 0
                 else "exit %d" % result.returncode)
        sys.exit("tovaro %s: %s" % (" ".join(extra), ended))
    with open(dump) as f:
        return result.stderr.splitlines(), json.load(f)


def sent(log, base_url):
    """The requests a start sent, as paths below the base URL, with the host's push
    registration in its place."""
    seen = []
    for line in log:
        if line.startswith("zhuce url = "):
            seen.append(line[len("zhuce url = "):].replace(base_url, ""))
        elif line.startswith("desktop host: RegistOnGCM"):
            seen.append("RegistOnGCM")
    return seen


def stored(data):
    with open(os.path.join(data, "settings.json")) as f:
        settings = json.load(f)
    return settings.get("user_uuid"), settings.get("user_pushNotificationId")


def device_push_id(data):
    with open(os.path.join(data, "device_push_id.txt")) as f:
        return f.read().strip()


def main():
    tovaro, server, work = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    data = os.path.join(work, "data")
    process, base = start_server(server, work)
    try:
        # 1. The first start on a fresh device.
        log, dump = run_game(tovaro, work, data, base)
        uuid = dump["platform"]["user"]["uuid"]
        push = device_push_id(data)
        check(uuid != "" and push.startswith("desktop-push-"), "a uuid and a push id: %s %s" % (uuid, push))
        want = ["/users/api/getUserWithUuid/%s/" % uuid,
                "/scores/api/getScore/%s/%s/" % (BOARD, uuid),
                "/settings/api/getSetting/",
                "/users/api/create/",
                "RegistOnGCM",
                "/users/api/registDeviceRegistrationId/%s/%s/" % (uuid, push)]
        check(sent(log, base) == want, "first start sent %s" % sent(log, base))
        check(stored(data) == (uuid, push), "first start stored %s" % (stored(data),))
        with urllib.request.urlopen("%s/users/api/getUserWithUuid/%s/" % (base, uuid)) as answer:
            account = json.loads(answer.read())
        check(account.get("pushNotificationId") == push, "the server keeps the push id: %s" % account)
        check("password" not in account, "the server's copy holds no password")

        # 2. A later start: the server's copy holds the device's push id.
        log, dump = run_game(tovaro, work, data, base)
        check(sent(log, base) == want[:3], "a later start sent %s" % sent(log, base))
        check(dump["state"] == "MainMenuState", "a later start reached the main menu")

        # 3. The device's push id changed: registered again.
        with open(os.path.join(data, "device_push_id.txt"), "w") as f:
            f.write("desktop-push-renewed\n")
        log, dump = run_game(tovaro, work, data, base)
        check(sent(log, base) == want[:3] + [
            "RegistOnGCM", "/users/api/registDeviceRegistrationId/%s/desktop-push-renewed/" % uuid],
            "a new push id sent %s" % sent(log, base))
        check(stored(data) == (uuid, "desktop-push-renewed"), "the new push id is stored")

        # 4. A best score made offline, reported on the next start (the account has a nickname).
        log, dump = run_game(tovaro, work, data, base, "--offline", "--state", "PlayState",
                             "--autoplay", "--seed", "5", "--start-time", "1767225600")
        best = dump["stats"]["BestScore"]
        check(best > 0, "the offline game made a best score: %s" % best)
        nickname = urllib.parse.quote("小明")
        with urllib.request.urlopen("%s/users/api/updateUserWithNickname/%s/%s/" % (base, uuid, nickname)) as answer:
            check(answer.read().decode() == "小明", "the nickname is set on the server")
        log, dump = run_game(tovaro, work, data, base)
        report = "/scores/api/sendScore/%s/%s/%d/" % (BOARD, uuid, best)
        check(sent(log, base) == want[:3] + [report], "the next start sent %s" % sent(log, base))
        check(dump["platform"]["user"]["nickname"] == "小明", "the nickname came from the server")
        log, dump = run_game(tovaro, work, data, base)
        check(sent(log, base) == want[:3], "with equal scores the start sent %s" % sent(log, base))
        check(dump["platform"]["score"]["score"] == best, "the server's score is the best: %s" % dump["platform"]["score"])
    finally:
        process.terminate()
        process.wait(timeout=30)
    if failures:
        sys.exit("%d checks failed" % len(failures))
    print("startup_server: all checks passed (uuid %s)" % uuid)


if __name__ == "__main__":
    main()
