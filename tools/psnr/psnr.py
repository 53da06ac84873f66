#!/usr/bin/python3
"""Peak signal-to-noise ratio between PNG pictures of the same size, over
their colour channels: psnr.py A.png B.png [--min DB]. Prints the figure in
dB ("inf" for identical pictures); with --min, exits 1 when it is lower."""
import argparse
import math
import sys

import cairo
import numpy


def load(path):
    try:
        surface = cairo.ImageSurface.create_from_png(path)
    except (cairo.Error, OSError) as e:
        sys.exit(f"{path}: not a readable PNG ({e})")
    h, stride = surface.get_height(), surface.get_stride()
    data = numpy.frombuffer(surface.get_data(), dtype=numpy.uint8).reshape(h, stride)
    # Native-endian ARGB words; the colour bytes are what the eye sees.
    pixels = data[:, : surface.get_width() * 4].reshape(h, surface.get_width(), 4)
    return pixels.astype(numpy.float64)


def psnr(a, b):
    if a.shape != b.shape:
        raise ValueError(f"sizes differ: {a.shape[1]}x{a.shape[0]} and {b.shape[1]}x{b.shape[0]}")
    mse = numpy.mean((a - b) ** 2)
    return math.inf if mse == 0 else 10 * math.log10(255.0 ** 2 / mse)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("a")
    ap.add_argument("b")
    ap.add_argument("--min", type=float, help="fail when the figure is below this many dB")
    args = ap.parse_args()
    try:
        value = psnr(load(args.a), load(args.b))
    except ValueError as e:
        sys.exit(f"{args.a} / {args.b}: {e}")
    print("inf" if math.isinf(value) else f"{value:.2f}")
    return 1 if args.min is not None and value < args.min else 0


if __name__ == "__main__":
    sys.exit(main())
