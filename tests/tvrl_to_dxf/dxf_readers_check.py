#!/usr/bin/python3
"""DXF files that vornix writes, read by independent DXF software.

Each fixture (a small TVRL program in tests/data/tvrl_to_dxf/readers) is translated by the
vornix binary with piped keys, as a user would answer the questions, and the DXF file is
then loaded with ezdxf (recover mode) and with GDAL's ogrinfo. Both must see the entities
that the fixture drew: their kinds, counts, layers and coordinates.

Usage: dxf_readers_check.py VORNIX FIXTURE_DIR
"""

import math
import os
import re
import shutil
import subprocess
import sys
import tempfile

from ezdxf import recover

TOLERANCE = 1e-5

# Answers to the option dialog, one key each (Enter takes the default).
#   version, dimensions, [elevate], [polylines or lines], arcs as segments, text, drawing
B_2D = "B\rN\r\r\r\r"            # version B, 2D without elevation; nothing cut
B_2D_POLYLINES = "B\rNPY\r\r"     # ... curves of view 1 too as polylines
B_2D_LINES = "B\rNLY\r\r"         # ... as single lines
A_DEFAULTS = "\r\r\r\r\r\r\r"     # Enter everywhere: version A, 2D with elevation
C_3D = "C3\r\r\r"                 # version C in 3D


def unit(a):
    return (math.cos(math.radians(a)), math.sin(math.radians(a)))


def on_arc(centre, radius, a):
    dx, dy = unit(a)
    return (centre[0] + radius * dx, centre[1] + radius * dy)


# Each fixture: the TVRL file, the keys, what ezdxf must read (dxftype and attributes, in
# file order), what ogrinfo must read (geometry kind, layer, and points or a curve), and
# the layer table (name: colour, line type).
FIXTURES = [
    dict(name="LINES", keys=B_2D,
         ezdxf=[("LINE", dict(layer="L1", color=11, start=(0, 0, 0), end=(10, 5, 0))),
                ("LINE", dict(layer="L2", color=1, start=(10, 5, 0), end=(10, 0, 0))),
                ("POINT", dict(layer="L2", color=3, location=(3, 4, 0)))],
         ogr=[("LINESTRING", "L1", dict(points=[(0, 0), (10, 5)])),
              ("LINESTRING", "L2", dict(points=[(10, 5), (10, 0)])),
              ("POINT", "L2", dict(points=[(3, 4)]))],
         layers={"L1": (11, "CONTINUOUS"), "L2": (1, "DASHED")}),
    dict(name="CIRCLES", keys=B_2D,
         ezdxf=[("CIRCLE", dict(layer="L1", color=11, center=(5, 5, 0), radius=2)),
                ("ARC", dict(layer="L3", color=2, center=(0, 0, 0), radius=3, start_angle=30, end_angle=120)),
                ("ARC", dict(layer="L1", color=11, center=(1, 1, 0), radius=1, start_angle=350, end_angle=10))],
         # The reader draws curves as point chains: their ends and every point on the curve.
         ogr=[("LINESTRING", "L1", dict(curve=((5, 5), 2, 0, 360))),
              ("LINESTRING", "L3", dict(curve=((0, 0), 3, 30, 120))),
              ("LINESTRING", "L1", dict(curve=((1, 1), 1, 350, 10)))],
         layers={"L1": (11, "CONTINUOUS"), "L3": (2, "CENTER")}),
    # A circle in view 2 (a quarter turn) is always cut into 40 segments; an arc of view 1
    # too when asked for.
    dict(name="SEGMENTS", keys=B_2D_POLYLINES,
         ezdxf=[("POLYLINE", dict(layer="L1", color=11, vertices=41, curve=((0, 0), 1, 90, 450))),
                ("POLYLINE", dict(layer="L1", color=11, vertices=11, curve=((10, 0), 2, 0, 90)))],
         ogr=[("LINESTRING", "L1", dict(count=41, curve=((0, 0), 1, 90, 450))),
              ("LINESTRING", "L1", dict(count=11, curve=((10, 0), 2, 0, 90)))],
         layers={"L1": (11, "CONTINUOUS")}),
    dict(name="ARCLINES", keys=B_2D_LINES,
         ezdxf=[("LINE", dict(layer="L1", start=on_arc((0, 0), 1, 9 * i) + (0,),
                              end=on_arc((0, 0), 1, 9 * i + 9) + (0,))) for i in range(10)],
         ogr=[("LINESTRING", "L1", dict(points=[on_arc((0, 0), 1, 9 * i), on_arc((0, 0), 1, 9 * i + 9)]))
              for i in range(10)],
         layers={"L1": (11, "CONTINUOUS")}),
    # Two text lines, the second after an empty source line (whose line break stays out of
    # the file) and with the degree byte as its control code; a turned, wider text.
    dict(name="TEXT", keys=B_2D + "A",
         ezdxf=[("TEXT", dict(layer="L1", insert=(1, 2, 0), height=2, text="FIRST")),
                ("TEXT", dict(layer="L1", insert=(1, -1.2, 0), height=2, text="THIRD%%127")),
                ("TEXT", dict(layer="L1", insert=(5, 5, 0), height=1, text="UP", rotation=90, width=2)),
                ("LINE", dict(layer="L1", start=(0, 0, 0), end=(1, 1, 0)))],
         ogr=[("POINT", "L1", dict(points=[(1, 2)], text="FIRST")),
              ("POINT", "L1", dict(points=[(1, -1.2)], text="THIRD%%127")),
              ("POINT", "L1", dict(points=[(5, 5)], text="UP")),
              ("LINESTRING", "L1", dict(points=[(0, 0), (1, 1)]))],
         layers={"L1": (11, "CONTINUOUS")}),
    dict(name="THREED", keys=C_3D,
         ezdxf=[("LINE", dict(layer="L1", start=(0, 0, 1), end=(10, 5, 2))),
                ("POINT", dict(layer="L1", location=(3, 4, 5))),
                ("CIRCLE", dict(layer="L1", center=(5, 5, 1), radius=2))],
         ogr=[("LINESTRING", "L1", dict(points=[(0, 0, 1), (10, 5, 2)])),
              ("POINT", "L1", dict(points=[(3, 4, 5)])),
              ("LINESTRING", "L1", dict(curve=((5, 5), 2, 0, 360)))],
         layers={"L1": (11, "CONTINUOUS")}),
    # Known: with DXF version A (the default) every LINE statement is a 3DLINE entity, the
    # form that version asks for. Neither ezdxf nor GDAL knows that kind and both drop it
    # (ezdxf's recover mode says so in its fixes); the file is otherwise read whole. The
    # user's choice is kept: version B writes LINE entities for current software.
    dict(name="VERSIONA", keys=A_DEFAULTS, dropped_3dlines=2,
         ezdxf=[("POINT", dict(layer="L1", location=(3, 4))),
                ("CIRCLE", dict(layer="L1", center=(5, 5, 1), radius=2))],
         ogr=[("POINT", "L1", dict(points=[(3, 4)])),
              ("LINESTRING", "L1", dict(curve=((5, 5), 2, 0, 360)))],
         layers={"L1": (11, "CONTINUOUS")}),
    # Polygons from arrays: a triangle and a square as SOLIDs (the square's corners in the
    # SOLID order, so that both readers see the square), a closed and an open polyline, a
    # polygon whose array ends before its last point (its sequence still ended), and two
    # hatch lines.
    dict(name="POLYGONS", keys=B_2D,
         ezdxf=[("SOLID", dict(layer="L1", vtx0=(0, 0, 0), vtx1=(4, 0, 0), vtx2=(4, 3, 0), vtx3=(4, 3, 0))),
                ("SOLID", dict(layer="L1", vtx0=(10, 0, 0), vtx1=(14, 0, 0), vtx2=(10, 4, 0), vtx3=(14, 4, 0))),
                ("POLYLINE", dict(layer="L1", closed=True, points=[(20, 0), (24, 0), (24, 4), (20, 4)])),
                ("POLYLINE", dict(layer="L1", closed=False, points=[(0, 10), (5, 10), (5, 15)])),
                ("POLYLINE", dict(layer="L1", closed=True, points=[(10, 10), (15, 10)])),
                ("LINE", dict(layer="L1", start=(0, 20, 0), end=(4, 20, 0))),
                ("LINE", dict(layer="L1", start=(0, 21, 0), end=(4, 21, 0)))],
         ogr=[("POLYGON", "L1", dict(points=[(0, 0), (4, 0), (4, 3), (0, 0)])),
              ("POLYGON", "L1", dict(points=[(10, 0), (14, 0), (14, 4), (10, 4), (10, 0)])),
              ("LINESTRING", "L1", dict(points=[(20, 0), (24, 0), (24, 4), (20, 4), (20, 0)])),
              ("LINESTRING", "L1", dict(points=[(0, 10), (5, 10), (5, 15)])),
              ("LINESTRING", "L1", dict(points=[(10, 10), (15, 10), (10, 10)])),
              ("LINESTRING", "L1", dict(points=[(0, 20), (4, 20)])),
              ("LINESTRING", "L1", dict(points=[(0, 21), (4, 21)]))],
         layers={"L1": (11, "CONTINUOUS")}),
    # Splines as polylines with 2 segments per span (the key after the dialog answers the
    # spline question): a node list round a corner and one cubic span x = 10 + t, y = t^2.
    dict(name="SPLINES", keys=B_2D + "2",
         ezdxf=[("POLYLINE", dict(layer="L1", closed=False, points=[(0, 0), (1, 0), (2, 0), (2, 1), (2, 2)])),
                ("POLYLINE", dict(layer="L1", closed=False, points=[(10, 0), (10.5, 0.25), (11, 1)]))],
         ogr=[("LINESTRING", "L1", dict(points=[(0, 0), (1, 0), (2, 0), (2, 1), (2, 2)])),
              ("LINESTRING", "L1", dict(points=[(10, 0), (10.5, 0.25), (11, 1)]))],
         layers={"L1": (11, "CONTINUOUS")}),
    # Version A faces: a triangle in space (its fourth corner the third), and a VPOLYGON
    # at depth 5 in a front view, whose y is the world's z.
    dict(name="FACES", keys=A_DEFAULTS,
         ezdxf=[("3DFACE", dict(layer="L1", vtx0=(0, 0, 1), vtx1=(4, 0, 1), vtx2=(4, 3, 2), vtx3=(4, 3, 2))),
                ("3DFACE", dict(layer="L1", vtx0=(0, 5, 0), vtx1=(4, 5, 0), vtx2=(4, 5, 3), vtx3=(0, 5, 3)))],
         ogr=[("POLYGON", "L1", dict(points=[(0, 0, 1), (4, 0, 1), (4, 3, 2), (0, 0, 1)])),
              ("POLYGON", "L1", dict(points=[(0, 5, 0), (4, 5, 0), (4, 5, 3), (0, 5, 3), (0, 5, 0)]))],
         layers={"L1": (11, "CONTINUOUS")}),
    # Dimensions in block form (version A): linear, radius, diameter and angular, a
    # three-line text of value and tolerances, and a kind without a block (plain text and
    # line); then a leader note, an arrow and an extension line. The readers must find
    # the block that each DIMENSION names: GDAL draws a DIMENSION from its block, and
    # from its definition points with a measured text only when the block is missing.
    dict(name="DIMS", keys=A_DEFAULTS,
         ezdxf=[("DIMENSION", dict(layer="L1", geometry="*D0", dimtype=0, defpoint=(10, 2.5, 0),
                                   text_midpoint=(4.75, 2.7, 0),
                                   block=["TEXT", "LINE", "LINE", "LINE", "SOLID", "SOLID"])),
                ("DIMENSION", dict(layer="L2", geometry="*D1", dimtype=4, defpoint=(5, 5, 0),
                                   text_midpoint=(8.25, 8, 0), defpoint4=(6.4, 6.4, 0),
                                   block=["TEXT", "LINE", "LINE", "SOLID"])),
                ("DIMENSION", dict(layer="L1", geometry="*D2", dimtype=3, defpoint=(0, 10, 0),
                                   text_midpoint=(1.625, 10.2, 0), defpoint4=(4, 10, 0),
                                   block=["TEXT", "LINE", "SOLID", "SOLID"])),
                ("DIMENSION", dict(layer="L1", geometry="*D3", dimtype=2, defpoint=(20, 3.25, 0),
                                   text_midpoint=(22.25, 2, 0), defpoint5=(22.12132, 2.12132, 0),
                                   block=["TEXT", "ARC", "SOLID", "SOLID"])),
                ("DIMENSION", dict(layer="L1", geometry="*D4", dimtype=0, defpoint=(10, 7.5, 0),
                                   block=["TEXT", "TEXT", "TEXT", "LINE", "LINE", "LINE", "SOLID", "SOLID"])),
                ("TEXT", dict(layer="L1", insert=(29.8, 2, 0), text="5", rotation=90)),
                ("LINE", dict(layer="L1", start=(30, 0, 0), end=(30, 5, 0))),
                ("TEXT", dict(layer="L1", insert=(10, 12.2, 0), text="NOTE")),
                ("LINE", dict(layer="L1", start=(12, 12, 0), end=(15, 12, 0))),
                ("LINE", dict(layer="L1", start=(15, 9, 0), end=(15, 12, 0))),
                ("SOLID", dict(layer="L1", vtx0=(15, 9, 0), vtx1=(14.958333, 9.25, 0), vtx2=(15.041667, 9.25, 0))),
                ("LINE", dict(layer="L1", start=(12, 5, 0), end=(16, 5, 0))),
                ("SOLID", dict(layer="L1", vtx0=(16, 5, 0), vtx1=(15.75, 4.958333, 0), vtx2=(15.75, 5.041667, 0))),
                ("LINE", dict(layer="L1", start=(12, 0, 0), end=(12, 4, 0)))],
         ogr=[("POINT", "L1", dict(points=[(4.5, 2.7)], text="10")),
              ("LINESTRING", "L1", dict(points=[(0, 0), (0, 3)])),
              ("LINESTRING", "L1", dict(points=[(10, 0), (10, 3)])),
              ("LINESTRING", "L1", dict(points=[(0, 2.5), (10, 2.5)])),
              ("POLYGON", "L1", dict(points=[(0.25, 2.541667), (0.25, 2.458333), (0, 2.5), (0.25, 2.541667)])),
              ("POLYGON", "L1", dict(points=[(9.75, 2.458333), (9.75, 2.541667), (10, 2.5), (9.75, 2.458333)])),
              ("POINT", "L2", dict(points=[(8, 8)], text="R2")),
              ("LINESTRING", "L2", dict(points=[(5, 5), (6.4, 6.4)])),
              ("LINESTRING", "L2", dict(points=[(6.4, 6.4), (8, 8)])),
              ("POLYGON", "L2", dict(points=[(6.252686, 6.193761), (6.193761, 6.252686), (6.4, 6.4),
                                             (6.252686, 6.193761)])),
              ("POINT", "L1", dict(points=[(1.5, 10.2)], text="4")),
              ("LINESTRING", "L1", dict(points=[(0, 10), (4, 10)])),
              ("POLYGON", "L1", dict(points=[(0.25, 10.041667), (0.25, 9.958333), (0, 10), (0.25, 10.041667)])),
              ("POLYGON", "L1", dict(points=[(3.75, 9.958333), (3.75, 10.041667), (4, 10), (3.75, 9.958333)])),
              ("POINT", "L1", dict(points=[(22, 2)], text="90")),
              ("LINESTRING", "L1", dict(curve=((20, 0), 3, 0, 90))),
              ("POLYGON", "L1", dict(points=[(22.958333, 0.25), (23.041667, 0.25), (23, 0), (22.958333, 0.25)])),
              ("POLYGON", "L1", dict(points=[(20.25, 3.041667), (20.25, 2.958333), (20, 3), (20.25, 3.041667)])),
              ("POINT", "L1", dict(points=[(4.5, 7.7)], text="25")),
              ("POINT", "L1", dict(points=[(5, 7.9)], text="+0.1")),
              ("POINT", "L1", dict(points=[(5, 7.5)], text="-0.1")),
              ("LINESTRING", "L1", dict(points=[(0, 5), (0, 8)])),
              ("LINESTRING", "L1", dict(points=[(10, 5), (10, 8)])),
              ("LINESTRING", "L1", dict(points=[(0, 7.5), (10, 7.5)])),
              ("POLYGON", "L1", dict(points=[(0.25, 7.541667), (0.25, 7.458333), (0, 7.5), (0.25, 7.541667)])),
              ("POLYGON", "L1", dict(points=[(9.75, 7.458333), (9.75, 7.541667), (10, 7.5), (9.75, 7.458333)])),
              ("POINT", "L1", dict(points=[(29.8, 2)], text="5")),
              ("LINESTRING", "L1", dict(points=[(30, 0), (30, 5)])),
              ("POINT", "L1", dict(points=[(10, 12.2)], text="NOTE")),
              ("LINESTRING", "L1", dict(points=[(12, 12), (15, 12)])),
              ("LINESTRING", "L1", dict(points=[(15, 9), (15, 12)])),
              ("POLYGON", "L1", dict(points=[(15, 9), (14.958333, 9.25), (15.041667, 9.25), (15, 9)])),
              ("LINESTRING", "L1", dict(points=[(12, 5), (16, 5)])),
              ("POLYGON", "L1", dict(points=[(16, 5), (15.75, 4.958333), (15.75, 5.041667), (16, 5)])),
              ("LINESTRING", "L1", dict(points=[(12, 0), (12, 4)]))],
         layers={"L1": (11, "CONTINUOUS"), "L2": (10, "CONTINUOUS")}),
    dict(name="EMPTY", keys=B_2D, ezdxf=[], ogr=[], layers={}),
]

failures = []


def fail(fixture, reader, text):
    failures.append(f"{fixture}: {reader}: {text}")


def close(a, b):
    return all(abs(x - y) <= TOLERANCE for x, y in zip(a, b)) and len(a) <= len(b)


def check_curve(fixture, reader, points, curve, either_way=False):
    """Points of a chain that must run along the arc from its start to its end (or, with
    either_way, from its end back to its start) and stay on the arc."""
    (cx, cy), radius, start, end = curve
    if not points:
        fail(fixture, reader, "curve without points")
        return
    span = (end - start) % 360 or 360
    for p in points:
        if abs(math.hypot(p[0] - cx, p[1] - cy) - radius) > 1e-4:
            fail(fixture, reader, f"point {p} off the circle {curve}")
            return
        offset = (math.degrees(math.atan2(p[1] - cy, p[0] - cx)) - start) % 360
        if offset > span + 1e-3 and offset < 360 - 1e-3:
            fail(fixture, reader, f"point {p} outside the arc {curve}")
            return
    first, last = on_arc((cx, cy), radius, start), on_arc((cx, cy), radius, end)
    if either_way and close(last, points[0]) and close(first, points[-1]):
        return
    if not close(first, points[0]):
        fail(fixture, reader, f"curve starts at {points[0]}, not at {start} degrees")
    if not close(last, points[-1]):
        fail(fixture, reader, f"curve ends at {points[-1]}, not at {end} degrees")


def translate(vornix, fixture_dir, fixture, scratch):
    name = fixture["name"]
    shutil.copy(os.path.join(fixture_dir, name + ".TVR"), scratch)
    # Menu A, the file format key, source and target names, the answers, a key after
    # "Conversion complete.", and E to leave.
    keys = f"a {name}\n{name}\n{fixture['keys']} e".encode("latin-1")
    run = subprocess.run([vornix], input=keys, cwd=scratch, capture_output=True, timeout=60)
    if run.returncode != 0:
        fail(name, "vornix", f"exit {run.returncode}: {run.stderr.decode(errors='replace')}")
        return None
    left = [f for f in os.listdir(scratch) if f.upper().endswith((".TMP", ".ARR"))]
    if left:
        fail(name, "vornix", f"temporary files left: {left}")
    return os.path.join(scratch, name + ".DXF")


def check_ezdxf(fixture, path):
    name = fixture["name"]
    try:
        doc, auditor = recover.readfile(path)
    except Exception as error:  # the reader refused the file
        fail(name, "ezdxf", f"cannot read: {error}")
        return
    if auditor.has_errors:
        fail(name, "ezdxf", f"errors: {[str(e.message) for e in auditor.errors]}")
    fixes = len(auditor.fixes)
    expected_fixes = fixture.get("dropped_3dlines", 0)
    if fixes != expected_fixes:
        fail(name, "ezdxf", f"{fixes} fixes, expected {expected_fixes}: {[f.message for f in auditor.fixes]}")
    entities = list(doc.modelspace())
    got_kinds = [e.dxftype() for e in entities]
    want_kinds = [kind for kind, _ in fixture["ezdxf"]]
    if got_kinds != want_kinds:
        fail(name, "ezdxf", f"entities {got_kinds}, expected {want_kinds}")
        return
    for entity, (kind, attributes) in zip(entities, fixture["ezdxf"]):
        for key, want in attributes.items():
            if key == "vertices":
                got = len(entity.vertices)
            elif key == "closed":
                got = entity.is_closed
            elif key == "points":
                got = [tuple(v.dxf.location) for v in entity.vertices]
                if len(got) != len(want) or not all(close(w, g) for w, g in zip(want, got)):
                    fail(name, "ezdxf", f"{kind} vertices {got}, expected {want}")
                continue
            elif key == "curve":
                points = [tuple(v.dxf.location)[:2] for v in entity.vertices]
                check_curve(name, f"ezdxf {kind}", points, want)
                continue
            elif key == "block":
                # The block a DIMENSION names, with the kinds of its entities.
                block = doc.blocks.get(entity.dxf.get("geometry", ""))
                got = None if block is None else [e.dxftype() for e in block]
                if got != want:
                    fail(name, "ezdxf", f"{kind} {entity.dxf.get('geometry')} block {got}, expected {want}")
                continue
            else:
                got = entity.dxf.get(key)
            if isinstance(want, tuple):
                ok = close(want, tuple(got))
            elif isinstance(want, (int, float)) and not isinstance(want, bool) and key not in ("color",):
                ok = abs(got - want) <= TOLERANCE
            else:
                ok = got == want
            if not ok:
                fail(name, "ezdxf", f"{kind} {key} = {got}, expected {want}")
    layers = {layer.dxf.name: (layer.dxf.color, layer.dxf.linetype) for layer in doc.layers
              if layer.dxf.name not in ("0", "Defpoints")}
    if layers != fixture["layers"]:
        fail(name, "ezdxf", f"layers {layers}, expected {fixture['layers']}")


# A POLYGON (a SOLID or 3DFACE) is read as its one ring.
GEOMETRY = re.compile(r"^\s+(POINT|LINESTRING|POLYGON)( Z)? \(\(?(.*?)\)?\)$")


def ogr_features(name, path):
    run = subprocess.run(["ogrinfo", "-ro", "-al", "-q", path], capture_output=True, text=True, timeout=60)
    if run.returncode != 0:
        fail(name, "ogrinfo", f"exit {run.returncode}: {run.stderr}")
        return None
    features = []
    for line in run.stdout.splitlines():
        if line.startswith("OGRFeature("):
            features.append(dict(layer=None, text=None, kind=None, points=[]))
        elif features and line.startswith("  Layer (String) = "):
            features[-1]["layer"] = line.split(" = ", 1)[1]
        elif features and line.startswith("  Text (String) = "):
            features[-1]["text"] = line.split(" = ", 1)[1]
        elif features and GEOMETRY.match(line):
            kind, _, coordinates = GEOMETRY.match(line).groups()
            features[-1]["kind"] = kind
            features[-1]["points"] = [tuple(float(v) for v in p.split()) for p in coordinates.split(",")]
    return features


def check_ogr(fixture, path):
    name = fixture["name"]
    features = ogr_features(name, path)
    if features is None:
        return
    got_kinds = [f["kind"] for f in features]
    want_kinds = [kind for kind, _, _ in fixture["ogr"]]
    if got_kinds != want_kinds:
        fail(name, "ogrinfo", f"features {got_kinds}, expected {want_kinds}")
        return
    for feature, (kind, layer, want) in zip(features, fixture["ogr"]):
        if feature["layer"] != layer:
            fail(name, "ogrinfo", f"{kind} on layer {feature['layer']}, expected {layer}")
        if "text" in want and feature["text"] != want["text"]:
            fail(name, "ogrinfo", f"text {feature['text']!r}, expected {want['text']!r}")
        if "count" in want and len(feature["points"]) != want["count"]:
            fail(name, "ogrinfo", f"{len(feature['points'])} points, expected {want['count']}")
        if "points" in want:
            points = feature["points"]
            if len(points) != len(want["points"]) or not all(close(w, g) for w, g in zip(want["points"], points)):
                fail(name, "ogrinfo", f"points {points}, expected {want['points']}")
        if "curve" in want:
            # GDAL draws an ARC entity clockwise, from its end angle to its start angle.
            check_curve(name, "ogrinfo", feature["points"], want["curve"], either_way=True)


def main():
    vornix, fixture_dir = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    for fixture in FIXTURES:
        with tempfile.TemporaryDirectory(prefix="vornix_readers_") as scratch:
            path = translate(vornix, fixture_dir, fixture, scratch)
            if path is None:
                continue
            dropped = fixture.get("dropped_3dlines", 0)
            with open(path, "rb") as dxf:
                written = dxf.read().count(b"\r\n3DLINE\r\n")
            if written != dropped:
                fail(fixture["name"], "file", f"{written} 3DLINE entities, expected {dropped}")
            check_ezdxf(fixture, path)
            check_ogr(fixture, path)
        print(f"{fixture['name']}: checked")
    for failure in failures:
        print("FAILED", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
