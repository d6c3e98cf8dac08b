#!/usr/bin/python3
"""Drawings of ellipses, splines and hatches made with an independent library (ezdxf), and
the comparison of a drawing with what came back from its round trip through TVRL.

    curve_drawings.py make SEED FILE      a drawing of every curve kind, made from the seed
    curve_drawings.py compare FIRST SECOND

The comparison reads both drawings with ezdxf, inserts exploded. The first drawing's curves
(and its hatches' boundary paths and pattern lines, as ezdxf renders them) are sampled
closely; every sample must lie near a line or arc of the second drawing and every point of
the second drawing's lines near the first drawing's curves, within a small part of the
drawing's size; the area that a solid hatch fills must be covered by the second drawing's
faces and nothing around it. Exit code 0 when they agree, 1 with the differences, 2 when a
drawing cannot be read.
"""
import math
import random
import sys

import ezdxf
from ezdxf import path as ezpath
from ezdxf import recover
from ezdxf.math import Vec3
from ezdxf.render import hatching

RELEASES = ["R2000", "R2004", "R2007", "R2010", "R2013", "R2018"]


# ---- making ----

def clamped_knots(count, degree, rnd):
    """Knots of a clamped spline with uneven inner spans."""
    inner = sorted(rnd.uniform(0, 1) for _ in range(count - degree - 1))
    return [0.0] * (degree + 1) + inner + [1.0] * (degree + 1)


def wiggle(rnd, x, y, size, count):
    return [(x + size * i / (count - 1), y + rnd.uniform(-size / 3, size / 3), 0) for i in range(count)]


def add_curves(layout, rnd, x, y):
    """Ellipses, splines and hatches of every form around (x, y)."""
    s = rnd.uniform(2, 5)
    for i in range(3):
        ratio = rnd.choice([1.0, rnd.uniform(0.02, 0.2), rnd.uniform(0.2, 1)])
        angle = rnd.uniform(0, 2 * math.pi)
        major = (s * math.cos(angle), s * math.sin(angle), 0)
        start = rnd.choice([0, rnd.uniform(0, 6.28)])
        end = rnd.choice([2 * math.pi, rnd.uniform(0, 6.28)])
        attributes = {"color": 1 + i}
        if rnd.random() < 0.3:
            attributes["extrusion"] = (0, 0, -1)
        layout.add_ellipse((x + 3 * s * i, y, 0), major, ratio, start, end, dxfattribs=attributes)
    y += 3 * s
    for degree in (1, 2, 3, 5):
        points = wiggle(rnd, x, y, s * 2, degree + 1 + rnd.randint(0, 4))
        layout.add_open_spline(points, degree=degree, knots=clamped_knots(len(points), degree, rnd))
        y += s
    points = wiggle(rnd, x, y, s * 2, 6)
    layout.add_rational_spline(points, [rnd.uniform(0.3, 3) for _ in points], degree=3)
    y += s
    # Closed: the first control point again at the end.
    ring = [(x + s * math.cos(a), y + s * math.sin(a), 0) for a in (0, 1.2, 2.4, 3.6, 4.8)]
    ring.append(ring[0])
    layout.add_open_spline(ring, degree=3, knots=clamped_knots(len(ring), 3, rnd))
    y += 2 * s
    fit = layout.add_spline(wiggle(rnd, x, y, s * 3, rnd.randint(3, 7)))
    if rnd.random() < 0.5:
        fit.dxf.start_tangent = (1, rnd.uniform(-1, 1), 0)
        fit.dxf.end_tangent = (1, rnd.uniform(-1, 1), 0)
    y += 2 * s
    # Solid fill: a bulged outline with a square island.
    hatch = layout.add_hatch(color=3)
    hatch.set_solid_fill(color=3)
    hatch.paths.add_polyline_path([(x, y, 0), (x + 2 * s, y, rnd.uniform(-0.8, 0.8)), (x + 2 * s, y + s, 0),
                                   (x, y + s, rnd.uniform(0.2, 1))], is_closed=True, flags=1)
    hatch.paths.add_polyline_path([(x + 0.5 * s, y + 0.3 * s), (x + s, y + 0.3 * s), (x + s, y + 0.7 * s),
                                   (x + 0.5 * s, y + 0.7 * s)], is_closed=True, flags=16)
    y += 2 * s
    # An edge path of a spline, an arc, a line and an elliptic arc, and a clockwise circle
    # island; solid or patterned.
    r = s / 2
    hatch = layout.add_hatch(color=5)
    if rnd.random() < 0.5:
        hatch.set_solid_fill(color=5)
    else:
        hatch.set_pattern_fill(rnd.choice(["ANSI31", "ANSI32", "ANSI37", "BRICK", "DASH"]),
                               scale=rnd.uniform(0.05, 0.2), angle=rnd.uniform(0, 90))
    edges = hatch.paths.add_edge_path(flags=1)
    edges.add_spline(control_points=[(x, y), (x + s / 2, y - r), (x + 1.5 * s, y + r), (x + 2 * s, y)],
                     knot_values=[0, 0, 0, 0, 1, 1, 1, 1], degree=3)
    edges.add_arc((x + 2 * s, y + r), r, -90, 90)
    edges.add_line((x + 2 * s, y + 2 * r), (x, y + 2 * r))
    edges.add_ellipse((x, y + r), (0, r), rnd.uniform(0.2, 1), 0, 180)
    island = hatch.paths.add_edge_path(flags=16)
    island.add_arc((x + s, y + r), r / 2, 0, 360, ccw=False)
    y += 3 * s
    # A pattern of dashes and dots over a polygon with a hole.
    hatch = layout.add_hatch(color=6)
    hatch.set_pattern_fill(rnd.choice(["DOTS", "DASHDOT", "ANSI33", "HEX", "NET"]), scale=rnd.uniform(0.1, 0.3))
    hatch.paths.add_polyline_path([(x, y), (x + 3 * s, y), (x + 2 * s, y + 2 * s), (x, y + s)], flags=1)
    hatch.paths.add_polyline_path([(x + s, y + 0.4 * s), (x + 1.6 * s, y + 0.4 * s), (x + s, y + s)], flags=16)


def make(seed, file_name):
    rnd = random.Random(seed)
    doc = ezdxf.new(RELEASES[seed % len(RELEASES)])
    block = doc.blocks.new("CURVES")
    add_curves(block, rnd, 0, 0)
    msp = doc.modelspace()
    add_curves(msp, rnd, 0, 0)
    msp.add_blockref("CURVES", (60, 0), dxfattribs={"rotation": rnd.uniform(0, 360), "xscale": 1.5,
                                                   "yscale": rnd.choice([1.5, -1.5])})
    doc.saveas(file_name)


# ---- comparing ----

def read(path):
    try:
        with open(path, "rb") as file:
            data = file.read().replace(b"\r\n3DLINE\r\n", b"\r\nLINE\r\n")
        import io
        doc, _auditor = recover.read(io.BytesIO(data))
    except (IOError, ezdxf.DXFStructureError) as error:
        print(f"{path}: cannot be read: {error}")
        sys.exit(2)
    return doc


def exploded(entities, matrix=None):
    """Each entity with the transformation of the inserts it lies in (None: none)."""
    for e in entities:
        if e.dxftype() == "INSERT":
            m = e.matrix44() if matrix is None else e.matrix44() * matrix
            yield from exploded(e.block(), m)
        elif e.dxftype() not in ("ATTDEF", "ATTRIB"):
            yield e, matrix


def placed(e, matrix):
    if matrix is None:
        return e
    copy = e.copy()
    copy.transform(matrix)
    return copy


class Drawing:
    """A drawing as polylines (sampled curves), filled polygons and the even-odd areas of
    solid hatches."""

    def __init__(self):
        self.lines = []      # lists of Vec3
        self.faces = []      # lists of Vec3, filled
        self.areas = []      # lists of boundary polylines of a solid fill

    def size(self):
        points = [p for line in self.lines for p in line]
        xs = [p.x for p in points]
        ys = [p.y for p in points]
        return math.hypot(max(xs) - min(xs), max(ys) - min(ys)) if points else 1.0


def pattern_lines(hatch):
    """The pattern lines as ezdxf renders them, carried to world coordinates."""
    ocs, elevation = hatch.ocs(), hatch.dxf.elevation.z
    paths = hatching.hatch_boundary_paths(hatch, True)
    for baseline in hatching.pattern_baselines(hatch):
        for line in hatching.hatch_paths(baseline, paths):
            for a, b in baseline.pattern_renderer(line.distance).render(line.start, line.end):
                yield Vec3(ocs.to_wcs((a.x, a.y, elevation))), Vec3(ocs.to_wcs((b.x, b.y, elevation)))


def original(doc, distance):
    d = Drawing()
    for block_entity, matrix in exploded(doc.modelspace()):
        e = placed(block_entity, matrix)
        kind = e.dxftype()
        if kind == "HATCH":
            ocs, elevation = e.ocs(), e.dxf.elevation.z
            loops = [list(ezpath.from_hatch_boundary_path(p, ocs, elevation).flattening(distance)) for p in e.paths]
            d.lines.extend(loops)
            if e.dxf.solid_fill:
                d.areas.append(loops)
            else:
                seen = set()
                # The reader keeps a hatch's pattern as it was when the hatch is
                # transformed: it is drawn in the block and carried along here.
                for a, b in pattern_lines(block_entity):
                    if matrix is not None:
                        a, b = matrix.transform(a), matrix.transform(b)
                    key = (round(a.x, 9), round(a.y, 9), round(b.x, 9), round(b.y, 9))
                    if key not in seen:
                        seen.add(key)
                        d.lines.append([Vec3(a), Vec3(b)])
        elif kind == "SPLINE":
            # The B-spline itself: a path would stand for it by cubic pieces.
            d.lines.append(list(e.construction_tool().flattening(distance)))
        elif kind in ("ELLIPSE", "LINE", "ARC", "CIRCLE", "LWPOLYLINE", "POLYLINE"):
            d.lines.append(list(ezpath.make_path(e).flattening(distance)))
        else:
            d.lines.append([("other", kind)])
    return d


def round_trip(doc, distance):
    d = Drawing()
    for block_entity, matrix in exploded(doc.modelspace()):
        e = placed(block_entity, matrix)
        kind = e.dxftype()
        if kind in ("SOLID", "TRACE", "3DFACE"):
            corners = [Vec3(e.dxf.get(f"vtx{i}", (0, 0, 0))) for i in range(4)]
            if kind != "3DFACE":
                corners = list(e.ocs().points_to_wcs([corners[0], corners[1], corners[3], corners[2]]))
            d.faces.append(corners)
        elif kind in ("LINE", "ARC", "CIRCLE", "LWPOLYLINE", "POLYLINE"):
            d.lines.append(list(ezpath.make_path(e).flattening(distance)))
        elif kind == "POINT":
            p = Vec3(e.dxf.location)
            d.lines.append([p, p])
        else:
            d.lines.append([("other", kind)])
    return d


class Grid:
    """Segments by the cells they pass, for the distance from a point to the nearest."""

    def __init__(self, lines, cell):
        self.cell = cell
        self.cells = {}
        for line in lines:
            for a, b in zip(line, line[1:] or line):
                x0, x1 = sorted((a.x, b.x))
                y0, y1 = sorted((a.y, b.y))
                for i in range(int(math.floor(x0 / cell)), int(math.floor(x1 / cell)) + 1):
                    for j in range(int(math.floor(y0 / cell)), int(math.floor(y1 / cell)) + 1):
                        self.cells.setdefault((i, j), []).append((a, b))

    def near(self, p, tolerance):
        i, j = int(math.floor(p.x / self.cell)), int(math.floor(p.y / self.cell))
        for di in (-1, 0, 1):
            for dj in (-1, 0, 1):
                for a, b in self.cells.get((i + di, j + dj), ()):
                    if distance_to_segment(p, a, b) <= tolerance:
                        return True
        return False


def distance_to_segment(p, a, b):
    dx, dy = b.x - a.x, b.y - a.y
    length = dx * dx + dy * dy
    t = 0 if length == 0 else max(0, min(1, ((p.x - a.x) * dx + (p.y - a.y) * dy) / length))
    return math.hypot(p.x - a.x - t * dx, p.y - a.y - t * dy)


def samples(lines, step):
    for line in lines:
        for a, b in zip(line, line[1:] or line):
            n = max(1, int(a.distance(b) / step))
            for k in range(n + 1):
                yield a.lerp(b, k / n)


def inside(p, polygon):
    crossings = False
    for a, b in zip(polygon, polygon[1:] + polygon[:1]):
        if (a.y > p.y) != (b.y > p.y) and p.x < a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x):
            crossings = not crossings
    return crossings


def compare(first, second):
    size = original(first, 1.0).size()
    tolerance = size * 2e-3
    a = original(first, tolerance / 10)
    b = round_trip(second, tolerance / 10)
    problems = []
    for d, name in ((a, "first"), (b, "second")):
        for line in d.lines:
            if line and isinstance(line[0], tuple):
                problems.append(f"{name} drawing has an entity of kind {line[0][1]}")
    a.lines = [l for l in a.lines if l and not isinstance(l[0], tuple)]
    b.lines = [l for l in b.lines if l and not isinstance(l[0], tuple)]
    cell = size / 100
    for source, target, what in ((a, b, "only in the first"), (b, a, "only in the second")):
        grid = Grid(target.lines, cell)
        missed = [p for p in samples(source.lines, tolerance) if not grid.near(p, tolerance)]
        if missed:
            problems.append(f"{len(missed)} sample points {what}, such as {missed[0]}")
    # The fill: points in and around each solid hatch, inside the area of one (by the
    # even-odd rule) exactly when inside one of the faces, away from the boundaries.
    rnd = random.Random(1)
    boundary = Grid([l for area in a.areas for l in area], cell)
    wrong = 0
    tried = 0
    for area in a.areas:
        points = [p for loop in area for p in loop]
        x0, x1 = min(p.x for p in points), max(p.x for p in points)
        y0, y1 = min(p.y for p in points), max(p.y for p in points)
        for _ in range(400):
            p = Vec3(rnd.uniform(x0, x1), rnd.uniform(y0, y1))
            if boundary.near(p, tolerance):
                continue
            tried += 1
            want = any(sum(inside(p, loop) for loop in other) % 2 == 1 for other in a.areas)
            have = any(inside(p, face) for face in b.faces)
            wrong += want != have
    if wrong:
        problems.append(f"{wrong} of {tried} fill samples differ")
    if a.areas and not b.faces:
        problems.append("no faces in the second drawing")
    print(f"compared: {len(a.lines)} curves, {len(a.areas)} solid fills; {len(b.lines)} lines, "
          f"{len(b.faces)} faces back; tolerance {tolerance:.4g}")
    for p in problems:
        print(p)
    return 1 if problems else 0


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "make":
        make(int(sys.argv[2]), sys.argv[3])
        return 0
    if len(sys.argv) == 4 and sys.argv[1] == "compare":
        return compare(read(sys.argv[2]), read(sys.argv[3]))
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main())
