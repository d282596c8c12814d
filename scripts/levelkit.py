"""Course-building helpers for the level files (content/levels/<mode>/<nn>.json).

A course is laid left to right with a cursor (x, ground height y). Each call lays one
feature and moves the cursor past it, so a level reads as the sequence a rider meets.
Coins are placed where a rider on a good line passes: a metre over the road, and along
the flight path after a kicker (take-off speed of the fresh bike, about 8.5 m/s)."""
import json
import math
import os

V_TAKEOFF = 8.5
G = 9.81


def r2(v):
    return round(v, 2)


class Course:
    def __init__(self, name, theme, sky, ground=None, ramp=None, depth=2.0):
        self.name, self.theme, self.sky = name, theme, sky
        self.groundColor, self.rampColor = ground, ramp
        self.depth = depth
        self.objs = []
        self.x, self.y = 0.0, 0.0
        # The run-up behind the start, so the camera never shows the course's end.
        self.objs.append({"type": "ground", "name": "Start", "from": -30, "to": 0, "top": 0, "depth": depth})

    def add(self, **o):
        self.objs.append(o)
        return self

    def coins(self, x0, x1, n, h=1.0):
        for i in range(n):
            t = (i + 0.5) / n
            self.add(type="coin", at=[r2(x0 + (x1 - x0) * t), r2(self.y + h)])

    def flat(self, length, coins=0, name=None):
        o = {"type": "ground", "from": r2(self.x), "to": r2(self.x + length), "top": r2(self.y), "depth": self.depth}
        if name:
            o["name"] = name
        self.objs.append(o)
        if coins:
            self.coins(self.x + length * 0.2, self.x + length * 0.8, coins)
        self.x += length
        return self

    def slope(self, length, rise, coins=0, name=None):
        o = {"type": "ramp", "from": [r2(self.x), r2(self.y)], "to": [r2(self.x + length), r2(self.y + rise)]}
        if name:
            o["name"] = name
        base = min(self.y, self.y + rise) - self.depth
        o["base"] = r2(base)
        self.objs.append(o)
        for i in range(coins):
            t = (i + 0.5) / coins
            self.add(type="coin", at=[r2(self.x + length * t), r2(self.y + rise * t + 1.0)])
        self.x += length
        self.y += rise
        return self

    def arc(self, lip, angle_deg, n, t0=0.2, dt=0.22, v=V_TAKEOFF):
        a = math.radians(angle_deg)
        for i in range(n):
            t = t0 + dt * i
            self.add(type="coin", at=[r2(lip[0] + v * math.cos(a) * t),
                                      r2(lip[1] + 0.65 + v * math.sin(a) * t - 0.5 * G * t * t)])

    def kicker(self, length, height, arc=3, name=None, v=V_TAKEOFF):
        o = {"type": "kicker", "x": r2(self.x), "length": length, "height": height}
        if self.y:
            o["ground"] = r2(self.y)
        if name:
            o["name"] = name
        self.objs.append(o)
        lip = (self.x + length, self.y + height)
        if arc:
            self.arc(lip, math.degrees(math.atan2(height, length)), arc, v=v)
        self.x += length
        return lip

    def gap_jump(self, length, height, gap, land, drop=0.0, arc=3, name=None):
        """A kicker, a gap and a landing ramp from 80 % of the lip's height down to the road
        (`drop` lower than the take-off)."""
        lip = self.kicker(length, height, arc=0, name=name)
        # The kicker's wedge only rises from the road; the road under the lip ends here.
        self.arc(lip, math.degrees(math.atan2(height, length)), arc)
        self.x += gap
        top = self.y + height * 0.8
        self.y -= drop
        self.objs.append({"type": "ramp", "name": "Landing", "from": [r2(self.x), r2(top)],
                          "to": [r2(self.x + land), r2(self.y)], "base": r2(self.y - self.depth)})
        self.x += land
        return self

    def gap(self, width, to_y=None):
        self.x += width
        if to_y is not None:
            self.y = to_y
        return self

    def prop(self, kind, **fields):
        o = {"type": kind}
        o.update({k: v for k, v in fields.items()})
        self.objs.append(o)
        return self

    def text(self, finish_pad=40):
        """The level file's text: one line per field and per object, so diffs stay readable."""
        finish = [r2(self.x + 10), r2(self.y)]
        self.flat(finish_pad)
        level = {"name": self.name, "theme": self.theme, "sky": self.sky}
        if self.groundColor:
            level["groundColor"] = self.groundColor
        if self.rampColor:
            level["rampColor"] = self.rampColor
        level["start"] = [0, 0.02]
        level["finish"] = finish
        out = ["{\n"]
        for k, v in level.items():
            out.append('  "%s": %s,\n' % (k, json.dumps(v)))
        out.append('  "objects": [\n')
        out.append(",\n".join("    " + json.dumps(o) for o in self.objs))
        out.append("\n  ]\n}\n")
        return "".join(out)


def level_path(folder, mode, number):
    return os.path.join(folder, str(mode), "%02d.json" % number)


def levels_folder():
    return os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "levels")
