#!/usr/bin/env python3
"""Draws package/marker/*.png: the plates that carry house names in a panorama.

A plate is a rounded box with a pointer under its middle. It is cut into a left and a right end, the centre with the
pointer, and a background that is stretched between them. The background overlaps its neighbours by a pixel, so
the box is opaque and casts no shadow along its length.
"""

import math
import pathlib
import struct
import zlib

# name: (height, pointer height, corner radius, width of an end, width of the centre)
SIZES = {"small": (32, 7, 6, 9, 17), "medium": (40, 9, 8, 12, 21), "big": (55, 12, 11, 16, 29)}
BACKGROUND_WIDTH = 4

FILL_TOP = (66, 78, 96)
FILL_BOTTOM = (36, 44, 58)
RIM = (244, 246, 250)


def distance_outside(x, y, width, height, pointer, radius):
    """Pixels from the plate's outline; negative inside."""
    box_height = height - pointer
    dx = abs(x - width / 2) - (width / 2 - radius)
    dy = abs(y - box_height / 2) - (box_height / 2 - radius)
    box = math.hypot(max(dx, 0), max(dy, 0)) + min(max(dx, dy), 0) - radius
    tip = (abs(x - width / 2) + y - height) / math.sqrt(2)
    return min(box, tip) if y > box_height - pointer else box


def mix(first, second, share):
    return [a + (b - a) * share for a, b in zip(first, second)]


def coverage(distance):
    return min(max(0.5 - distance, 0), 1)


def draw_plate(width, height, pointer, radius):
    rim_width = round(height / 30)
    rows = []
    for y in range(height):
        fill = mix(FILL_TOP, FILL_BOTTOM, y / (height - 1))
        row = []
        for x in range(width):
            distance = distance_outside(x + 0.5, y + 0.5, width, height, pointer, radius)
            colour = mix(RIM, fill, coverage(distance + rim_width))
            row.append(bytes(round(value) for value in [*colour, 255 * coverage(distance)]))
        rows.append(row)
    return rows


def encode_png(rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", len(rows[0]), len(rows), 8, 6, 0, 0, 0)  # 8-bit RGBA, not interlaced
    pixels = zlib.compress(b"".join(b"\0" + b"".join(row) for row in rows), 9)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", pixels) + chunk(b"IEND", b"")


def main():
    folder = pathlib.Path(__file__).parent / "package" / "marker"
    for size, (height, pointer, radius, end, centre) in SIZES.items():
        pieces = {"left": (0, end), "bk": (end, BACKGROUND_WIDTH), "center": (end + BACKGROUND_WIDTH, centre)}
        width = 2 * (end + BACKGROUND_WIDTH) + centre
        pieces["right"] = (width - end, end)
        plate = draw_plate(width, height, pointer, radius)
        for piece, (left, columns) in pieces.items():
            picture = [row[left : left + columns] for row in plate]
            (folder / f"marker_{size}_{piece}.png").write_bytes(encode_png(picture))


if __name__ == "__main__":
    main()
