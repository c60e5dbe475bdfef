#!/usr/bin/env python3
"""Writes the scripted level wins of scripts/: for each level given, a script that wins it
by input alone as a player does (hold a finger on the view, drag the crosshair onto a target,
lift to fire), one target after the other (an archery level's goal first, then its bottles).
The bottles go in the level's own order, or, when the bystander walks into a shot of that
order, in the first rotation of it that wins (the run is exact, so a script that wins once
always wins).

It enters the level in the headless host, dumps the object tree once the level runs, and
turns each target's place into the drag that points the view at it: the look turns 0.075
degrees per pixel of drag before the scope is up. Run it again after a layout or a player
placement changes:
    tools/make-win-scripts.py build/app/shardshot 1 11 16 21 46
"""
import json
import math
import os
import subprocess
import sys
import tempfile

DEGREES_PER_PIXEL = 0.075
BOTTLE_AIM_LIFT = 0.15  # metres above a bottle's base: the middle of its body


def objects(tree):
    out = {}

    def walk(node):
        out.setdefault(node["name"], []).append(node)
        for child in node.get("children", []):
            walk(child)

    for scene in tree:
        for root in scene["objects"]:
            walk(root)
    return out


def level_tree(host, level, work):
    script = os.path.join(work, "tree.script")
    dump = os.path.join(work, "tree.json")
    with open(script, "w") as f:
        f.write("wait 0.5\npress PlayButton\nwait 3\ntree %s\nquit\n" % dump)
    subprocess.run([host, "--headless", "--data-dir", os.path.join(work, "data"), "--level", str(level),
                    "--script", script], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(dump) as f:
        return json.load(f)


def angles(eye, point):
    dx, dy, dz = (point[i] - eye[i] for i in range(3))
    return math.degrees(math.atan2(dx, dz)), math.degrees(math.atan2(dy, math.hypot(dx, dz)))


def plan(host, level, root):
    levels = json.load(open(os.path.join(root, "assets/levels/levels.json")))["levels"]
    entry = next(l for l in levels if l["level"] == level)
    objectives = json.load(open(os.path.join(root, "assets/levels/objectives.json")))["AllObjectives"]
    kills = [o["AObject"] for o in objectives[level - 1]["All"][0]["AsociatedObjects"]]
    goal = entry.get("hitArcherTargetLvlWise", 0)
    archery = [t["name"] for t in entry["layout"]["targets"] if t["kind"] == "archery"]
    with tempfile.TemporaryDirectory() as work:
        found = objects(level_tree(host, level, work))
    camera = found["ViewCamera"][0]
    eye = camera["position"]
    yaw = camera["rotation"][1]
    pitch = -camera["rotation"][0]
    first = [(archery[0], "archery")] * goal if goal and archery else []
    orders = [first + [(name, "bottle") for name in kills[k:] + kills[:k]] for k in range(max(1, len(kills)))]
    return [(shots, shot_lines(shots, found, eye, yaw, pitch)) for shots in orders]


def shot_lines(shots, found, eye, yaw, pitch):
    lines = []
    for name, kind in shots:
        place = found[name][0]["position"]
        point = [place[0], place[1] + (BOTTLE_AIM_LIFT if kind == "bottle" else 0), place[2]]
        want_yaw, want_pitch = angles(eye, point)
        turn = (want_yaw - yaw + 180) % 360 - 180
        lift = want_pitch - pitch
        yaw, pitch = want_yaw, want_pitch
        dx, dy = turn / DEGREES_PER_PIXEL, lift / DEGREES_PER_PIXEL
        expect = "distance from Target edge" if kind == "archery" else "ApplyDamage Function is called"
        lines += ["# %s: %.2f degrees %s, %.2f degrees %s." % (name, abs(turn), "right" if turn >= 0 else "left",
                                                                abs(lift), "up" if lift >= 0 else "down"),
                  "drag 640 360 %.2f %.2f 0.2" % (640 + dx, 360 + dy), "wait 1.8", "touch up",
                  'expect "%s" within 1' % expect, "wait 1.2"]
    return lines


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    host = sys.argv[1]
    root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    modes = json.load(open(os.path.join(root, "assets/levels/modes.json")))
    for arg in sys.argv[2:]:
        level = int(arg)
        mode = next(m for m in modes["modes"] if level in m["levels"])
        path = os.path.join(root, "scripts", "win-level%d.script" % level)
        for shots, lines in plan(host, level, root):
            header = [
                "# Wins level %d (mode %d, %s) by input alone, as a player does: hold a finger (here the" % (
                    level, mode["mode"], mode["name"]),
                "# script's) on the view to raise the scope, drag the crosshair onto a target, lift to fire.",
                "# Shift holds the breath so the scope stays steady. Made by tools/make-win-scripts.py.",
                "#   ./build/app/shardshot --headless --level %d --script scripts/win-level%d.script" % (level, level),
                "wait 0.5", "press PlayButton",
                'expect "enemies : %d" within 4' % sum(1 for _, k in shots if k == "bottle"),
                "key down shift"]
            with open(path, "w") as f:
                f.write("\n".join(header + lines + ["key up shift", 'expect "misionsucess" within 3']) + "\n")
            with tempfile.TemporaryDirectory() as work:
                won = subprocess.run([host, "--headless", "--data-dir", work, "--level", str(level), "--script", path],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0
            if won:
                print("wrote", os.path.relpath(path, root), "(%d shots)" % len(shots))
                break
        else:
            sys.exit("no order of the targets of level %d wins: %s" % (level, path))


if __name__ == "__main__":
    main()
