"""Pixel pages: the stored form of atlas pages and textures, made to load fast.

A .pix file is a 16-byte header and one LZ4 frame:

  0  "VPIX"            magic
  4  u8  version       1
  5  u8  layout        1: bytes B, G, R, A per pixel, straight (not premultiplied)
                       alpha; SDL's ARGB8888 on a little-endian machine
  6  u16 reserved      0
  8  u32 width         little-endian
  12 u32 height
  16 LZ4 frame         width * height * 4 bytes, rows top to bottom, no gaps;
                       content size and block checksums on

Decoding is a copy-speed LZ4 pass straight into the texture's own format,
where a PNG costs an inflate and a filter pass per row.
"""

import struct

import cairo
import lz4.frame
import numpy

EXT = ".pix"
MAGIC = b"VPIX"
VERSION = 1
LAYOUT_BGRA_STRAIGHT = 1
HEADER = struct.Struct("<4sBBHII")


def straight_bgra(surface):
    """A cairo ARGB32 surface's pixels as straight-alpha B, G, R, A rows.

    Alpha is taken out exactly as cairo's own PNG writer does it, so a page
    holds the same pixels a PNG of the surface would.
    """
    surface.flush()
    w, h, stride = surface.get_width(), surface.get_height(), surface.get_stride()
    rows = numpy.frombuffer(surface.get_data(), dtype=numpy.uint8).reshape(h, stride)
    px = rows[:, :w * 4].reshape(h, w, 4).astype(numpy.uint32)
    if surface.get_format() == cairo.FORMAT_RGB24:
        px[:, :, 3] = 255   # the fourth byte of an opaque surface is undefined
    alpha = px[:, :, 3:4]
    safe = numpy.maximum(alpha, 1)
    colour = (px[:, :, :3] * 255 + safe // 2) // safe
    colour[numpy.broadcast_to(alpha == 0, colour.shape)] = 0
    out = numpy.empty((h, w, 4), dtype=numpy.uint8)
    out[:, :, :3] = colour
    out[:, :, 3:4] = alpha
    return out


def write(path, surface):
    w, h = surface.get_width(), surface.get_height()
    # Block checksums cover the stored bytes at a quarter of the cost of a
    # checksum over the decoded pixels.
    body = lz4.frame.compress(straight_bgra(surface).tobytes(), compression_level=lz4.frame.COMPRESSIONLEVEL_MINHC,
                              block_checksum=True, content_checksum=False, store_size=True)
    with open(path, "wb") as fh:
        fh.write(HEADER.pack(MAGIC, VERSION, LAYOUT_BGRA_STRAIGHT, 0, w, h))
        fh.write(body)


def read_pixels(path):
    """(width, height, numpy uint8 array h x w x 4 of straight B, G, R, A)."""
    with open(path, "rb") as fh:
        data = fh.read()
    if len(data) < HEADER.size:
        raise ValueError("%s: too short for a pixel page" % path)
    magic, version, layout, _, w, h = HEADER.unpack_from(data)
    if magic != MAGIC or version != VERSION or layout != LAYOUT_BGRA_STRAIGHT:
        raise ValueError("%s: not a version %d pixel page" % (path, VERSION))
    raw = lz4.frame.decompress(data[HEADER.size:])
    if len(raw) != w * h * 4:
        raise ValueError("%s: holds %d bytes, expected %d" % (path, len(raw), w * h * 4))
    return w, h, numpy.frombuffer(raw, dtype=numpy.uint8).reshape(h, w, 4)


def read(path):
    """A page as a cairo surface (premultiplied again), for tools and checks."""
    w, h, px = read_pixels(path)
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    stride = surf.get_stride()
    dst = numpy.ndarray((h, stride), dtype=numpy.uint8, buffer=surf.get_data())
    wide = px.astype(numpy.uint32)
    alpha = wide[:, :, 3:4]
    pre = numpy.empty((h, w, 4), dtype=numpy.uint8)
    pre[:, :, :3] = (wide[:, :, :3] * alpha + 127) // 255
    pre[:, :, 3:4] = alpha
    dst[:, :w * 4] = pre.reshape(h, w * 4)
    surf.mark_dirty()
    return surf
