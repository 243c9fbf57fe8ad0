#!/usr/bin/python3
"""Makes the game's application icon at the sizes desktops look for.

Usage: icon.py OUT_DIR NAME   (writes OUT_DIR/NxN/apps/NAME.png)
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import art  # noqa: E402
import things  # noqa: E402

SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


def icon(size):
    """A foaming mug on a cellar-brick tile; the star of a tidy finish on the
    larger sizes, where it still reads."""
    u = size / 64.0
    sp = art.Sprite(size, size)
    tile = sp.mask(lambda d, k: d.rounded_rectangle(
        [1 * u * k, 1 * u * k, (size - 1 * u) * k - 1, (size - 1 * u) * k - 1], 11 * u * k, fill=255))
    sp.gradient(tile, art.shade(art.BRICK, 1.15), art.shade(art.BRICK, 0.55))
    sp.rect(1 * u, 1 * u, size - 1 * u, size - 1 * u, outline=art.OUTLINE, width=max(1.0, 2 * u), radius=11 * u)
    sp.glow(lambda d, k: d.ellipse([10 * u * k, 12 * u * k, 54 * u * k, 58 * u * k], fill=255),
            art.BEER_LIGHT, 4 * u, 110)
    things.mug(sp, 7 * u, 8 * u, 50 * u)
    if size >= 32:
        things.star(sp, 50 * u, 14 * u, 11 * u, width=max(1.0, 1.5 * u))
    return sp.final()


def main():
    out, name = sys.argv[1], sys.argv[2]
    for size in SIZES:
        folder = os.path.join(out, f"{size}x{size}", "apps")
        os.makedirs(folder, exist_ok=True)
        icon(size).save(os.path.join(folder, f"{name}.png"))


if __name__ == "__main__":
    main()
