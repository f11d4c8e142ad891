#!/usr/bin/env python3
"""Writes the seed corpora of the chart fuzzers (corpus/<target>/<name>).

The layouts are described at the top of fuzz_calc_ticks.cpp and
fuzz_chart_draw.cpp. Run it again after changing a layout.
"""
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
INF = math.inf
NAN = math.nan

GV_F64, GV_I16, GV_U32, GV_INDEX = 1, 5, 8, 11


def write(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def ticks(axis, intervals, lower, upper):
    return struct.pack("<Bb2d", axis, intervals, lower, upper)


def series(style, xs, ys, xtype=GV_F64, ytype=GV_F64, xstride=1, ystride=1, xtf=0, ytf=0, fmt="d", points=None):
    """One series; xs and ys are the arrays' elements as the getters read them."""
    shape = (xstride - 1) | (ystride - 1) << 2 | xtf << 4 | ytf << 6
    if points is None:
        points = len(xs)
    out = struct.pack("<bBBB", style, xtype | ytype << 4, shape, points)
    out += b"".join(struct.pack("<" + fmt[0], v) for v in xs)
    out += b"".join(struct.pack("<" + fmt[-1], v) for v in ys)
    return out


def chart(flags, ranges=(0, 1, 0, 1), titles=(), gaps=None, area=None, all_series=()):
    out = struct.pack("<B", flags)
    if gaps is not None:
        out += struct.pack("<bb", *gaps)
    if area is not None:
        out += struct.pack("<4h", *area)
    out += struct.pack("<4d", *ranges)
    for t in titles:
        out += struct.pack("<B", len(t)) + t
    out += struct.pack("<B", len(all_series)) + b"".join(all_series)
    return out


FIXED, XTITLE, YTITLE, GAPS, AREA, TWICE, RGB16 = 1, 2, 4, 8, 16, 32, 64
LINES_SQUARES = 10

write("fuzz_calc_ticks", "zero_to_one", ticks(1, 3, 0.0, 1.0))
write("fuzz_calc_ticks", "x_zero_to_1000", ticks(0, 3, 0.0, 1000.0))
write("fuzz_calc_ticks", "negative_to_positive", ticks(1, 3, -3.7, 12.2))
write("fuzz_calc_ticks", "denormal_span", ticks(1, 3, 0.0, 1e-310))
write("fuzz_calc_ticks", "huge_span", ticks(1, 3, -8e307, 8e307))
write("fuzz_calc_ticks", "reversed", ticks(1, 3, 5.0, 1.0))
write("fuzz_calc_ticks", "not_a_number", ticks(1, 3, NAN, 1.0))
write("fuzz_calc_ticks", "infinite_upper", ticks(1, 3, 0.0, INF))
write("fuzz_calc_ticks", "one_ulp", ticks(1, 3, 2.0, math.nextafter(2.0, 3.0)))
write("fuzz_calc_ticks", "many_intervals", ticks(1, 127, 0.0, 1.0))

view_x = [float(i) for i in range(8)]
view_y = [1500.0, 1502.5, 1499.0, 1510.2, 1507.7, 1495.1, 1501.0, 1503.3]
write("fuzz_chart_draw", "view_case",
      chart(XTITLE | YTITLE, titles=(b"Time [s]", b"Amplitude"),
            all_series=[series(LINES_SQUARES, view_x, view_y)]))
write("fuzz_chart_draw", "fixed_clipping",
      chart(FIXED, ranges=(0, 10, 0, 10),
            all_series=[series(LINES_SQUARES, [-5, 15, 2, 12, 5], [5, 5, -2, 8, 5])]))
write("fuzz_chart_draw", "denormal_span_y",
      chart(0, all_series=[series(LINES_SQUARES, [0, 1], [0, 1e-310])]))
write("fuzz_chart_draw", "huge_span_y",
      chart(YTITLE, titles=(b"V",), all_series=[series(LINES_SQUARES, [0, 1], [-8e307, 8e307])]))
write("fuzz_chart_draw", "not_finite_data",
      chart(0, all_series=[series(LINES_SQUARES, [0, NAN, 2, INF, 4], [1, 2, INF, NAN, -INF])]))
write("fuzz_chart_draw", "fixed_reversed",
      chart(FIXED, ranges=(5, 1, 0, 1), all_series=[series(2, [0, 1], [0, 1])]))
write("fuzz_chart_draw", "integer_types",
      chart(TWICE, all_series=[
          series(1, [1, 0, 2, 0, 3], [10, 20, 30], xtype=GV_I16, ytype=GV_U32, xstride=2, fmt="hI", points=3),
          series(3 | 8, [], [4, 0, 0, 9, 0, 0, 1], xtype=GV_INDEX, ystride=3, ytf=1, points=3),
          series(4, [-1, 0, 1], [0, 0.5, 1], xtf=2)]))
write("fuzz_chart_draw", "placement_and_gaps",
      chart(GAPS | AREA | TWICE | RGB16 | XTITLE, gaps=(0, -3), area=(-50, -20, 400, 300),
            titles=(b"x",), all_series=[series(LINES_SQUARES, [0, 1, 2], [2, 0, 1])]))
