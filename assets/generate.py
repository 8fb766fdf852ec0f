#!/usr/bin/python3
"""Draws Tessello's skin pictures, busy-animation frames, button strip, program icon and sounds.

Run by hand after changing the artwork; the files it writes are committed and the build only copies them:
    /usr/bin/python3 assets/generate.py
Needs Python 3 with Pillow (Debian: python3-pil) for the pictures; the sounds use only the standard library.

Outputs:
    assets/SKIN/*          the skin pictures the windows load at run time
    assets/AUDIO/*.WAV     tab switch, minimise and completion sounds
    assets/icon/*          the program icon and the twelve busy-animation frames (compiled into the program)
    gui/controls/xpcmdbutton.bmp   the push button's five-cell strip (compiled into the button)

Pictures that a window cuts to its outline use pure white (255, 255, 255) for everything outside it; inside the
outline no pixel is pure white, so near-white highlights stay part of the window.
"""

import math
import os
import struct
import wave

from PIL import Image, ImageDraw, ImageFilter

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
SKIN = os.path.join(HERE, "SKIN")
AUDIO = os.path.join(HERE, "AUDIO")
ICON = os.path.join(HERE, "icon")
CONTROLS = os.path.join(ROOT, "gui", "controls")

WHITE = (255, 255, 255)


def px(twips):
    """Twips to pixels at 15 twips per pixel."""
    return round(twips / 15)


def mix(a, b, t):
    """Blend colour a towards colour b by t (0..1)."""
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


# ----------------------------------------------------------------------------------------------- push button strip

BTN_FRAME = (0, 60, 116)
BTN_FACE = (243, 243, 239)
BTN_PRESSED_FACE = (226, 225, 218)
BTN_DISABLED_FRAME = (201, 199, 186)
BTN_DISABLED_FACE = (245, 244, 234)
HOT_TOP, HOT_SIDE, HOT_BOTTOM = (255, 240, 207), (252, 202, 105), (229, 151, 0)
DEF_TOP, DEF_SIDE, DEF_BOTTOM = (206, 231, 255), (160, 190, 236), (105, 130, 238)


def button_cell(frame, face_top, face_bottom, inner=None):
    """One 18 x 21 cell: 1-pixel frame with softened corners, a face shading downwards, an optional 2-pixel
    inner border (top, side, bottom colours)."""
    w, h = 18, 21
    img = Image.new("RGB", (w, h))
    p = img.load()
    for y in range(h):
        face = mix(face_top, face_bottom, y / (h - 1))
        for x in range(w):
            p[x, y] = face
    if inner:
        top, side, bottom = inner
        for y in range(1, h - 1):
            for x in (1, w - 2):
                p[x, y] = side
            for x in (2, w - 3):
                p[x, y] = mix(side, p[x, y], 0.45)
        for x in range(2, w - 2):
            p[x, 1] = top
            p[x, 2] = mix(top, p[x, 2], 0.5)
            p[x, h - 2] = bottom
            p[x, h - 3] = mix(bottom, side, 0.5)
    for x in range(w):
        p[x, 0] = frame
        p[x, h - 1] = frame
    for y in range(h):
        p[0, y] = frame
        p[w - 1, y] = frame
    # Softened corners: the corner pixel fades towards the page, the pixel inside it towards the frame.
    page = (226, 230, 238)
    for cx, cy, dx, dy in ((0, 0, 1, 1), (w - 1, 0, -1, 1), (0, h - 1, 1, -1), (w - 1, h - 1, -1, -1)):
        p[cx, cy] = mix(frame, page, 0.7)
        p[cx + dx, cy] = mix(frame, page, 0.25)
        p[cx, cy + dy] = mix(frame, page, 0.25)
        p[cx + dx, cy + dy] = mix(frame, p[cx + 2 * dx, cy + 2 * dy], 0.55)
    return img


def draw_button_strip():
    cells = [
        button_cell(BTN_FRAME, (253, 253, 251), BTN_FACE),                                  # 0 rest
        button_cell(BTN_FRAME, (214, 213, 205), BTN_PRESSED_FACE),                          # 1 pressed
        button_cell(BTN_DISABLED_FRAME, BTN_DISABLED_FACE, BTN_DISABLED_FACE),              # 2 disabled
        button_cell(BTN_FRAME, (253, 253, 251), BTN_FACE, (HOT_TOP, HOT_SIDE, HOT_BOTTOM)),  # 3 hover
        button_cell(BTN_FRAME, (253, 253, 251), BTN_FACE, (DEF_TOP, DEF_SIDE, DEF_BOTTOM)),  # 4 rest, State 1
    ]
    strip = Image.new("RGB", (90, 21))
    for i, cell in enumerate(cells):
        strip.paste(cell, (i * 18, 0))
    strip.convert("P", palette=Image.ADAPTIVE, colors=256).save(os.path.join(CONTROLS, "xpcmdbutton.bmp"))


def main():
    for folder in (SKIN, AUDIO, ICON):
        os.makedirs(folder, exist_ok=True)
    draw_button_strip()


if __name__ == "__main__":
    main()
