#!/usr/bin/python3
"""Compares the geometry of two DXF drawings with an independent reader (ezdxf).

Every INSERT is exploded by ezdxf itself, polylines become their lines and arcs, and faces
(SOLID, TRACE, 3DFACE) the segments along their edges; then both drawings must hold the
same segments, arcs, circles and texts within the tolerance. Usage:
    geometry_compare.py FIRST.DXF SECOND.DXF
Exit code 0 when they agree, 1 with a list of the differences when not, 2 on a read error.
"""
import io
import math
import sys

import ezdxf
from ezdxf import recover
from ezdxf.math import Vec3

TOLERANCE = 1e-3


def read(path):
    """The drawing; the 3DLINE of the oldest releases, a LINE with the same groups, is read
    as the LINE it is."""
    try:
        with open(path, "rb") as file:
            lines = file.read().split(b"\r\n")
        lines = [b"LINE" if line.strip() == b"3DLINE" else line for line in lines]
        doc, _auditor = recover.read(io.BytesIO(b"\r\n".join(lines)))
    except (IOError, ezdxf.DXFStructureError) as error:
        print(f"{path}: cannot be read: {error}")
        sys.exit(2)
    return doc


def flatten(entities, depth=0):
    """The drawing's primitives with every block reference exploded, recursively."""
    for entity in entities:
        kind = entity.dxftype()
        if kind == "INSERT":
            yield from flatten(entity.virtual_entities(), depth + 1)
        elif kind in ("POLYLINE", "LWPOLYLINE"):
            yield from flatten(entity.virtual_entities(), depth)
        else:
            yield entity


def point(v):
    return (round(v.x, 6), round(v.y, 6), round(v.z, 6))


def primitives(doc):
    """Segments, arcs, circles and texts, each a (kind, values) tuple in world coordinates."""
    found = []
    for e in flatten(doc.modelspace()):
        kind = e.dxftype()
        if kind == "LINE":
            ends = sorted([point(Vec3(e.dxf.start)), point(Vec3(e.dxf.end))])
            if ends[0] != ends[1]:
                found.append(("segment", ends[0] + ends[1]))
        elif kind in ("SOLID", "TRACE", "3DFACE"):
            corners = [Vec3(e.dxf.get(f"vtx{i}", (0, 0, 0))) for i in range(4)]
            if kind != "3DFACE":  # DXF order 1, 2, 4, 3 around the face, in its OCS
                corners = e.ocs().points_to_wcs([corners[0], corners[1], corners[3], corners[2]])
                corners = list(corners)
            for i in range(4):
                a, b = sorted([point(corners[i]), point(corners[(i + 1) % 4])])
                if a != b:
                    found.append(("segment", a + b))
        elif kind == "ARC":
            ocs = e.ocs()
            centre = ocs.to_wcs(Vec3(e.dxf.center))
            r = e.dxf.radius
            start, end = e.dxf.start_angle, e.dxf.end_angle
            span = (end - start) % 360 or 360
            middle = math.radians(start + span / 2)
            mid = ocs.to_wcs(Vec3(e.dxf.center) + Vec3(math.cos(middle), math.sin(middle)) * r)
            ends = sorted([point(e.start_point), point(e.end_point)])
            found.append(("arc", point(centre) + (round(r, 6),) + ends[0] + ends[1] + point(mid)))
        elif kind == "CIRCLE":
            centre = e.ocs().to_wcs(Vec3(e.dxf.center))
            found.append(("circle", point(centre) + (round(e.dxf.radius, 6),)))
        elif kind == "TEXT":
            p = e.ocs().to_wcs(Vec3(e.dxf.insert))
            # A text of a mirrored reference reads backwards, which a TVRL text cannot:
            # there its place, size and words are compared, not its direction.
            mirrored = Vec3(e.dxf.get("extrusion", (0, 0, 1))).z < 0
            rotation = None if mirrored else round(e.dxf.get("rotation", 0) % 360, 6)
            found.append(("text", (e.dxf.text,) + point(p)[:2] +
                          (round(e.dxf.height, 6), rotation, round(e.dxf.get("width", 1), 6))))
        elif kind in ("POINT", "ATTDEF", "ATTRIB"):
            continue
        else:
            found.append(("other " + kind, ()))
    return found


def same(a, b):
    if a[0] != b[0] or len(a[1]) != len(b[1]):
        return False
    for x, y in zip(a[1], b[1]):
        if x is None or y is None:
            continue
        if isinstance(x, str) or isinstance(y, str):
            if x != y:
                return False
        elif a[0] == "text" and x != y and abs(abs(x - y) - 360) < TOLERANCE:
            continue  # rotations 0 and 360
        elif abs(x - y) > TOLERANCE:
            return False
    return True


def main():
    first, second = read(sys.argv[1]), read(sys.argv[2])
    left, right = primitives(first), primitives(second)
    unmatched = list(right)
    missing = []
    for item in left:
        for i, other in enumerate(unmatched):
            if same(item, other):
                del unmatched[i]
                break
        else:
            missing.append(item)
    counts = {}
    for kind, _ in left:
        counts[kind] = counts.get(kind, 0) + 1
    print("compared:", ", ".join(f"{n} {k}s" for k, n in sorted(counts.items())))
    for item in missing:
        print("only in", sys.argv[1], item)
    for item in unmatched:
        print("only in", sys.argv[2], item)
    return 1 if missing or unmatched or not left else 0


if __name__ == "__main__":
    sys.exit(main())
