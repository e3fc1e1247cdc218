#!/usr/bin/env python3
"""Writes the shipped page layouts, data/stages/<ratio>/stage1..6.xml.

Run from anywhere: python3 tools/stagelayouts/make_layouts.py
The XML files are committed; run this again after changing a page below.

Each page lists its instruments in drawing order as (type, x, y, w, h,
state) in design points of its folder's design size. Pages cover the whole
screen: the top and bottom bars lie over them and fade out on instrument
pages. Dials are square, digital read-outs about twice as wide as high, the
polar plot 8:7, the polar chooser a strip above it (placed after the plot so
that its list opens over it). Digital read-out states are value indices:
0 AWA, 2 AWS, 3 TWA, 4 TWD, 5 TWS, 6 GWD, 7 GWS, 8 STW, 9 SOG, 10 VMG Wind,
11 VMG Waypoint, 12 Heading, 13 COG, 14 Rudder, 15 Waterdepth, 16 Set,
17 Drift, 18 Air temp., 19 Water temp., 20 Atm. pressure, 21 Performance,
22 Target speed, 23 Beat angle, 24 Beat vmg, 25 Run angle, 26 Run vmg.
"""

import os

PKG = "components.instruments."
TACTICAL, VMG, SPEED = PKG + "Durodovuv", PKG + "VmgSpeed", PKG + "SpeedVessel"
WAYPOINT, AWA, GROUND = PKG + "WaypointHU", PKG + "ApparentWindAngle", PKG + "GroundWind"
HEADING, COMPASS, DEPTH = PKG + "Heading", PKG + "Compass", PKG + "DbtDepth"
POLAR, CHOOSER, PERF1, PERF3 = PKG + "Polar", PKG + "PolarControl", PKG + "Perf1", PKG + "Perf3"
A, D, E = (PKG + "digital.Digital" + v for v in "ADE")

SIZES = {"2_3": (320, 480), "3_4": (768, 1024), "3_5": (320, 533), "9_16": (320, 568)}


def bounds(total, n):
    """n cells over `total` points, as whole-point edges."""
    return [round(total * i / n) for i in range(n + 1)]


def grid(kind, x, y, w, h, cols, rows, states, count=None):
    """Read-outs in a grid, row by row; `count` stops early."""
    xs, ys = bounds(w, cols), bounds(h, rows)
    out = []
    for r in range(rows):
        for c in range(cols):
            if count is not None and len(out) == count:
                return out
            k = kind[len(out)] if isinstance(kind, list) else kind
            out.append((k, x + xs[c], y + ys[r], xs[c + 1] - xs[c], ys[r + 1] - ys[r],
                        states[len(out) % len(states)]))
    return out


def dials(types, x, y, size, states):
    """Square dials two by two."""
    return [(t, x + (i % 2) * size, y + (i // 2) * size, size, size, s)
            for i, (t, s) in enumerate(zip(types, states))]


STAGE6_STATES = [9, 8, 5, 3, 2, 0, 4, 12, 13, 15, 10, 11, 16, 17, 19, 18, 20, 22, 21, 23, 25,
                 24, 26, 14]

PAGES = {
    "2_3": {
        "stage1": [(TACTICAL, 0, 0, 320, 320, ""), (A, 160, 320, 160, 80, ""),
                   (A, 160, 400, 160, 80, "9"), (VMG, 0, 320, 160, 160, "analog")],
        "stage2": [(WAYPOINT, 0, 0, 320, 320, "")] +
                  grid(A, 0, 320, 320, 160, 2, 2, ["11", "13", "9", "12"]),
        "stage3": dials([AWA, GROUND, HEADING, DEPTH], 0, 0, 160,
                        ["analog", "analog", "analog", "analog"]) +
                  grid(A, 0, 320, 320, 160, 2, 2, ["5", "3", "8", "15"]),
        "stage4": grid(D, 0, 0, 320, 480, 1, 3, ["9", "5", "15"]),
        "stage5": [(POLAR, 0, 40, 320, 280, ""), (CHOOSER, 0, 0, 320, 40, ""),
                   (PERF1, 0, 320, 160, 160, "analog"), (PERF3, 160, 320, 160, 160, "")],
        "stage6": grid(A, 0, 0, 320, 480, 2, 6, [str(s) for s in STAGE6_STATES]),
    },
    "3_5": {
        "stage1": [(TACTICAL, 0, 0, 320, 320, "")] +
                  grid(A, 0, 320, 320, 53, 3, 1, ["", "9", "5"]) +
                  [(VMG, 0, 373, 160, 160, "analog"), (SPEED, 160, 373, 160, 160, "analog")],
        "stage2": [(WAYPOINT, 0, 0, 320, 320, "")] +
                  grid(A, 0, 320, 320, 213, 2, 2, ["11", "13", "9", "12"]),
        "stage3": dials([AWA, GROUND, COMPASS, DEPTH], 0, 0, 160,
                        ["analog", "analog", "analog", "analog"]) +
                  grid(A, 0, 320, 320, 213, 2, 3, ["5", "3", "4", "2", "8", "15"]),
        "stage4": grid(D, 0, 0, 320, 533, 1, 3, ["9", "5", "15"]),
        "stage5": [(POLAR, 0, 40, 320, 280, ""), (CHOOSER, 0, 0, 320, 40, ""),
                   (PERF1, 0, 320, 160, 160, "analog"), (PERF3, 160, 320, 160, 160, "")] +
                  grid(A, 0, 480, 320, 53, 3, 1, ["22", "21", "23"]),
        "stage6": grid(A, 0, 0, 320, 533, 2, 6, [str(s) for s in STAGE6_STATES]),
    },
    "9_16": {
        "stage1": [(TACTICAL, 0, 0, 320, 320, ""), (VMG, 0, 320, 160, 160, "analog"),
                   (SPEED, 160, 320, 160, 160, "analog")] +
                  grid(A, 0, 480, 320, 88, 2, 1, ["", "9"]),
        "stage2": [(WAYPOINT, 0, 0, 320, 320, "")] +
                  grid(A, 0, 320, 320, 248, 2, 3, ["11", "13", "9", "12", "16", "17"]),
        "stage3": dials([AWA, GROUND, COMPASS, DEPTH], 0, 0, 160,
                        ["analog", "analog", "analog", "analog"]) +
                  grid(A, 0, 320, 320, 248, 2, 3, ["5", "3", "4", "2", "8", "15"]),
        "stage4": grid(E, 0, 0, 320, 568, 1, 5, ["9", "8", "5", "3", "15"]),
        "stage5": [(POLAR, 0, 40, 320, 280, ""), (CHOOSER, 0, 0, 320, 40, ""),
                   (PERF1, 0, 320, 160, 160, "analog"), (PERF3, 160, 320, 160, 160, "")] +
                  grid(A, 0, 480, 320, 88, 2, 1, ["22", "21"]),
        # Five rows of two, and one read-out across the last row.
        "stage6": grid(A, 0, 0, 320, 473, 2, 5, [str(s) for s in STAGE6_STATES]) +
                  [(E, 0, 473, 320, 95, "19")],
    },
    "3_4": {
        "stage1": [(TACTICAL, 0, 0, 768, 768, ""), (VMG, 0, 768, 256, 256, "analog")] +
                  grid(E, 256, 768, 256, 256, 1, 2, ["", "9"]) +
                  [(SPEED, 512, 768, 256, 256, "analog")],
        "stage2": [(WAYPOINT, 0, 0, 768, 768, "")] +
                  grid(A, 0, 768, 768, 256, 3, 2, ["11", "13", "9", "12", "16", "17"]),
        "stage3": dials([AWA, GROUND, COMPASS, DEPTH], 0, 0, 384,
                        ["analog", "analog", "analog", "analog"]) +
                  grid(A, 0, 768, 768, 256, 3, 2, ["5", "3", "4", "2", "8", "15"]),
        "stage4": grid(A, 0, 0, 768, 1024, 2, 6,
                       ["9", "8", "5", "3", "2", "0", "4", "12", "13", "15", "10", "19"]),
        "stage5": [(POLAR, 0, 64, 768, 672, ""), (CHOOSER, 0, 0, 768, 64, ""),
                   (PERF1, 0, 736, 288, 288, "analog"), (PERF3, 480, 736, 288, 288, "")] +
                  grid(E, 288, 736, 192, 288, 1, 2, ["22", "21"]),
        "stage6": grid(E, 0, 0, 768, 1024, 3, 8, [str(s) for s in STAGE6_STATES]),
    },
}

# Two of the shipped files name their root "layout"; the reader takes any root.
ROOTS = {("3_4", "stage5"): "layout", ("9_16", "stage5"): "layout"}


def uid(folder, page, n):
    # The eleventh instrument of the "2_3" stage6 has always been "stage5_11",
    # and saved states are stored under it.
    if folder == "2_3" and page == "stage6" and n == 11:
        return "stage5_11"
    return f"{page}_{n}"


def write(out_dir):
    for folder, pages in PAGES.items():
        w, h = SIZES[folder]
        os.makedirs(os.path.join(out_dir, folder), exist_ok=True)
        for page, instruments in pages.items():
            root = ROOTS.get((folder, page), "stage")
            lines = ['<?xml version="1.0" encoding="UTF-8"?>', f"<{root}>",
                     f"  <width>{w}</width>", f"  <height>{h}</height>"]
            for n, (kind, x, y, iw, ih, state) in enumerate(instruments, start=1):
                lines += ["  <instrument>", f"    <uid>{uid(folder, page, n)}</uid>",
                          f"    <x>{x}</x>", f"    <y>{y}</y>", f"    <type>{kind}</type>",
                          f"    <w>{iw}</w>", f"    <h>{ih}</h>",
                          f"    <actualState>{state}</actualState>", "  </instrument>"]
            lines.append(f"</{root}>")
            with open(os.path.join(out_dir, folder, page + ".xml"), "w", encoding="utf-8") as f:
                f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    write(os.path.join(here, "..", "..", "data", "stages"))
