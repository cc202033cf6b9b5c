#!/usr/bin/env python3
"""Runs one scenario case of the social screens against a tovaro-server of its own.

A case file is a JSON object (lines starting with "//" are comments):

    "seed"     what the server and the device hold before the game starts:
               "players":  [{"uuid", "nickname", "score"}]   accounts made through the HTTP API
                           (create, updateUserWithNickname, sendScore)
               "me":       {"uuid", "nickname"?, "score"?}     the device's own account: its uuid
                           and nickname go into the device record (as the title screen's sync
                           leaves them), and the server learns the account (and the nickname and
                           score, when given) like the others
               "gifts":    [{"sku", "count", "title"?, "text"?}] put into my mailbox with the
                           server's `gift` command, last first (the mailbox lists newest first)
               "gameData": {"coin", "topaz", ...}            the save file's values over those of
                           a player past the first start (GAME_DATA)
               "quests":   {"level", "success": [...], "rewarded": [...],
                           "cumulative": {"7": 2}}          the quest progress
               "lives":    N                                 the life count
               "bestScore": N                                the statistics' best score
    "args"     extra options for tovaro (["--offline"]); without a "--state" the run starts on the
               main menu (--state MainMenuState)
    "proxy"    {"failDeletes": true}: the game talks to the server through a proxy of this script
               that answers every deleteMessage with 500 (a delete that fails) and passes the
               rest on
    "steps"    the scenario (docs/scenarios.md), run after one second, once the state's screen has
               faded in
    "after"    checks of the server once the run is over: {"nickname": TEXT} (my nickname),
               {"messagesLeft": N} (gifts still in my mailbox)

Usage: run_case.py --tovaro BIN --server BIN --case FILE --work DIR
The run's files (data directory, screenshots, dumps, logs) stay in DIR. Exit 0 when tovaro ran
every step and the checks after it hold; 1 otherwise, with the reason.
"""

import argparse
import hashlib
import http.server
import json
import os
import shutil
import signal
import subprocess
import sys
import threading
import urllib.error
import urllib.parse
import urllib.request

BOARD = "com.qorun.tovaro.alltime"
QUESTS_PER_LEVEL = 15
# The save file's record of a player past the first start (the terms accepted, the tutorial
# seen), with a first start's balances.
GAME_DATA = {
    "coin": 1000, "highScore": 0, "inventoryLock": [False, False, False, True],
    "isFirstInstall": False, "isReviewReward": False, "language": "en", "music": True,
    "musicVolume": 0.5, "readLicense": True, "sound": True, "soundVolume": 0.5, "topaz": 10,
    "version": 1, "vibration": True,
}


def fail(reason):
    print("run_case: " + reason, file=sys.stderr)
    sys.exit(1)


class Server:
    def __init__(self, binary, work):
        self.binary = binary
        self.db = "sqlite:" + os.path.join(work, "platform.db")
        self.log = open(os.path.join(work, "server.log"), "w")
        self.process = subprocess.Popen(
            [binary, "serve", "--listen", "127.0.0.1:0", "--db", self.db, "--threads", "4"],
            stdout=subprocess.PIPE, stderr=self.log, text=True)
        line = self.process.stdout.readline()
        if "listening on " not in line:
            self.stop()
            fail("tovaro-server did not start: " + line.strip())
        self.url = line.split("listening on ", 1)[1].strip()

    def get(self, method, *segments):
        """GET base/method/segment/.../ with each segment percent-encoded whole."""
        path = "/".join([method] + [urllib.parse.quote(str(s), safe="") for s in segments])
        with urllib.request.urlopen(self.url + "/" + path + "/", timeout=30) as answer:
            return answer.read().decode()

    def create(self, uuid, nickname=None, score=None):
        body = json.dumps({"uuid": uuid}).encode()
        request = urllib.request.Request(self.url + "/users/api/create/", data=body,
                                         headers={"Content-Type": "application/json"})
        urllib.request.urlopen(request, timeout=30).read()
        if nickname:
            answer = self.get("users/api/updateUserWithNickname", uuid, nickname)
            if answer != nickname:
                fail("the server did not take the nickname %r: %r" % (nickname, answer))
        if score is not None:
            self.get("scores/api/sendScore", BOARD, uuid, score)

    def gift(self, uuid, gift):
        command = [self.binary, "gift", "--uuid", uuid, "--sku", gift["sku"],
                   "--count", str(gift["count"]), "--title", gift.get("title", ""),
                   "--text", gift.get("text", ""), "--db", self.db]
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=self.log)

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
        self.log.close()


class Proxy:
    """Passes the game's GET requests on to the server, but fails the ones it is told to."""

    def __init__(self, server_url, fail_deletes):
        target = server_url.rsplit("/GamePlatform", 1)[0]

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                if fail_deletes and "/deleteMessage/" in self.path:
                    self.answer(500, b"the proxy fails this delete", "text/plain")
                    return
                try:
                    with urllib.request.urlopen(target + self.path, timeout=30) as answer:
                        self.answer(answer.status, answer.read(),
                                    answer.headers.get("Content-Type", "text/plain"))
                except urllib.error.HTTPError as refused:
                    self.answer(refused.code, refused.read(), "text/plain")

            def answer(self, status, body, kind):
                self.send_response(status)
                self.send_header("Content-Type", kind)
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *args):
                pass

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.url = "http://127.0.0.1:%d/GamePlatform" % self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def stop(self):
        self.httpd.shutdown()


def write_save_file(data_dir, values):
    record = dict(GAME_DATA)
    record.update(values)
    # The game accepts a file whose digest is that of its data text as stored.
    text = json.dumps(record, indent=3, sort_keys=True, ensure_ascii=False) + "\n"
    digest = hashlib.md5(text.encode()).hexdigest()
    with open(os.path.join(data_dir, "gameData.dat"), "w", encoding="utf-8") as out:
        out.write('{\n"hash":"' + digest + '",\n"data":' + text + "}\n")


def quest_text(quests, count):
    success = set(quests.get("success", [])) | set(quests.get("rewarded", []))
    rewarded = set(quests.get("rewarded", []))
    record = {}
    for i in range(count):
        record["theme0_quset_%02d" % (i + 1)] = {
            "isSuccess": i in success, "isRewardCompleted": i in rewarded,
            "cntCumulative": quests.get("cumulative", {}).get(str(i), 0)}
    return json.dumps(record, indent=3, sort_keys=True, ensure_ascii=False) + "\n"


def write_settings(data_dir, seed, quest_count):
    settings = {}
    if "quests" in seed:
        settings["theme0_Quest"] = quest_text(seed["quests"], quest_count)
        settings["Theme0_QuestCurLevel"] = seed["quests"].get("level", 1)
    if "lives" in seed:
        settings["lifeData"] = json.dumps({"lifeData": {
            "lifeCnt": seed["lives"], "lifeAddTime": 0.0, "lifeCurrentMaxTime": 300}})
    if "bestScore" in seed:
        settings["myInfoMation"] = json.dumps({"BestScore": seed["bestScore"]})
    if settings:
        with open(os.path.join(data_dir, "settings.json"), "w", encoding="utf-8") as out:
            json.dump(settings, out, ensure_ascii=False)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tovaro", required=True)
    parser.add_argument("--server", required=True)
    parser.add_argument("--case", required=True)
    parser.add_argument("--work", required=True)
    options = parser.parse_args()
    options.tovaro = os.path.abspath(options.tovaro)
    options.server = os.path.abspath(options.server)
    with open(options.case, encoding="utf-8") as f:
        # Lines that start with "//" are comments, as in the game's scenario files.
        case = json.loads("".join(l for l in f if not l.lstrip().startswith("//")))
    work = os.path.abspath(options.work)
    shutil.rmtree(work, ignore_errors=True)
    data_dir = os.path.join(work, "data")
    os.makedirs(data_dir)
    seed = case.get("seed", {})
    me = seed.get("me", {"uuid": "me-0001"})

    server = Server(options.server, work)
    proxy = None
    try:
        for player in seed.get("players", []):
            server.create(player["uuid"], player.get("nickname"), player.get("score"))
        server.create(me["uuid"], me.get("nickname"), me.get("score"))
        for gift in reversed(seed.get("gifts", [])):
            server.gift(me["uuid"], gift)
        with open(os.path.join(data_dir, "device_user.json"), "w") as out:
            json.dump({"uuid": me["uuid"], "nickname": me.get("nickname", "")}, out)
        write_save_file(data_dir, seed.get("gameData", {}))
        assets = os.path.abspath(os.environ.get("TOVARO_ASSET_ROOT", ""))
        quests = os.path.join(assets, "Data", "QuestData_en.json")
        quest_count = len(json.load(open(quests, encoding="utf-8"))) if os.path.exists(quests) else 75
        write_settings(data_dir, seed, quest_count)
        script = os.path.join(work, "scenario.json")
        steps = [{"wait": 1, "note": "the state's screen fades in"}] + case["steps"]
        with open(script, "w", encoding="utf-8") as out:
            json.dump(steps, out, ensure_ascii=False, indent=1)

        url = server.url
        if "proxy" in case:
            proxy = Proxy(server.url, case["proxy"].get("failDeletes", False))
            url = proxy.url
        command = [options.tovaro, "--headless", "--data-dir", data_dir, "--server", url,
                   "--seed", "7", "--start-time", "1767225600", "--script", script]
        args = case.get("args", [])
        if "--state" not in args:
            args = ["--state", "MainMenuState"] + args
        command += args
        environment = dict(os.environ, DISPLAY="", WAYLAND_DISPLAY="")
        if os.environ.get("TOVARO_ASSET_ROOT"):
            environment["TOVARO_ASSET_ROOT"] = assets
        with open(os.path.join(work, "tovaro.log"), "w") as log:
            run = subprocess.run(command, cwd=work, env=environment, stdout=subprocess.PIPE, stderr=log, text=True,
                                 timeout=600)
        sys.stdout.write(run.stdout)
        if run.returncode != 0:
            ended = ("was killed by %s" % signal.Signals(-run.returncode).name if run.returncode < 0
                     else "exited with %d" % run.returncode)
            fail("tovaro %s (its log: %s)" % (ended, os.path.join(work, "tovaro.log")))

        after = case.get("after", {})
        if "nickname" in after:
            nickname = server.get("users/api/getNicknameWithUuid", me["uuid"])
            if nickname != after["nickname"]:
                fail("the server holds the nickname %r, not %r" % (nickname, after["nickname"]))
        if "messagesLeft" in after:
            mail = json.loads(server.get("messages/api/getMessages", me["uuid"], 50, 1))
            if len(mail["messages"]) != after["messagesLeft"]:
                fail("%d gifts are left, not %d" % (len(mail["messages"]), after["messagesLeft"]))
        print("run_case: %s passed" % os.path.basename(options.case))
    finally:
        if proxy:
            proxy.stop()
        server.stop()


if __name__ == "__main__":
    main()
