#!/usr/bin/python3
"""The command line's DXF files read by current CAD software: LibreCAD, ezdxf, GDAL and dxflib.

Every sample TVRL program is translated with `vornix to-dxf` and no version option (the
Release 12 form), and once more in 3D with polylines. Then:

- ezdxf loads each file without its auditor fixing anything, with every entity of the
  ENTITIES section and of every block; GDAL's ogrinfo gives one feature per entity (a
  DIMENSION one per entity of its block) and no warning; dxflib (through the dxflib_peer
  counter) delivers every entity by kind.
- LibreCAD, headless (dxf2pdf), draws each default file, and draws every entity: the file
  without any one of its entities prints otherwise.
- Each kind of dimension (linear horizontal, vertical and rotated, radius, diameter,
  angular): the measurement that ezdxf computes from the DIMENSION equals the one of the
  dimension's block, and so does LibreCAD's (its measured text, asked for with "<>",
  prints as that value written out does); the text shown is the program's.

What LibreCAD draws is read from its PDF's page streams: the same streams, the same
drawing. The LibreCAD part is skipped (exit 77) when librecad is not installed.

Usage: dxf_clients_check.py VORNIX DXFLIB_PEER FIXTURE_DIR...
"""

import hashlib
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile
import zlib

import ezdxf

TOLERANCE = 1e-5
SKIPPED = 77
# The drawings of the dimension test, in the order of their GENDIM statements.
DIMENSION_KINDS = ["linear horizontal", "linear vertical", "linear rotated", "radius", "diameter", "angular"]

failures = []


def fail(name, reader, text):
    failures.append(f"{name}: {reader}: {text}")


def read_groups(path):
    lines = open(path, "rb").read().decode("latin-1").split("\r\n")
    return [(int(lines[i]), lines[i + 1]) for i in range(0, len(lines) - 1, 2)]


def contents(groups):
    """The file's own account: the entities of the ENTITIES section (kind, index of its
    first group, index after its last; a polyline with its vertices) and the kinds in each
    block."""
    entities, blocks = [], {}
    section = block = None
    i = 0
    while i < len(groups):
        code, value = groups[i]
        if code == 0 and value == "SECTION":
            section = groups[i + 1][1]
        elif section == "BLOCKS" and code == 0:
            if value == "BLOCK":
                block = next(v for c, v in groups[i + 1:] if c == 2)
                blocks[block] = []
            elif value == "ENDBLK":
                block = None
            elif block is not None and value not in ("VERTEX", "SEQEND"):
                blocks[block].append(value)
        elif section == "ENTITIES" and code == 0 and value not in ("ENDSEC", "EOF", "VERTEX", "SEQEND"):
            end = i + 1
            if value == "POLYLINE":  # its vertices and their SEQEND belong to it
                while groups[end] != (0, "SEQEND"):
                    end += 1
                end += 1
            while groups[end][0] != 0:
                end += 1
            entities.append((value, i, end))
        i += 1
    return entities, blocks


def check_ezdxf(name, path, entities, blocks, vertex_count):
    try:
        doc = ezdxf.readfile(path)
    except Exception as error:  # the reader refused the file
        fail(name, "ezdxf", f"cannot read: {error}")
        return
    auditor = doc.audit()
    # Known: ezdxf 0.18 loads a polyline inside a block of a file without handles (as
    # Release 12 allows) whole but leaves its SEQEND without an owner, which its auditor
    # then deletes. Only the 3D polyline form has polylines in dimension blocks.
    fixes = [e.message for e in auditor.errors + auditor.fixes
             if not re.fullmatch(r"Deleted SEQEND\(#\w+\) entity with invalid owner handle #None\.", e.message)]
    if fixes:
        fail(name, "ezdxf", f"auditor: {fixes}")
    # The blocks: the model space's and every dimension's.
    polylines = [e for b in doc.blocks for e in b if e.dxftype() == "POLYLINE"]
    vertices = sum(len(p.vertices) for p in polylines)
    if vertices != vertex_count:
        fail(name, "ezdxf", f"{vertices} vertices, expected {vertex_count}")
    got = [e.dxftype() for e in doc.modelspace()]
    if got != [kind for kind, _, _ in entities]:
        fail(name, "ezdxf", f"entities {got}, expected {[kind for kind, _, _ in entities]}")
    for block, kinds in blocks.items():
        found = doc.blocks.get(block)
        got = None if found is None else [e.dxftype() for e in found]
        if got != kinds:
            fail(name, "ezdxf", f"block {block}: {got}, expected {kinds}")


def check_ogr(name, path, entities, blocks, groups):
    run = subprocess.run(["ogrinfo", "-ro", "-al", "-q", path], capture_output=True, text=True, timeout=60)
    # GDAL warns of every SOLID or 3DFACE triangle whose ring it builds open (the fourth
    # corner repeating the third); it reads the face all the same.
    warnings = [line for line in run.stderr.splitlines() if not line.startswith("Warning 1: Non closed ring detected.")]
    if run.returncode != 0 or warnings:
        fail(name, "ogrinfo", f"exit {run.returncode}: {warnings}")
        return
    expected = 0
    for kind, first, _ in entities:
        if kind == "DIMENSION":
            expected += len(blocks[next(v for c, v in groups[first:] if c == 2)])
        else:
            expected += 1
    got = run.stdout.count("OGRFeature(")
    if got != expected:
        fail(name, "ogrinfo", f"{got} features, expected {expected}")


DXFLIB_KINDS = {"LINE": "lines", "3DLINE": "lines", "ARC": "arcs", "CIRCLE": "circles", "POLYLINE": "polylines", "VERTEX": "vertices",
                "TEXT": "texts", "DIMENSION": "dimensions", "3DFACE": "faces", "SOLID": "solids", "POINT": "points"}


def check_dxflib(name, peer, path, groups):
    run = subprocess.run([peer, path], capture_output=True, text=True, timeout=60)
    if run.returncode != 0:
        fail(name, "dxflib", f"exit {run.returncode}: {run.stderr.strip()}")
        return
    words = run.stdout.split()
    got = {words[i]: words[i + 1] for i in range(0, len(words) - 1, 2)}
    section = None
    want = {counter: 0 for counter in DXFLIB_KINDS.values()}
    for code, value in groups:
        if code == 0 and value in DXFLIB_KINDS and section in ("BLOCKS", "ENTITIES"):
            want[DXFLIB_KINDS[value]] += 1
        if code == 2 and value in ("BLOCKS", "ENTITIES", "TABLES", "HEADER"):
            section = value
    for counter, count in want.items():
        if int(got.get(counter, -1)) != count:
            fail(name, "dxflib", f"{got.get(counter)} {counter}, expected {count}")


# ---- LibreCAD ------------------------------------------------------------------------------

def print_digest(dxf_path):
    """LibreCAD's PDF of the file, as the digest of what it draws (its page streams); None
    when it printed nothing."""
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    pdf = dxf_path[:-4] + ".pdf"  # dxf2pdf names it after the drawing
    if os.path.exists(pdf):
        os.remove(pdf)
    subprocess.run(["librecad", "dxf2pdf", "-a", dxf_path], env=env, capture_output=True, timeout=60,
                   cwd=os.path.dirname(dxf_path))
    if not os.path.exists(pdf):
        return None
    digest = hashlib.sha1()
    drawn = 0
    for stream in re.finditer(rb"stream\r?\n(.*?)endstream", open(pdf, "rb").read(), re.S):
        try:
            page = zlib.decompress(stream.group(1))
        except zlib.error:
            continue
        digest.update(page)
        drawn += len(re.findall(rb"(?m) l$", page))
    return digest.hexdigest() if drawn else None


def write_groups(path, groups):
    with open(path, "wb") as out:
        out.write("".join(f"{code:3d}\r\n{value}\r\n" for code, value in groups).encode("latin-1"))


def check_librecad_draws_every_entity(name, path, groups, entities, scratch):
    whole = print_digest(path)
    if whole is None:
        if entities:
            fail(name, "librecad", "blank page")
        return
    variant = os.path.join(scratch, "WITHOUT.DXF")
    for kind, first, end in entities:
        if kind == "POLYLINE" and groups[first:end].count((0, "VERTEX")) < 2:
            continue  # a single point: nothing to draw
        write_groups(variant, groups[:first] + groups[end:])
        if print_digest(variant) == whole:
            fail(name, "librecad", f"the {kind} at group {first} is not drawn")


# ---- dimensions ----------------------------------------------------------------------------

def tip(solid):
    return (solid.dxf.vtx2.x, solid.dxf.vtx2.y)


def block_measurement(block):
    """The dimension that the block draws: between the arrowheads' tips for a linear or a
    diameter dimension, from the centre (the first line's start) to the tip for a radius,
    the arc's span for an angle."""
    kinds = {}
    for e in block:
        kinds.setdefault(e.dxftype(), []).append(e)
    if "ARC" in kinds:
        arc = kinds["ARC"][0]
        return (arc.dxf.end_angle - arc.dxf.start_angle) % 360
    tips = [tip(s) for s in kinds["SOLID"]]
    if len(tips) == 1:
        start = kinds["LINE"][0].dxf.start
        return math.hypot(tips[0][0] - start.x, tips[0][1] - start.y)
    return math.hypot(tips[0][0] - tips[1][0], tips[0][1] - tips[1][1])


def block_text(block):
    named = {"%%127": "%%d", "%%128": "%%p", "%%129": "%%c"}
    lines = []
    for e in block:
        if e.dxftype() == "TEXT":
            text = e.dxf.text
            for numbered, name in named.items():
                text = text.replace(numbered, name)
            lines.append(text)
    return "\\P".join(lines)


def check_dimensions(path, groups, scratch, librecad):
    doc = ezdxf.readfile(path)
    dimensions = list(doc.modelspace().query("DIMENSION"))
    if len(dimensions) != len(DIMENSION_KINDS):
        fail("DIMKINDS", "ezdxf", f"{len(dimensions)} dimensions")
        return
    # Where each DIMENSION's text (group 1) stands in the file.
    text_at = []
    for i, (code, value) in enumerate(groups):
        if (code, value) == (0, "DIMENSION"):
            text_at.append(next(j for j in range(i + 1, len(groups)) if groups[j][0] == 1))
    variant = os.path.join(scratch, "DIMTEXT.DXF")

    def printed(k, text):
        changed = list(groups)
        changed[text_at[k]] = (1, text)
        write_groups(variant, changed)
        return print_digest(variant)

    for k, (kind, dimension) in enumerate(zip(DIMENSION_KINDS, dimensions)):
        block = doc.blocks.get(dimension.dxf.geometry)
        want = block_measurement(block)
        got = dimension.get_measurement()
        if abs(got - want) > TOLERANCE:
            fail(kind, "ezdxf", f"measures {got}, the block {want}")
        if dimension.dxf.text != block_text(block):
            fail(kind, "ezdxf", f"text {dimension.dxf.text!r}, the block's {block_text(block)!r}")
        if not librecad:
            continue
        # LibreCAD writes lengths with 4 decimals and angles in whole degrees.
        value = f"{want:.0f}%%d" if dimension.dimtype == 2 else f"{want:.4f}"
        measured = printed(k, "<>")
        if measured is None or measured != printed(k, value):
            fail(kind, "librecad", f"its measurement does not print as {value}")
        shown = printed(k, dimension.dxf.text)
        if shown in (measured, printed(k, " ")):
            fail(kind, "librecad", "the program's text is not shown")


def main():
    vornix, peer = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    fixture_dirs = [os.path.abspath(d) for d in sys.argv[3:]]
    librecad = shutil.which("librecad") is not None
    with tempfile.TemporaryDirectory(prefix="vornix_clients_") as scratch:
        source = os.path.join(scratch, "src")
        os.mkdir(source)
        for folder in fixture_dirs:
            for entry in sorted(os.listdir(folder)):
                if entry.upper().endswith(".TVR"):
                    shutil.copy(os.path.join(folder, entry), source)
        forms = {"default": [], "3D polylines": ["--dimensions", "3", "--polylines", "--arcs-as-segments"]}
        for form, options in forms.items():
            out = os.path.join(scratch, form.replace(" ", "_"))
            run = subprocess.run([vornix, "to-dxf", "-o", out] + options + [source], capture_output=True, timeout=120)
            if run.returncode != 0:
                fail(form, "vornix", f"exit {run.returncode}: {run.stderr.decode(errors='replace')}")
                continue
            for entry in sorted(os.listdir(out)):
                path = os.path.join(out, entry)
                name = f"{entry} ({form})"
                groups = read_groups(path)
                if any((code, value) == (0, "3DLINE") for code, value in groups):
                    fail(name, "file", "3DLINE in the Release 12 form")
                entities, blocks = contents(groups)
                check_ezdxf(name, path, entities, blocks, sum(1 for g in groups if g == (0, "VERTEX")))
                check_ogr(name, path, entities, blocks, groups)
                check_dxflib(name, peer, path, groups)
                if librecad and form == "default":
                    check_librecad_draws_every_entity(name, path, groups, entities, scratch)
                if entry == "DIMKINDS.DXF" and form == "default":
                    check_dimensions(path, groups, scratch, librecad)
            print(f"{form}: {sum(1 for e in os.listdir(out) if e.endswith('.DXF'))} files checked")
    for failure in failures:
        print("FAILED", failure)
    if failures:
        return 1
    if not librecad:
        print("SKIPPED: LibreCAD's part, librecad is not installed")
        return SKIPPED
    return 0


if __name__ == "__main__":
    sys.exit(main())
