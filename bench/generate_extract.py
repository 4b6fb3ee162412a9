#!/usr/bin/env python3
"""Writes a made-up OpenStreetMap extract of about NODES nodes for the import's benchmarks.

    bench/generate_extract.py NODES OUT.osm.pbf [--rail-share 0.01] [--seed 1]
    bench/generate_extract.py --route        (the two stations a line is drafted between)

Most nodes lie in ordinary ways: streets (highway=residential), buildings (building=yes) and
land-use areas, with a few tagged points (amenity, shop, ...). About --rail-share of the nodes
are a railway network: east-west lines with gentle curves, joined by two north-south lines at
shared nodes, in railway=rail ways with maxspeed (some with maxspeed:forward/backward, some
tunnel=yes), a service=siding way beside each station of the east-west lines, and named
railway=station and railway=halt nodes every 4 km or so beside the track; one route=train
relation per line. The square the data covers grows with NODES, the railway with it.

The objects are written in OPL, ordered by type and id with version, changeset and timestamp,
and turned into PBF by `osmium cat` (osmium-tool, from scripts/install-deps). The same NODES,
share and seed give the same file. The first line's stations are the same at every size, so
--route names two of them about 40 km apart along it, for `railscen import --from --to`.
"""

import argparse
import math
import random
import subprocess
import sys

RAIL_SPACING = 25.0  # metres between a rail way's nodes
STATION_EVERY = 160  # rail nodes between stations along a line (4 km)
WAY_NODES = 80  # nodes per rail way (2 km)
LINE_KM_MIN = 100.0  # the square's side at 1M nodes and below
ORIGIN = (50.0, 10.0)  # latitude, longitude of the south-west corner
M_PER_DEG_LAT = 111_320.0
ROUTE_STATIONS = (0, 10)  # --route: stations 0 and 10 of the first line

SYLLABLES_A = ["Ach", "Berg", "Dorn", "Eich", "Feld", "Gras", "Hain", "Kirch", "Lind", "Moos",
               "Neu", "Ober", "Ried", "Stein", "Tal", "Wald", "Wies", "Zell", "Bruck", "Hof",
               "Mühl", "Sül", "Röt", "Brun"]
SYLLABLES_B = ["bach", "berg", "dorf", "feld", "hausen", "heim", "ingen", "kirchen", "stadt",
               "stetten", "tal", "weiler", "au", "brück", "hof", "wang"]
STREET_KINDS = ["straße", "weg", "gasse", "ring", "allee"]
MAXSPEEDS = ["80", "100", "120", "140", "160", "100", "120"]
LANDUSE = [("landuse", "forest"), ("landuse", "farmland"), ("landuse", "meadow"),
           ("natural", "wood"), ("landuse", "residential")]
POINTS = [("amenity", "bench"), ("amenity", "post_box"), ("shop", "bakery"),
          ("highway", "street_lamp"), ("natural", "tree"), ("amenity", "restaurant"),
          ("highway", "crossing"), ("barrier", "gate")]


def opl_escape(text):
    """OPL's escaping: anything but plain letters, digits and a few marks as %hex%."""
    out = []
    for ch in text:
        if ch.isascii() and (ch.isalnum() or ch in "-_.:/;()'"):
            out.append(ch)
        else:
            out.append("%%%x%%" % ord(ch))
    return "".join(out)


def tags_text(tags):
    return ",".join(opl_escape(k) + "=" + opl_escape(v) for k, v in tags)


class Names:
    """Town names from two syllables, each used once (then with a number)."""

    def __init__(self, seed):
        self.rng = random.Random(seed)
        self.used = {}

    def next(self):
        base = self.rng.choice(SYLLABLES_A) + self.rng.choice(SYLLABLES_B)
        n = self.used.get(base, 0) + 1
        self.used[base] = n
        return base if n == 1 else "%s %d" % (base, n)


class Writer:
    """Numbers and writes the objects; nodes first, then ways, then relations."""

    TIMES = ["20%02d-%02d-%02dT%02d:%02d:%02dZ" % (15 + i % 9, 1 + i % 12, 1 + i * 7 % 28,
                                                    i * 5 % 24, i * 11 % 60, i * 13 % 60)
             for i in range(64)]

    def __init__(self, out):
        self.out = out
        self.node_id = 0
        self.way_id = 0
        self.relation_id = 0
        self.lines = []
        self.nodes = 0

    def meta(self, i):
        return "v%d c%d t%s" % (1 + i % 5, 1000 + i // 700, self.TIMES[i * 2654435761 % 64])

    def node(self, lat, lon, tags=None):
        self.node_id += 1
        self.nodes += 1
        i = self.node_id
        line = "n%d %s T%s x%.7f y%.7f\n" % (i, self.meta(i), tags_text(tags) if tags else "",
                                             lon, lat)
        self.lines.append(line)
        if len(self.lines) >= 20000:
            self.flush()
        return i

    def flush(self):
        self.out.write("".join(self.lines))
        self.lines = []


class Plane:
    """Metres east and north of ORIGIN to latitude and longitude."""

    def __init__(self):
        self.m_per_deg_lon = M_PER_DEG_LAT * math.cos(math.radians(ORIGIN[0]))

    def at(self, x, y):
        return ORIGIN[0] + y / M_PER_DEG_LAT, ORIGIN[1] + x / self.m_per_deg_lon


def rail_network(w, plane, side, rail_nodes, names, rng):
    """The railway: nodes written now, ways and relations returned for later."""
    count = max(2, round(rail_nodes / (side / RAIL_SPACING * 1.1)))
    ways = []  # (tags, [node ids])
    relations = []  # (tags, [way index])
    stations = []
    ew = []  # per east-west line: its node ids and their x, y
    siding_ways = []
    for li in range(count):
        y0 = side * (li + 0.5) / count
        amp = 250 + 150 * (li % 3)
        wavelength = 5000 + 1000 * (li % 4)
        phase = li * 1.7
        xs, ids, ys = [], [], []
        n = int(side / RAIL_SPACING)
        for k in range(n + 1):
            x = k * RAIL_SPACING
            y = y0 + amp * math.sin(2 * math.pi * x / wavelength + phase)
            xs.append(x)
            ys.append(y)
            ids.append(w.node(*plane.at(x, y)))
        ew.append((ids, xs, ys))
        line_name = "Linie %d" % (li + 1)
        here = line_stations(w, plane, ids, xs, ys, names, line_name)
        stations += here
        first = len(ways)
        ways += line_ways(ids, rng, li)
        siding_ways += sidings(w, plane, ids, xs, ys, here)
        relations.append(([("type", "route"), ("route", "train"), ("name", line_name)],
                          list(range(first, len(ways)))))
    # Two north-south lines joining the east-west ones at one of their nodes each.
    for ci, frac in enumerate((0.3, 0.7)):
        k = int(side * frac / RAIL_SPACING)
        ids, xs, ys = [], [], []
        for li, (line_ids, lxs, lys) in enumerate(ew):
            if li > 0:
                x0, y0 = xs[-1], ys[-1]
                x1, y1 = lxs[k], lys[k]
                steps = max(1, int(math.hypot(x1 - x0, y1 - y0) / RAIL_SPACING))
                for s in range(1, steps):
                    t = s / steps
                    x = x0 + (x1 - x0) * t + 200 * math.sin(math.pi * t)
                    y = y0 + (y1 - y0) * t
                    xs.append(x)
                    ys.append(y)
                    ids.append(w.node(*plane.at(x, y)))
            ids.append(line_ids[k])
            xs.append(lxs[k])
            ys.append(lys[k])
        line_name = "Querlinie %d" % (ci + 1)
        stations += line_stations(w, plane, ids, xs, ys, names, line_name, skip_ends=True)
        first = len(ways)
        ways += line_ways(ids, rng, 100 + ci)
        relations.append(([("type", "route"), ("route", "train"), ("name", line_name)],
                          list(range(first, len(ways)))))
    return ways + siding_ways, relations, stations


def line_stations(w, plane, ids, xs, ys, names, line_name, skip_ends=False):
    """A station or halt beside every STATION_EVERY-th node; returns their names."""
    found = []
    for si, k in enumerate(range(STATION_EVERY // 2, len(ids) - 1, STATION_EVERY)):
        if skip_ends and (k < 40 or k > len(ids) - 40):
            continue
        dx, dy = xs[k + 1] - xs[k - 1], ys[k + 1] - ys[k - 1]
        d = math.hypot(dx, dy)
        x, y = xs[k] - dy / d * 15, ys[k] + dx / d * 15  # 15 m to the left
        name = names.next()
        kind = "station" if si % 3 == 0 else "halt"
        tags = [("railway", kind), ("public_transport", "station"), ("name", name),
                ("network", line_name)]
        w.node(*plane.at(x, y), tags)
        found.append((name, k, kind))
    return found


def line_ways(ids, rng, salt):
    """The line's node ids cut into railway=rail ways of WAY_NODES, with their tags."""
    ways = []
    for start in range(0, len(ids) - 1, WAY_NODES - 1):
        part = ids[start:start + WAY_NODES]
        if len(part) < 2:
            break
        tags = [("railway", "rail"), ("usage", "main"), ("gauge", "1435"),
                ("electrified", "contact_line")]
        r = rng.random()
        if r < 0.08:
            tags += [("maxspeed:forward", rng.choice(MAXSPEEDS)),
                     ("maxspeed:backward", rng.choice(MAXSPEEDS))]
        elif r < 0.95:
            tags.append(("maxspeed", rng.choice(MAXSPEEDS)))
        if rng.random() < 0.05:
            tags += [("tunnel", "yes"), ("layer", "-1"),
                     ("name", "Tunnel %d-%d" % (salt, start))]
        elif rng.random() < 0.05:
            tags += [("bridge", "yes"), ("layer", "1")]
        ways.append((tags, part))
    return ways


def sidings(w, plane, ids, xs, ys, stations):
    """A service=siding way 5 m right of the main track at each station, joined at both ends."""
    ways = []
    for _, k, kind in stations:
        if kind != "station" or k < 12 or k + 12 >= len(ids):
            continue
        part = [ids[k - 10]]
        for j in range(k - 8, k + 9):
            dx, dy = xs[j + 1] - xs[j - 1], ys[j + 1] - ys[j - 1]
            d = math.hypot(dx, dy)
            part.append(w.node(*plane.at(xs[j] + dy / d * 5, ys[j] - dx / d * 5)))
        part.append(ids[k + 10])
        ways.append(([("railway", "rail"), ("service", "siding"), ("maxspeed", "40")], part))
    return ways


def generate(nodes, rail_share, seed, out):
    rng = random.Random(seed)
    names = Names(seed)
    plane = Plane()
    side = LINE_KM_MIN * 1000 * max(1.0, math.sqrt(nodes / 1_000_000))
    w = Writer(out)

    # The railway first: the first line's stations do not depend on NODES.
    ways, relations, stations = rail_network(w, plane, side, int(nodes * rail_share), names,
                                             rng)
    rail_way_count = len(ways)
    rail_nodes = w.nodes

    # Everything else: towns of streets, buildings and land use, until NODES nodes.
    other_ways = []
    while w.nodes < nodes:
        left = nodes - w.nodes
        cx, cy = rng.uniform(0, side), rng.uniform(0, side)
        if left < 4:
            w.node(*plane.at(cx, cy), [rng.choice(POINTS)])
            continue
        # A street of 8 to 20 nodes.
        street_n = min(left, rng.randint(8, 20))
        angle = rng.uniform(0, math.pi)
        ux, uy = math.cos(angle), math.sin(angle)
        street = []
        for s in range(street_n):
            street.append(w.node(*plane.at(cx + ux * 30 * s, cy + uy * 30 * s)))
        street_name = rng.choice(SYLLABLES_A) + rng.choice(STREET_KINDS)
        other_ways.append(([("highway", "residential"), ("name", street_name),
                            ("maxspeed", "50")], street))
        # Buildings along it, 4 nodes each, closed.
        for b in range(rng.randint(3, 9)):
            if nodes - w.nodes < 4:
                break
            s = rng.uniform(0, 30 * (street_n - 1))
            side_sign = 1 if b % 2 else -1
            bx = cx + ux * s - uy * 15 * side_sign
            by = cy + uy * s + ux * 15 * side_sign
            size = rng.uniform(6, 14)
            corners = [(0, 0), (size, 0), (size, size), (0, size)]
            ring = [w.node(*plane.at(bx + ux * a - uy * c, by + uy * a + ux * c))
                    for a, c in corners]
            tags = [("building", "yes")]
            if rng.random() < 0.3:
                tags += [("addr:street", street_name),
                         ("addr:housenumber", str(b + 1))]
            other_ways.append((tags, ring + ring[:1]))
        # Now and then a land-use area of 30 to 150 nodes.
        if rng.random() < 0.25 and nodes - w.nodes >= 30:
            area_n = min(nodes - w.nodes, rng.randint(30, 150))
            radius = rng.uniform(100, 600)
            ring = []
            for s in range(area_n):
                a = 2 * math.pi * s / area_n
                r = radius * (1 + 0.2 * math.sin(5 * a + cx))
                ring.append(w.node(*plane.at(cx + 200 + r * math.cos(a),
                                             cy + r * math.sin(a))))
            other_ways.append(([rng.choice(LANDUSE)], ring + ring[:1]))
        # A tagged point or two.
        for _ in range(rng.randint(0, 2)):
            if w.nodes < nodes:
                w.node(*plane.at(cx + rng.uniform(-50, 50), cy + rng.uniform(-50, 50)),
                       [rng.choice(POINTS)])
    w.flush()

    # Ways: the rail ways, then the rest, numbered from 1; then the relations.
    out_lines = []
    all_ways = ways + other_ways
    for wi, (tags, part) in enumerate(all_ways, start=1):
        out_lines.append("w%d %s T%s N%s\n" % (wi, w.meta(wi), tags_text(tags),
                                               ",".join("n%d" % i for i in part)))
        if len(out_lines) >= 20000:
            out.write("".join(out_lines))
            out_lines = []
    for ri, (tags, members) in enumerate(relations, start=1):
        out_lines.append("r%d %s T%s M%s\n" % (ri, w.meta(ri), tags_text(tags),
                                               ",".join("w%d@" % (m + 1) for m in members)))
    out.write("".join(out_lines))
    return {
        "nodes": w.nodes,
        "ways": len(all_ways),
        "relations": len(relations),
        "rail_nodes": rail_nodes,
        "rail_ways": rail_way_count,
        "stations": len(stations),
    }


def route_names(seed):
    """The names of the first line's stations ROUTE_STATIONS, as generate() gives them."""
    names = Names(seed)
    got = [names.next() for _ in range(max(ROUTE_STATIONS) + 1)]
    return got[ROUTE_STATIONS[0]], got[ROUTE_STATIONS[1]]


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("nodes", type=int, nargs="?", help="how many nodes (at least 100,000)")
    p.add_argument("output", nargs="?", help="the .osm.pbf to write; - writes OPL to stdout")
    p.add_argument("--rail-share", type=float, default=0.01,
                   help="the railway's share of the nodes (0.01)")
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--route", action="store_true",
                   help="print the names of two stations of the first line, tab-separated")
    a = p.parse_args()
    if a.route:
        print("%s\t%s" % route_names(a.seed))
        return 0
    if a.nodes is None or a.output is None:
        p.error("give NODES and OUT.osm.pbf (or --route)")
    if a.nodes < 100_000:
        p.error("NODES: at least 100000")
    if a.output == "-":
        stats = generate(a.nodes, a.rail_share, a.seed, sys.stdout)
    else:
        cat = subprocess.Popen(["osmium", "cat", "--no-progress", "-F", "opl", "-",
                                "-o", a.output, "--overwrite",
                                "--output-header=timestamp=2024-06-01T00:00:00Z"],
                               stdin=subprocess.PIPE, text=True, encoding="utf-8")
        try:
            stats = generate(a.nodes, a.rail_share, a.seed, cat.stdin)
        finally:
            cat.stdin.close()
        if cat.wait() != 0:
            print("generate_extract.py: osmium cat failed", file=sys.stderr)
            return 1
    print("nodes %(nodes)d, ways %(ways)d, relations %(relations)d; railway: %(rail_nodes)d "
          "nodes, %(rail_ways)d ways, %(stations)d stations and halts" % stats, file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
