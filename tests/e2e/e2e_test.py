#!/usr/bin/env python3
"""End-to-end runs of the game client as a player would run it, each in a fresh data folder.

    e2e_test.py CASE --client GAME_CLIENT --server GAME_SERVER --source SOURCE_DIR

CASE is one of: road, seeded, faults, kill. Exit status 0 when the case holds.
"""

import argparse
import json
import os
import re
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

ROAD_TIMEOUT = 1500


def fnv1a64(text):
    h = 14695981039346656037
    for b in text.encode("utf-8"):
        h = ((h ^ b) * 1099511628211) & 0xFFFFFFFFFFFFFFFF
    return "%016x" % h


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def run_client(args, data_dir, *options, timeout=ROAD_TIMEOUT):
    env = dict(os.environ, GAME_DATA_DIR=data_dir)
    done = subprocess.run([args.client, *options], env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          timeout=timeout, text=True, errors="replace")
    with open(os.path.join(data_dir, "run%d.txt" % len(os.listdir(data_dir))), "w") as log:
        log.write(done.stdout)
    return done.returncode, done.stdout


def summary(output):
    """The figures of a run's summary lines."""
    m = re.search(r"run: reached chapter (\d+) stage (\d+) \(furthest chapter (\d+) stage (\d+)\)", output)
    g = re.search(r"run: gold (\d+), account level (\d+), hero levels([ \d]*)", output)
    q = re.search(r"run: guide quest (-?\d+) \(count (\d+)\), (\d+) quests done", output)
    check(m and g and q, "no run summary in the output")
    return {"chapter": int(m[1]), "stage": int(m[2]), "maxChapter": int(m[3]), "maxStage": int(m[4]),
            "gold": int(g[1]), "level": int(g[2]), "heroLevels": g[3].split(), "quest": int(q[1]),
            "questCount": int(q[2]), "questsDone": int(q[3])}


def account_read(output):
    """The account as the client first read it after its download."""
    m = re.search(r"Run: account read: chapter (\d+) stage (\d+), gold (\d+), account level (\d+), hero levels([ \d]*), "
                  r"guide quest (-?\d+) \(count (\d+)\)", output)
    check(m, "the client never read its account")
    return {"chapter": int(m[1]), "stage": int(m[2]), "gold": int(m[3]), "level": int(m[4]),
            "heroLevels": m[5].split(), "quest": int(m[6]), "questCount": int(m[7])}


def sum_levels(heroes):
    """The sum of the obtained heroes' levels in a stored PC section."""
    return sum(h.get("Level", 0) for h in heroes or [] if isinstance(h, dict) and h.get("Obtained"))


def client_digests(output):
    return dict(re.findall(r"^run: section (\w+) ([0-9a-f]{16})$", output, re.MULTILINE))


def stored_members(database):
    """Member name -> stored text of the one player in a back-end database."""
    with sqlite3.connect("file:%s?mode=ro" % database, uri=True) as db:
        players = [row[0] for row in db.execute("SELECT id FROM players")]
        check(len(players) == 1, "expected one player in %s, found %d" % (database, len(players)))
        return dict(db.execute("SELECT name, value FROM members WHERE player_id = ?", (players[0],)))


def check_account_matches(output, database):
    held = client_digests(output)
    check(held, "the client printed no section digests")
    stored = stored_members(database)
    for name, digest in held.items():
        check(name in stored, "section %s is held by the client but not stored" % name)
        check(fnv1a64(stored[name]) == digest, "section %s differs between the client and the back-end" % name)
    return len(held)


def check_prefs(data_dir):
    with open(os.path.join(data_dir, "prefs.json")) as prefs:
        json.load(prefs)


def case_road(args, data_dir):
    code, out = run_client(args, data_dir, "--autoplay", "--fast", "--seed", "11")
    check(code == 0, "the autoplay run exited with %d" % code)
    first = summary(out)
    check(first["maxChapter"] >= 2, "chapter 1 was not cleared: %r" % first)
    check("Autoplay: script done" in out, "the autoplay script did not end by itself")
    check("not reached" not in out, "some screens were never reached")
    # The guide quests it follows, up to the chapter reward (the table has no 25th), are claimed one after
    # another.
    check(first["questsDone"] >= 30, "only %d guide quests were claimed" % first["questsDone"])
    sections = check_account_matches(out, os.path.join(data_dir, "backend", "backend.sqlite3"))
    check_prefs(data_dir)
    code, out = run_client(args, data_dir, "--headless", "--start", "--frames", "60", timeout=300)
    check(code == 0, "the second start exited with %d" % code)
    again = account_read(out)
    for key in ("chapter", "stage", "gold", "level", "heroLevels", "quest", "questCount"):
        check(again[key] == first[key], "after a restart %s is %r, it was %r" % (key, again[key], first[key]))
    print("road: chapter %d stage %d, gold %d, %d guide quests claimed, %d sections equal; the restart continues there" %
          (first["chapter"], first["stage"], first["gold"], first["questsDone"], sections))


def case_seeded(args, data_dir):
    results = []
    for n in range(2):
        folder = os.path.join(data_dir, "run%d" % n)
        os.mkdir(folder)
        code, out = run_client(args, folder, "--autoplay", "--fast", "--seed", "5", "--frames", "4000")
        check(code == 0, "seeded run %d exited with %d" % (n, code))
        s = summary(out)
        frames = re.search(r"game_client: (\d+) frames", out)
        check(frames, "no frame count in the output")
        results.append((s["stage"], s["gold"], s["level"], s["heroLevels"], s["quest"], s["questCount"], int(frames[1])))
    check(results[0] == results[1], "two runs with one seed differ (stage, gold, level, hero levels, quest, count, "
          "frames): %r" % results)
    print("seeded: both runs reach stage %d with gold %d" % (results[0][0], results[0][1]))


def start_server(args, data_dir):
    database = os.path.join(data_dir, "server.sqlite3")
    settings = os.path.join(args.source, "assets", "server", "settings.json")
    server = subprocess.Popen([args.server, "--db", database, "--settings", settings, "--port", "0"],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    line = server.stdout.readline()
    m = re.match(r"listening on ([\d.]+):(\d+)", line)
    if not m:
        server.kill()
        raise Failure("game_server did not start: %r" % line)
    return server, database, int(m[2])


def case_faults(args, data_dir):
    server, database, port = start_server(args, data_dir)
    try:
        with open(os.path.join(data_dir, "settings.json"), "w") as settings:
            json.dump({"BackendTransport": "http", "BackendUrl": "http://127.0.0.1:%d" % port,
                       "BackendFaultShare": 0.3, "BackendFaultSeed": 3}, settings)
        code, out = run_client(args, data_dir, "--autoplay", "--fast", "--seed", "3", "--frames", "9000")
        check(code == 0, "the run against the failing back-end exited with %d" % code)
        retried = re.search(r"run: (\d+) section saves sent, (\d+) retried", out)
        check(retried and int(retried[2]) > 0, "no save was retried, so no fault was met")
        sections = check_account_matches(out, database)
        print("faults: %s saves sent, %s retried; %d sections equal on the server" % (retried[1], retried[2], sections))
    finally:
        server.send_signal(signal.SIGTERM)
        server.wait(timeout=30)


def case_kill(args, data_dir):
    database = os.path.join(data_dir, "backend", "backend.sqlite3")
    env = dict(os.environ, GAME_DATA_DIR=data_dir)
    client = subprocess.Popen([args.client, "--autoplay", "--fast", "--seed", "9"], env=env,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    # Killed while it saves: once the back-end holds a stage past 2, at a moment of its own choosing.
    deadline = time.monotonic() + ROAD_TIMEOUT
    stored = None
    try:
        while time.monotonic() < deadline and client.poll() is None:
            time.sleep(0.2)
            try:
                common = json.loads(stored_members(database).get("Common", "{}"))
            except (sqlite3.Error, Failure, ValueError):
                continue
            if common.get("Stage", 0) >= 3:
                client.send_signal(signal.SIGKILL)
                break
    finally:
        if client.poll() is None:
            client.kill()
        client.wait()
    check(client.returncode == -signal.SIGKILL, "the client was not killed (exit %s)" % client.returncode)
    stored = json.loads(stored_members(database)["Common"])
    check_prefs(data_dir)
    code, out = run_client(args, data_dir, "--headless", "--start", "--frames", "60", timeout=300)
    check(code == 0, "the start after the kill exited with %d" % code)
    again = account_read(out)
    check(again["chapter"] == stored["Chapter"] and again["stage"] == stored["Stage"],
          "after the kill the client is at %d-%d, the back-end held %d-%d" %
          (again["chapter"], again["stage"], stored["Chapter"], stored["Stage"]))
    # Gold the device spent after its last acknowledged Common save comes back as spent (from its tagged
    # backup), with the hero levels it paid for above those the back-end held.
    stored_levels = sum_levels(json.loads(stored_members(database).get("PC", "null")))
    check(again["gold"] >= int(stored["Money_Gold"]) or sum(map(int, again["heroLevels"])) > stored_levels,
          "gold the back-end held was lost (%d against %d)" % (again["gold"], int(stored["Money_Gold"])))
    print("kill: the back-end held stage %d and gold %d; the restart has stage %d and gold %d" %
          (stored["Stage"], int(stored["Money_Gold"]), again["stage"], again["gold"]))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("case", choices=["road", "seeded", "faults", "kill"])
    parser.add_argument("--client", required=True)
    parser.add_argument("--server", required=True)
    parser.add_argument("--source", required=True)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="e2e-") as data_dir:
        try:
            globals()["case_" + args.case](args, data_dir)
        except (Failure, subprocess.TimeoutExpired) as failure:
            print("FAILED: %s" % failure, file=sys.stderr)
            for name in sorted(os.listdir(data_dir)):
                if name.startswith("run") and name.endswith(".txt"):
                    with open(os.path.join(data_dir, name)) as log:
                        tail = log.read().splitlines()[-40:]
                    print("--- last lines of %s ---\n%s" % (name, "\n".join(tail)), file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
