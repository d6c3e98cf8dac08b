#!/usr/bin/python3
"""Round trip of DXF drawings through TVRL, judged by an independent reader (ezdxf).

Each drawing is translated by vornix to TVRL (`to-tvrl`) and the program back to DXF
(`to-dxf --dxf-version B`). ezdxf reads the original and the round trip: inserts and
dimensions exploded, every curve (arcs, circles, ellipses, splines, polylines, faces) and
every hatch boundary sampled into points, texts split into words. A drawing keeps its shape
when every sampled point of each drawing lies near the geometry of the other, within a small
fraction of the original's size (points inside a hatch of the original may be covered by its
fill or pattern in the round trip), and it keeps its texts when every word of the original
is in the round trip. Kinds that TVRL cannot draw (raster images, wipeouts, solids of the
modeller, ...) are left out of the comparison; vornix reports them.

    roundtrip_compare.py --vornix build/vornix [-j N] [--fraction F] [--csv FILE] [-v] PATH...
    roundtrip_compare.py --vornix build/vornix --generate SEED [--count N] [--kinds K,K] [-v]

PATH is a DXF file or a folder searched for them. --generate makes drawings of every kind
with ezdxf (releases 2000 to 2018) from a seed instead and checks them. Exit code 0 when
every drawing keeps its shape and its texts, 1 when one does not, 2 on a usage error.
"""
import argparse
import collections
import io
import math
import multiprocessing
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

try:
    import numpy as np

    import ezdxf
    from ezdxf import disassemble, recover
    from ezdxf.math import Vec3
except ImportError as missing:
    print(f"skipped: {missing} (python3-ezdxf is not installed)")
    sys.exit(77)

# Points of the original drawing and of its round trip are put in square cells of this
# fraction of the original's size; a point is matched by one of the other drawing in its own
# cell or a neighbouring one, so within 1 to 2.8 cells.
DEFAULT_FRACTION = 0.001
# Kinds a TVRL program has no statement for, left out of the comparison.
NOT_DRAWN = {"IMAGE", "WIPEOUT", "3DSOLID", "REGION", "BODY", "OLE2FRAME", "OLEFRAME", "XLINE", "RAY",
             "POINT", "ATTDEF", "VIEWPORT", "LIGHT", "CAMERA", "SUN", "MESH", "SURFACE"}
TEXT_KINDS = {"TEXT", "MTEXT", "ATTRIB"}
MOST_SAMPLES = 3_000_000


def read(path):
    """The drawing, or None when ezdxf cannot read it. Some writers put \\U+ escapes where
    ezdxf 0.18 does not take them (names of blocks and layers); those are decoded first."""
    with open(path, "rb") as file:
        data = file.read()
    # The 3DLINE of the oldest releases is a LINE with the same groups.
    data = re.sub(rb"\r?\n3DLINE\r?\n", b"\r\nLINE\r\n", data)
    for attempt in range(2):
        try:
            doc, _ = recover.read(io.BytesIO(data))
            return doc
        except Exception:  # noqa: BLE001 - any failure of the reader is a reading failure
            if attempt:
                return None
            text = data.decode("utf-8", "replace")
            text = re.sub(r"\\U\+([0-9A-Fa-f]{4})", lambda m: chr(int(m.group(1), 16)), text)
            data = text.encode("utf-8")
    return None


def words_of(text):
    """The words of a text: control codes out, characters outside plain ASCII dropped (the
    PC character set of TVRL and the code pages of DXF disagree on them)."""
    text = re.sub(r"%%[0-9]{1,3}|%%[A-Za-z%]", " ", text)
    text = text.replace("`", "'")
    # '?' is what a character without a place in the PC character set becomes.
    text = "".join(c if 32 < ord(c) < 127 and c != "?" else " " for c in text)
    return [w for w in text.split() if w]


def entity_texts(entity):
    kind = entity.dxftype()
    if kind == "MTEXT":
        # This reader's plain text keeps the non-breaking blank's code, and a \U+ code
        # that a chunk boundary cuts from its digits.
        text = entity.plain_text().replace("\\~", " ")
        return re.sub(r"\\U\+([0-9A-Fa-f]{4})", lambda m: chr(int(m.group(1), 16)), text)
    if kind == "ATTRIB" and entity.dxf.get("flags", 0) & 1:
        return ""  # invisible
    return entity.dxf.get("text", "")


def flatten(entities, depth=0):
    """Every entity with inserts and dimensions exploded (through their blocks)."""
    for entity in entities:
        kind = entity.dxftype()
        if kind in ("INSERT", "DIMENSION", "ARC_DIMENSION", "LARGE_RADIAL_DIMENSION") and depth < 40:
            try:
                if kind == "INSERT":
                    for attrib in entity.attribs:
                        yield attrib
                    # A MINSERT's copies, each as one insert.
                    parts = entity.multi_insert() if entity.mcount > 1 else [entity]
                    for part in parts:
                        yield from flatten(part.virtual_entities(), depth + 1)
                else:
                    yield from flatten(entity.virtual_entities(), depth + 1)
            except Exception:  # noqa: BLE001 - a block that cannot be exploded draws nothing
                continue
        else:
            yield entity


def collect(doc, step):
    """Sample points (every `step` along each curve) of the drawn geometry, the outlines of
    its hatches (as lists of points), its words, and the kinds left out."""
    pieces = []
    hatches = []
    words = collections.Counter()
    left_out = collections.Counter()
    for entity in flatten(doc.modelspace()):
        kind = entity.dxftype()
        if kind in TEXT_KINDS:
            words.update(words_of(entity_texts(entity)))
            continue
        if kind in NOT_DRAWN:
            if kind not in ("POINT", "ATTDEF", "VIEWPORT"):
                left_out[kind] += 1
            continue
        try:
            primitives = list(disassemble.to_primitives([entity], max_flattening_distance=step / 4))
        except Exception:  # noqa: BLE001
            left_out[kind] += 1
            continue
        for primitive in primitives:
            if primitive.is_empty:
                continue
            try:
                if kind == "HATCH" and primitive.path is not None:
                    outline = [(v.x, v.y) for v in primitive.path.flattening(step / 4)]
                    if len(outline) > 2:
                        hatches.append(np.array(outline))
                mesh = primitive.mesh
                if mesh is not None:
                    for face in mesh.faces_as_vertices():
                        points = [(v.x, v.y) for v in face]
                        pieces.append(points + points[:1])
                    continue
                points = [(v.x, v.y) for v in primitive.vertices()]
            except Exception:  # noqa: BLE001
                left_out[kind] += 1
                continue
            if points:
                pieces.append(points)
    return pieces, hatches, words, left_out


def sample(pieces, step):
    """Points along the polylines, at most `step` apart, with every vertex."""
    out = []
    for piece in pieces:
        p = np.asarray(piece, dtype=float)
        if len(p) == 1:
            out.append(p)
            continue
        a, b = p[:-1], p[1:]
        lengths = np.hypot(*(b - a).T)
        counts = np.maximum(1, np.ceil(lengths / step)).astype(int)
        if counts.sum() > MOST_SAMPLES:
            counts = np.maximum(1, (counts * MOST_SAMPLES // counts.sum()))
        t = np.concatenate([np.arange(n) / n for n in counts])
        starts = np.repeat(a, counts, axis=0)
        deltas = np.repeat(b - a, counts, axis=0)
        out.append(starts + deltas * t[:, None])
        out.append(p[-1:])
    if not out:
        return np.zeros((0, 2))
    points = np.concatenate(out)
    return points[np.all(np.isfinite(points), axis=1)]


def cells(points, size, origin):
    q = np.floor((points - origin) / size).astype(np.int64)
    return q[:, 0] * 4_000_003 + q[:, 1]


def unmatched(points, others, size, origin):
    """How many of `points` have no point of `others` in their cell or a neighbouring one."""
    if len(points) == 0:
        return 0, np.zeros(0, dtype=bool)
    if len(others) == 0:
        return len(points), np.ones(len(points), dtype=bool)
    own = cells(points, size, origin)
    theirs = np.unique(cells(others, size, origin))
    found = np.zeros(len(points), dtype=bool)
    for dx in (-1, 0, 1):
        for dy in (-1, 0, 1):
            found |= np.isin(own + dx * 4_000_003 + dy, theirs)
    return int((~found).sum()), ~found


def inside(points, outline):
    """Which points lie inside the closed outline (even-odd rule)."""
    x, y = points[:, 0], points[:, 1]
    result = np.zeros(len(points), dtype=bool)
    xs, ys = outline[:, 0], outline[:, 1]
    xj, yj = np.roll(xs, 1), np.roll(ys, 1)
    for xi, yi, xk, yk in zip(xs, ys, xj, yj):
        crosses = ((yi > y) != (yk > y)) & (x < (xk - xi) * (y - yi) / ((yk - yi) or 1e-300) + xi)
        result ^= crosses
    return result


def compare(original, back, fraction):
    """The verdict on one drawing: (keeps shape, keeps texts, details)."""
    probe, _, _, _ = collect(original, 1.0)
    all_points = np.concatenate([np.asarray(p, dtype=float) for p in probe]) if probe else np.zeros((0, 2))
    all_points = all_points[np.all(np.isfinite(all_points), axis=1)] if len(all_points) else all_points
    if len(all_points):
        low, high = all_points.min(axis=0), all_points.max(axis=0)
        size = float(np.hypot(*(high - low))) or 1.0
    else:
        low, size = np.zeros(2), 1.0
    cell = size * fraction
    pieces, hatches, words, left_out = collect(original, cell)
    back_pieces, _, back_words, _ = collect(back, cell)
    ours, theirs = sample(pieces, cell / 2), sample(back_pieces, cell / 2)
    missing, _ = unmatched(ours, theirs, cell, low)
    extra_count, extra_mask = unmatched(theirs, ours, cell, low)
    if extra_count and hatches:
        stray = theirs[extra_mask]
        covered = np.zeros(len(stray), dtype=bool)
        for outline in hatches:
            covered |= inside(stray, outline)
        extra_count = int((~covered).sum())
    lost_words = words - back_words
    # A word the original does not show (such as an invisible attribute's) is as wrong.
    lost_words.update(back_words - words)
    shape = missing == 0 and extra_count == 0
    details = {
        "points": len(ours), "missing": missing, "extra": extra_count,
        "lost_words": sum(lost_words.values()), "words": sum(words.values()),
        "left_out": dict(left_out), "sample_lost": list(lost_words)[:5],
    }
    return shape, not lost_words, details


def run(command):
    return subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, check=False,
                          text=True, errors="replace")


def round_trip(job):
    """Translates one drawing there and back and judges it; a result row."""
    path, vornix, fraction = job
    row = {"file": path, "status": "", "shape": False, "texts": False, "messages": 0}
    with tempfile.TemporaryDirectory(prefix="vornix_roundtrip_") as scratch:
        for folder in ("src", "mid", "back"):
            os.mkdir(os.path.join(scratch, folder))
        source = os.path.join(scratch, "src", "IN.DXF")
        shutil.copyfile(path, source)
        there = run([vornix, "to-tvrl", "--force", "--messages", "-o", os.path.join(scratch, "mid"), source])
        program = os.path.join(scratch, "mid", "IN.TVR")
        if there.returncode != 0 or not os.path.exists(program):
            row["status"] = "to-tvrl failed: " + there.stdout.strip()[-200:]
            return row
        row["messages"] = sum(1 for line in there.stdout.splitlines() if re.match(r"\s+\d+\. ", line))
        row["message_texts"] = [re.sub(r"^\s+\d+\. ", "", line) for line in there.stdout.splitlines()
                                if re.match(r"\s+\d+\. ", line)]
        back = run([vornix, "to-dxf", "--dxf-version", "B", "--force", "--messages", "-o", os.path.join(scratch, "back"), program])
        result = os.path.join(scratch, "back", "IN.DXF")
        # What to-tvrl writes, our own TVRL reader reads without a message.
        row["back_messages"] = [re.sub(r"^\s+\d+\. ", "", line) for line in back.stdout.splitlines()
                                if re.match(r"\s+\d+\. ", line)]
        if back.returncode != 0 or not os.path.exists(result):
            row["status"] = "to-dxf failed: " + back.stdout.strip()[-200:]
            return row
        original, returned = read(source), read(result)
        if original is None:
            row["status"] = "original not readable by ezdxf"
            return row
        if returned is None:
            row["status"] = "round trip not readable by ezdxf"
            return row
        try:
            row["shape"], row["texts"], row["details"] = compare(original, returned, fraction)
        except Exception as error:  # noqa: BLE001 - reported per drawing, the run goes on
            row["status"] = f"comparison failed: {error!r}"
            return row
        row["status"] = "ok" if row["shape"] and row["texts"] else "differs"
    return row


# ---- drawings made with ezdxf ----

VERSIONS = ["R2000", "R2004", "R2007", "R2010", "R2013", "R2018"]
KINDS = ["line", "arc", "circle", "text", "mtext", "lwpolyline", "polyline", "solid", "insert", "lookalike",
         "attrib", "minsert", "mirrored", "dimension", "image", "ellipse", "spline", "hatch"]


def make_drawing(seed, version, kinds, path):
    rnd = random.Random(seed)
    doc = ezdxf.new(version)
    msp = doc.modelspace()

    def point():
        return (rnd.uniform(0, 100), rnd.uniform(0, 100))

    def vector_block(name):
        block = doc.blocks.new(name)
        block.add_line((0, 0), (rnd.uniform(1, 5), rnd.uniform(1, 5)))
        block.add_arc((0, 0), rnd.uniform(0.5, 2), rnd.uniform(0, 180), rnd.uniform(180, 360))
        block.add_circle((1, 1), 0.5)
        return block

    for kind in kinds:
        for _ in range(rnd.randint(1, 3)):
            if kind == "line":
                msp.add_line(point(), point())
            elif kind == "arc":
                msp.add_arc(point(), rnd.uniform(1, 10), rnd.uniform(0, 360), rnd.uniform(0, 360))
            elif kind == "circle":
                msp.add_circle(point(), rnd.uniform(1, 10))
            elif kind == "text":
                msp.add_text(f"Label {rnd.randint(1, 999)}", dxfattribs={
                    "height": rnd.uniform(1, 3), "rotation": rnd.choice([0, 30, 90])}).set_placement(point())
            elif kind == "mtext":
                text = rnd.choice(["{\\fArial|b1;Title} line\\Psecond \\H2x;line",
                                   "1\\S1/2; inch\\P%%d %%c %%p \\U+00B0",
                                   "a long paragraph of several words that wraps at the width"])
                mtext = msp.add_mtext(text, dxfattribs={"char_height": rnd.uniform(1, 3),
                                                        "attachment_point": rnd.randint(1, 9),
                                                        "rotation": rnd.choice([0, 45])})
                mtext.dxf.insert = point()
                if rnd.random() < 0.5:
                    mtext.dxf.width = rnd.uniform(20, 40)
            elif kind == "lwpolyline":
                points = [point() + (0, 0, rnd.choice([0, 0, 0.5, -1])) for _ in range(rnd.randint(2, 6))]
                msp.add_lwpolyline(points, format="xyseb", close=rnd.random() < 0.5)
            elif kind == "polyline":
                polyline = msp.add_polyline2d([point() for _ in range(rnd.randint(3, 6))])
                polyline.dxf.flags = rnd.choice([1, 129, 0])
            elif kind == "solid":
                msp.add_solid([point(), point(), point(), point()])
            elif kind == "insert":
                name = f"B{seed}_{rnd.randint(0, 10 ** 6)}"
                vector_block(name)
                # Equal scales (mirrored or not): a circle scaled unequally is an ellipse,
                # which a TVRL circle cannot be.
                scale = rnd.choice([1, 2, 0.5])
                msp.add_blockref(name, point(), dxfattribs={"xscale": scale * rnd.choice([1, -1]), "yscale": scale,
                                                            "rotation": rnd.uniform(0, 360)})
            elif kind == "lookalike":
                stem = f"title_block_field_{rnd.randint(0, 10 ** 6)}"
                for suffix in ("001", "002"):
                    if stem + suffix not in doc.blocks:
                        vector_block(stem + suffix)
                    msp.add_blockref(stem + suffix, point())
            elif kind == "attrib":
                name = f"A{seed}_{rnd.randint(0, 10 ** 6)}"
                block = vector_block(name)
                block.add_attdef("TAG", (0, -1), dxfattribs={"height": 1})
                ref = msp.add_blockref(name, point())
                ref.add_attrib("TAG", f"value{rnd.randint(1, 99)}", ref.dxf.insert + Vec3(0, -1))
                ref.add_attrib("HIDDEN", "hidden", ref.dxf.insert, dxfattribs={"flags": 1})
            elif kind == "minsert":
                name = f"M{seed}_{rnd.randint(0, 10 ** 6)}"
                vector_block(name)
                ref = msp.add_blockref(name, point(), dxfattribs={"rotation": rnd.choice([0, 30])})
                ref.grid(size=(rnd.randint(1, 3), rnd.randint(2, 4)), spacing=(7, 9))
            elif kind == "mirrored":
                extrusion = (0, 0, -1)
                msp.add_arc(point(), rnd.uniform(1, 5), 10, 100, dxfattribs={"extrusion": extrusion})
                msp.add_circle(point(), 2, dxfattribs={"extrusion": extrusion})
                msp.add_lwpolyline([point(), point(), point()], dxfattribs={"extrusion": extrusion})
                msp.add_text("mirrored", dxfattribs={"extrusion": extrusion, "height": 1}).dxf.insert = point()
                msp.add_solid([point(), point(), point()], dxfattribs={"extrusion": extrusion})
                name = f"X{seed}_{rnd.randint(0, 10 ** 6)}"
                vector_block(name)
                msp.add_blockref(name, point(), dxfattribs={"extrusion": extrusion, "rotation": 20})
            elif kind == "dimension":
                a, b = point(), point()
                msp.add_linear_dim(base=(a[0], a[1] + 10), p1=a, p2=(b[0], a[1])).render()
            elif kind == "image":
                definition = doc.add_image_def("picture.png", size_in_pixel=(64, 64))
                msp.add_image(definition, point(), (10, 10))
            elif kind == "ellipse":
                msp.add_ellipse(point(), (rnd.uniform(2, 10), rnd.uniform(-3, 3)), rnd.uniform(0.2, 1),
                                rnd.uniform(0, 3), rnd.uniform(3, 6.28))
            elif kind == "spline":
                msp.add_spline([point() for _ in range(rnd.randint(4, 7))])
            elif kind == "hatch":
                hatch = msp.add_hatch(color=rnd.randint(1, 7))
                x, y = point()
                hatch.paths.add_polyline_path([(x, y), (x + 10, y), (x + 10, y + 8), (x, y + 8)], is_closed=True)
                if rnd.random() < 0.5:
                    hatch.set_pattern_fill("ANSI31", scale=0.5)
    doc.saveas(path)


def generated(seed, count, kinds, folder):
    rnd = random.Random(seed)
    paths = []
    for i in range(count):
        version = VERSIONS[i % len(VERSIONS)]
        path = os.path.join(folder, f"GEN{i:03d}.DXF")
        make_drawing(rnd.randint(0, 10 ** 9), version, kinds, path)
        paths.append(path)
    return paths


def dxf_files(paths):
    for path in paths:
        if os.path.isdir(path):
            for folder, _, names in sorted(os.walk(path)):
                for name in sorted(names):
                    if name.lower().endswith(".dxf"):
                        yield os.path.join(folder, name)
        else:
            yield path


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--vornix", required=True)
    parser.add_argument("-j", "--jobs", type=int, default=4)
    parser.add_argument("--fraction", type=float, default=DEFAULT_FRACTION)
    parser.add_argument("--csv")
    parser.add_argument("--generate", type=int, metavar="SEED")
    parser.add_argument("--count", type=int, default=12)
    parser.add_argument("--kinds", default=",".join(KINDS))
    parser.add_argument("-v", "--verbose", action="store_true")
    parser.add_argument("paths", nargs="*")
    args = parser.parse_args()
    scratch = None
    if args.generate is not None:
        scratch = tempfile.mkdtemp(prefix="vornix_generated_")
        kinds = [k for k in args.kinds.split(",") if k]
        unknown = set(kinds) - set(KINDS)
        if unknown:
            parser.error(f"unknown kinds: {', '.join(sorted(unknown))}")
        files = generated(args.generate, args.count, kinds, scratch)
    else:
        files = list(dxf_files(args.paths))
    if not files:
        parser.error("no DXF drawing given")
    jobs = [(f, os.path.abspath(args.vornix), args.fraction) for f in files]
    with multiprocessing.Pool(max(1, args.jobs)) as pool:
        rows = pool.map(round_trip, jobs, chunksize=4)
    statuses = collections.Counter(row["status"].split(":")[0] for row in rows)
    readable = [row for row in rows if "details" in row]
    shape = sum(1 for row in readable if row["shape"])
    texts = sum(1 for row in readable if row["texts"])
    both = sum(1 for row in readable if row["shape"] and row["texts"])
    silent = sum(1 for row in rows if row["messages"] == 0)
    for row in rows:
        if args.verbose or (row["status"] != "ok" and args.generate is not None):
            print(row["file"], row["status"], row.get("details", ""), row.get("message_texts", [])[:3])
    print(f"{len(rows)} drawings: {len(readable)} compared, {shape} keep their shape, {texts} keep their texts, "
          f"{both} keep both; {silent} translated without a message")
    print("status:", ", ".join(f"{n} {s}" for s, n in sorted(statuses.items())))
    if args.generate is not None:
        # A clean drawing gives no message; one with images one for their kind.
        for row in rows:
            texts = row.get("message_texts", [])
            if any(not t.startswith("Entity kind IMAGE not translated (") for t in texts) or len(texts) > 1:
                print(row["file"], "unexpected messages:", texts)
                both = -1
            if row.get("back_messages"):
                print(row["file"], "messages of the TVRL reader:", row["back_messages"][:3])
                both = -1
    if args.csv:
        with open(args.csv, "w", encoding="utf-8") as out:
            out.write("file,status,shape,texts,messages,points,missing,extra,words,lost_words\n")
            for row in rows:
                d = row.get("details", {})
                out.write(f"\"{row['file']}\",{row['status'].split(':')[0]},{int(row['shape'])},{int(row['texts'])},"
                          f"{row['messages']},{d.get('points', '')},{d.get('missing', '')},{d.get('extra', '')},"
                          f"{d.get('words', '')},{d.get('lost_words', '')}\n")
    if scratch:
        shutil.rmtree(scratch, ignore_errors=True)
    return 0 if both == len(rows) else 1


if __name__ == "__main__":
    sys.exit(main())
