#!/usr/bin/python3
"""Draws Tessello's skin pictures, busy-animation frames, button strip, program icon and sounds.

Run by hand after changing the artwork; the files it writes are committed and the build only copies them:
    /usr/bin/python3 assets/generate.py
Needs Python 3 with Pillow (Debian: python3-pil) for the pictures; the sounds use only the standard library.

Outputs:
    assets/SKIN/*          the skin pictures the windows load at run time, and beside most of them
                           <name>@2x.png, the same picture drawn at twice the pixels for 2x screens
    assets/AUDIO/*.WAV     tab switch, minimise and completion sounds
    assets/icon/*          the program icon and the twelve busy-animation frames, each also as busy<nn>@2x.png
                           (compiled into the program)
    gui/controls/xpcmdbutton.bmp   the push button's five-cell strip (compiled into the button)

Pictures that a window cuts to its outline use pure white (255, 255, 255) for everything outside it; inside the
outline no pixel is pure white, so near-white highlights stay part of the window. A 2x picture's outline is its
1x outline with every pixel doubled, so the window's mask is the same whichever of the two it is taken from.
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


# ----------------------------------------------------------------------------------------------------- drawing kit

SS = 4  # supersampling factor for anti-aliased details

# Palette: slate and periwinkle blues, with the page gradient passing through the option buttons' colours.
INK = (40, 50, 90)
HEADER_TOP, HEADER_BOTTOM = (66, 78, 124), (104, 117, 163)
FRAME = (52, 62, 104)
BODY_TOP, BODY_BOTTOM = (214, 220, 242), (172, 182, 222)
ACCENT = (252, 202, 105)
ACCENT_DARK = (229, 151, 0)
# Page background, top to bottom (y in pixels of a 349-pixel page): the option buttons placed on it are painted
# (117,130,170) at y 89, (145,157,202) at 144, (166,176,218) at 200, (187,196,228) at 259, (172,181,222) at 216.
PAGE_STOPS = [(0, (92, 104, 146)), (89, (117, 130, 170)), (144, (145, 157, 202)), (200, (166, 176, 218)),
              (259, (187, 196, 228)), (349, (212, 219, 240))]

FONT_DIRS = ["/usr/share/fonts/truetype/dejavu"]


def font(name, size, index=0):
    from PIL import ImageFont
    for d in FONT_DIRS:
        path = os.path.join(d, name)
        if os.path.exists(path):
            return ImageFont.truetype(path, size, index=index)
    return ImageFont.load_default()


def latin(size, bold=True):
    return font("DejaVuSans-Bold.ttf" if bold else "DejaVuSans.ttf", size)


def gradient(w, h, stops):
    """Vertical gradient through (y, colour) stops, linear between them."""
    img = Image.new("RGB", (w, h))
    d = ImageDraw.Draw(img)
    for y in range(h):
        yy = y * (stops[-1][0] / max(h - 1, 1)) if stops[-1][0] != h - 1 else y
        for (y0, c0), (y1, c1) in zip(stops, stops[1:]):
            if y0 <= yy <= y1:
                d.line([(0, y), (w, y)], fill=mix(c0, c1, (yy - y0) / max(y1 - y0, 1e-9)))
                break
    return img


def two_stop(w, h, top, bottom):
    return gradient(w, h, [(0, top), (h - 1, bottom)])


def rounded_mask(w, h, r, corners=(True, True, True, True)):
    """Crisp mask (255 inside) of a rounded rectangle; corners: top-left, top-right, bottom-right, bottom-left.
    Crisp on purpose: the window region is cut from it pixel by pixel."""
    m = Image.new("L", (w, h), 255)
    p = m.load()
    centres = [(r - 0.5, r - 0.5), (w - r - 0.5, r - 0.5), (w - r - 0.5, h - r - 0.5), (r - 0.5, h - r - 0.5)]
    for (cx, cy), on, (sx, sy) in zip(centres, corners, ((-1, -1), (1, -1), (1, 1), (-1, 1))):
        if not on:
            continue
        for y in range(r):
            for x in range(r):
                px_ = x if sx < 0 else w - 1 - x
                py_ = y if sy < 0 else h - 1 - y
                if math.hypot(px_ - cx, py_ - cy) > r - 0.25:
                    p[px_, py_] = 0
    return m


def edge_pixels(mask):
    """Pixels inside the mask with a 4-neighbour outside it (or on the picture's edge)."""
    w, h = mask.size
    p = mask.load()
    out = []
    for y in range(h):
        for x in range(w):
            if not p[x, y]:
                continue
            for nx, ny in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)):
                if nx < 0 or ny < 0 or nx >= w or ny >= h or not p[nx, ny]:
                    out.append((x, y))
                    break
    return out


def outline(img, mask, colour, inner=None, k=1):
    """A 1-pixel border along the mask's edge, and optionally a second, inner ring. `img` is drawn at k times the
    mask's size: each pixel of the border is then a k x k block."""
    p = img.load()

    def paint(x, y, colour_of):
        for yy in range(y * k, y * k + k):
            for xx in range(x * k, x * k + k):
                p[xx, yy] = colour_of(p[xx, yy])

    edge = edge_pixels(mask)
    for x, y in edge:
        paint(x, y, lambda _: colour)
    if inner:
        m2 = mask.copy()
        q = m2.load()
        for x, y in edge:
            q[x, y] = 0
        for x, y in edge_pixels(m2):
            paint(x, y, lambda c: mix(c, inner, 0.55))


def overlay(base, draw_fn, k=1):
    """Draws anti-aliased shapes: draw_fn(ImageDraw, scale) on a supersampled transparent layer, composited.
    `base` is drawn at k pixels per pixel of the shapes' coordinates."""
    w, h = base.size
    layer = Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))
    draw_fn(ImageDraw.Draw(layer), SS * k)
    layer = layer.resize((w, h), Image.LANCZOS)
    out = base.convert("RGBA")
    out.alpha_composite(layer)
    return out.convert(base.mode) if base.mode != "RGBA" else out


def tessellation(d, s, box, size, colour, alpha):
    """A faint grid of triangles (the program's motif) inside box = (x0, y0, x1, y1). Each triangle is drawn on a
    piece of the layer around it and put back: Pillow draws a wide outline through scratch pictures the size of
    the whole target, which on a large layer takes minutes."""
    layer = d._image
    lw, lh = layer.size
    width = max(1, s // 2)
    pad = width + 2
    x0, y0, x1, y1 = box
    hgt = size * math.sqrt(3) / 2
    row = 0
    y = y0
    while y < y1 + hgt:
        off = (size / 2) if row % 2 else 0
        x = x0 - size + off
        while x < x1 + size:
            pts = [(x * s, (y + hgt) * s), ((x + size / 2) * s, y * s), ((x + size) * s, (y + hgt) * s)]
            left = max(0, math.floor(min(p[0] for p in pts)) - pad)
            top = max(0, math.floor(min(p[1] for p in pts)) - pad)
            right = min(lw, math.ceil(max(p[0] for p in pts)) + pad + 1)
            bottom = min(lh, math.ceil(max(p[1] for p in pts)) + pad + 1)
            if left < right and top < bottom:
                piece = layer.crop((left, top, right, bottom))
                ImageDraw.Draw(piece).polygon([(a - left, b - top) for a, b in pts], outline=colour + (alpha,),
                                              width=width)
                layer.paste(piece, (left, top))
            x += size
        y += hgt
        row += 1


def no_pure_white(img, mask=None):
    """Nudges pure white pixels (inside the mask) to 254 so that they stay part of a shaped window."""
    p = img.load()
    m = mask.load() if mask else None
    w, h = img.size
    for y in range(h):
        for x in range(w):
            if (m is None or m[x, y]) and p[x, y][:3] == WHITE:
                p[x, y] = (254, 254, 254) + tuple(p[x, y][3:])


def quantize_rgb(rgb, colours):
    return rgb.quantize(colors=colours, method=Image.MEDIANCUT, dither=Image.NONE)


def save_shaped_gif(img, mask, path):
    """GIF whose pixels outside `mask` are exactly white and inside never are."""
    img = img.convert("RGB")
    no_pure_white(img, mask)
    fill = img.getpixel((img.width // 2, img.height // 2))
    inside = Image.composite(img, Image.new("RGB", img.size, fill), mask)
    q = quantize_rgb(inside, 255)
    pal = q.getpalette()[: 255 * 3]
    pal += [0] * (255 * 3 - len(pal))
    for i in range(0, len(pal), 3):
        if pal[i:i + 3] == [255, 255, 255]:
            pal[i:i + 3] = [254, 254, 254]
    pal += [255, 255, 255]
    q.putpalette(pal)
    qp, mp = q.load(), mask.load()
    for y in range(img.height):
        for x in range(img.width):
            if not mp[x, y]:
                qp[x, y] = 255
    q.save(path, optimize=False)
    verify_shape(path, mask)


def verify_shape(path, mask):
    check = Image.open(path).convert("RGB").load()
    mp = mask.load()
    w, h = mask.size
    for y in range(h):
        for x in range(w):
            if (check[x, y] == WHITE) != (not mp[x, y]):
                raise SystemExit(f"{path}: pixel {x},{y} breaks the white outline rule")


def at2x(path):
    """<name>@2x.png beside <name>.<ext>: the name under which Qt reads a picture as two device pixels per pixel."""
    return os.path.splitext(path)[0] + "@2x.png"


def save_shaped(img, mask, path, k=1):
    """The 1x picture as a GIF; at k = 2 the picture as <name>@2x.png, exact (PNG), with the 1x outline doubled."""
    if k == 1:
        save_shaped_gif(img, mask, path)
        return
    big = mask.resize((mask.width * k, mask.height * k), Image.NEAREST)
    img = img.convert("RGB")
    no_pure_white(img, big)
    Image.composite(img, Image.new("RGB", img.size, WHITE), big).save(at2x(path), optimize=False)
    verify_shape(at2x(path), big)


def save_transparent(img, path, k=1):
    """The 1x picture as a GIF with one transparent index; at k = 2 as <name>@2x.png keeping its soft edges."""
    if k == 1:
        save_transparent_gif(img, path)
    else:
        img.convert("RGBA").save(at2x(path), optimize=False)


def save_transparent_gif(img, path):
    """GIF with a transparent index where the picture's alpha is below one half."""
    rgba = img.convert("RGBA")
    alpha = rgba.getchannel("A").point(lambda a: 255 if a >= 128 else 0)
    fill = next((c for a, c in zip(alpha.getdata(), rgba.convert("RGB").getdata()) if a), (0, 0, 0))
    rgb = Image.composite(rgba.convert("RGB"), Image.new("RGB", rgba.size, fill), alpha)
    q = quantize_rgb(rgb, 255)
    pal = q.getpalette()[: 255 * 3]
    pal += [0] * (255 * 3 - len(pal))
    pal += [255, 0, 255]
    q.putpalette(pal)
    qp, ap = q.load(), alpha.load()
    for y in range(rgba.height):
        for x in range(rgba.width):
            if not ap[x, y]:
                qp[x, y] = 255
    q.save(path, transparency=255, optimize=False)


def text_centre(d, s, box, text, fnt, fill):
    x0, y0, x1, y1 = box
    l, t, r, b = d.textbbox((0, 0), text, font=fnt)
    d.text(((x0 * s + x1 * s - (r - l)) / 2 - l, (y0 * s + y1 * s - (b - t)) / 2 - t), text, font=fnt, fill=fill)


# ------------------------------------------------------------------------------------------------ main window skin

MAIN_W, MAIN_H = px(11655), px(7170)          # 777 x 478
PAGE = (px(770), px(1400), px(6015), px(5230))  # x, y, w, h of the tab pages
PANEL = (px(7990), px(1400), px(3275), px(5230))
HEADER_H = 38


def draw_back(k=1):
    w, h = MAIN_W, MAIN_H
    mask = rounded_mask(w, h, 12)
    img = two_stop(w * k, h * k, BODY_TOP, BODY_BOTTOM)
    img.paste(two_stop(w * k, HEADER_H * k, HEADER_TOP, HEADER_BOTTOM), (0, 0))

    def details(d, s):
        tessellation(d, s, (0, HEADER_H, w, h), 26, (255, 255, 255), 34)
        tessellation(d, s, (0, 0, w, HEADER_H), 26, (255, 255, 255), 14)
        d.line([(0, HEADER_H * s), (w * s, HEADER_H * s)], fill=(150, 162, 205, 255), width=s)
        d.line([(0, (HEADER_H + 1) * s), (w * s, (HEADER_H + 1) * s)], fill=(236, 240, 252, 200), width=s)
        # Cards behind the tab pages and the side panel: a soft shadow and a thin frame.
        for x, y, cw, ch in (PAGE, PANEL):
            for k, a in ((4, 30), (3, 40), (2, 55)):
                d.rounded_rectangle([(x - 2 + k) * s, (y - 2 + k) * s, (x + cw + k) * s, (y + ch + k) * s],
                                    radius=6 * s, fill=(40, 50, 90, a))
            d.rounded_rectangle([(x - 2) * s, (y - 2) * s, (x + cw + 1) * s, (y + ch + 1) * s], radius=4 * s,
                                fill=(110, 122, 170, 255))
        # Word mark between the tab strip and the pages.
        d.text((PAGE[0] * s + 2 * s, 44 * s), "Tessello", font=latin(26 * s), fill=INK + (255,))
        # (the subtitle beside it is a caption of the window, so that it speaks the user's language)
        # The opacity strip's tray along the bottom left.
        d.rounded_rectangle([10 * s, 442 * s, 176 * s, 472 * s], radius=8 * s, fill=(255, 255, 255, 70),
                            outline=(130, 142, 186, 200), width=s)

    img = overlay(img, details, k)
    outline(img, mask, FRAME, inner=(236, 240, 252), k=k)
    save_shaped(img, mask, os.path.join(SKIN, "back.gif"), k)


def draw_page_backgrounds():
    _, _, pw, ph = PAGE
    page = gradient(pw, ph, PAGE_STOPS)
    page.save(os.path.join(SKIN, "back1.bmp"))
    _, _, sw, sh = PANEL
    panel = gradient(sw, sh, PAGE_STOPS)

    def sheen(d, s):
        d.rectangle([0, 0, sw * s, 2 * s], fill=(255, 255, 255, 60))
    overlay(panel, sheen).save(os.path.join(SKIN, "back0.bmp"))


def tab_picture(top, bottom, border, highlight, k=1):
    w, h = px(1260), px(390)  # 84 x 26
    img = Image.new("RGBA", (w * k, h * k), (0, 0, 0, 0))

    def shape(d, s):
        d.rounded_rectangle([0, 0, w * s - 1, (h + 8) * s], radius=7 * s, fill=border + (255,))
        d.rounded_rectangle([s, s, w * s - 1 - s, (h + 8) * s], radius=6 * s, fill=top + (255,))
        for i in range(h * s):
            if i < s:
                continue
            c = mix(top, bottom, i / (h * s))
            d.line([(s + 3 * s if i < 4 * s else s, i), (w * s - 1 - (4 * s if i < 4 * s else s), i)], fill=c + (255,))
        d.line([(5 * s, 2 * s), (w * s - 5 * s, 2 * s)], fill=highlight + (255,), width=s)
    return overlay(img, shape, k)


def draw_tabs(k=1):
    save_transparent(tab_picture((150, 162, 205), (122, 135, 176), FRAME, (190, 200, 232), k),
                     os.path.join(SKIN, "backTab.gif"), k)
    save_transparent(tab_picture((246, 248, 254), (206, 214, 240), FRAME, ACCENT, k),
                     os.path.join(SKIN, "currentTab.gif"), k)


def icon_button(w, h, top, bottom, border, glyph, glow=None, k=1):
    img = Image.new("RGBA", (w * k, h * k), (0, 0, 0, 0))

    def shape(d, s):
        if glow:
            d.rounded_rectangle([0, 0, w * s - 1, h * s - 1], radius=6 * s, fill=glow + (120,))
        d.rounded_rectangle([s, s, (w - 1) * s - 1, (h - 1) * s - 1], radius=5 * s, fill=border + (255,))
        inner = [2 * s, 2 * s, (w - 2) * s - 1, (h - 2) * s - 1]
        grad = two_stop(inner[2] - inner[0], inner[3] - inner[1], top, bottom).convert("RGBA")
        m = Image.new("L", grad.size, 0)
        ImageDraw.Draw(m).rounded_rectangle([0, 0, grad.width - 1, grad.height - 1], radius=4 * s, fill=255)
        d._image.paste(grad, (inner[0], inner[1]), m)
        d.line([(4 * s, 3 * s), ((w - 4) * s, 3 * s)], fill=(255, 255, 255, 90), width=s)
        glyph(d, s)
    return overlay(img, shape, k)


def draw_window_buttons(k=1):
    cw, ch = 20, 23   # close picture (also the secondary windows' close image, 300 x 345 twips)
    sw, sh = 20, 20

    def cross(d, s):
        m, c = 6.5, (253, 253, 253, 255)
        d.line([(m * s, (ch / 2 - 3.5) * s), ((cw - m) * s, (ch / 2 + 3.5) * s)], fill=c, width=int(2.2 * s))
        d.line([(m * s, (ch / 2 + 3.5) * s), ((cw - m) * s, (ch / 2 - 3.5) * s)], fill=c, width=int(2.2 * s))

    def bar(d, s):
        d.rounded_rectangle([6 * s, 12 * s, (sw - 6) * s, 14.2 * s], radius=s, fill=(253, 253, 253, 255))

    save_transparent(icon_button(cw, ch, (222, 104, 88), (170, 50, 42), (110, 30, 30), cross, k=k),
                     os.path.join(SKIN, "close.gif"), k)
    save_transparent(icon_button(cw, ch, (250, 140, 112), (214, 74, 56), (130, 36, 30), cross, ACCENT, k),
                     os.path.join(SKIN, "closeover.gif"), k)
    save_transparent(icon_button(sw, sh, (128, 142, 196), (84, 97, 150), FRAME, bar, k=k),
                     os.path.join(SKIN, "small.gif"), k)
    save_transparent(icon_button(sw, sh, (160, 176, 230), (104, 124, 190), FRAME, bar, ACCENT, k),
                     os.path.join(SKIN, "smallover.gif"), k)


def draw_opacity_strip(k=1):
    n = px(255)  # 17: the opacity switch

    def switch(open_):
        img = Image.new("RGBA", (n * k, n * k), (0, 0, 0, 0))

        def shape(d, s):
            ring = ACCENT_DARK if open_ else FRAME
            d.ellipse([s, s, (n - 1) * s, (n - 1) * s], fill=ring + (255,))
            d.ellipse([2.5 * s, 2.5 * s, (n - 2.5) * s, (n - 2.5) * s], fill=(246, 248, 254, 255))
            d.pieslice([2.5 * s, 2.5 * s, (n - 2.5) * s, (n - 2.5) * s], 90, 270,
                       fill=(ACCENT if open_ else (104, 117, 163)) + (255,))
        return overlay(img, shape, k)

    save_transparent(switch(False), os.path.join(SKIN, "diana.gif"), k)
    save_transparent(switch(True), os.path.join(SKIN, "dianb.gif"), k)

    m = px(375)  # 25: a level badge, its caption drawn over it

    def badge(chosen):
        img = Image.new("RGBA", (m * k, m * k), (0, 0, 0, 0))

        def shape(d, s):
            ring, face = ((ACCENT_DARK, (255, 236, 190)) if chosen else ((130, 142, 186), (236, 240, 252)))
            d.ellipse([s, s, (m - 1) * s, (m - 1) * s], fill=ring + (255,))
            d.ellipse([2.2 * s, 2.2 * s, (m - 2.2) * s, (m - 2.2) * s], fill=face + (255,))
        return overlay(img, shape, k)

    save_transparent(badge(False), os.path.join(SKIN, "touminga.gif"), k)
    save_transparent(badge(True), os.path.join(SKIN, "toumingb.gif"), k)


def pill(w, h, top, bottom, border, label=None, label_colour=INK, k=1):
    img = Image.new("RGBA", (w * k, h * k), (0, 0, 0, 0))

    def shape(d, s):
        r = h * s / 2
        d.rounded_rectangle([0, 0, w * s - 1, h * s - 1], radius=r, fill=border + (255,))
        grad = two_stop(w * s - 2 * s, h * s - 2 * s, top, bottom).convert("RGBA")
        mk = Image.new("L", grad.size, 0)
        ImageDraw.Draw(mk).rounded_rectangle([0, 0, grad.width - 1, grad.height - 1], radius=r - s, fill=255)
        d._image.paste(grad, (s, s), mk)
        if label:
            text_centre(d, s, (0, 0, w, h), label, latin(int(h * 0.55) * s), label_colour + (255,))
    return overlay(img, shape, k)


def draw_chapter_button(k=1):
    w, h = px(975), px(375)  # 65 x 25; the caption "章节表" is a label over it
    save_transparent(pill(w, h, (246, 248, 254), (196, 205, 235), (80, 92, 140), k=k), os.path.join(SKIN, "00.gif"), k)
    save_transparent(pill(w, h, (172, 182, 222), (214, 220, 242), (60, 70, 118), k=k), os.path.join(SKIN, "01.gif"), k)


# ------------------------------------------------------------------------------------------ secondary window skins

def panel_window(w, h, header_h, shape_w=None, radius=12, k=1):
    """A shaped window background: header band, body gradient, motif, frame. shape_w narrows the outline for a
    picture that two windows of different widths share. The picture is k times the size of the (1x) mask."""
    shape_w = shape_w or w
    mask = Image.new("L", (w, h), 0)
    mask.paste(rounded_mask(shape_w, h, radius), (0, 0))
    img = two_stop(w * k, h * k, BODY_TOP, BODY_BOTTOM)
    img.paste(two_stop(w * k, header_h * k, HEADER_TOP, HEADER_BOTTOM), (0, 0))

    def details(d, s):
        tessellation(d, s, (0, header_h, shape_w, h), 24, (255, 255, 255), 30)
        d.line([(0, header_h * s), (shape_w * s, header_h * s)], fill=(150, 162, 205, 255), width=s)
        d.line([(0, (header_h + 1) * s), (shape_w * s, (header_h + 1) * s)], fill=(236, 240, 252, 200), width=s)
    img = overlay(img, details, k)
    outline(img, mask, FRAME, inner=(236, 240, 252), k=k)
    return img, mask


def draw_secondary_windows(k=1):
    # Chapter editor (7290 x 6000 twips) and converter front end (7170 x 6000) share SUI.gif.
    img, mask = panel_window(px(7290), px(6000), px(435), shape_w=px(7170), k=k)
    save_shaped(img, mask, os.path.join(SKIN, "SUI.gif"), k)
    img, mask = panel_window(px(4260), px(3495), px(315) + 1, radius=10, k=k)
    save_shaped(img, mask, os.path.join(SKIN, "SUI-F.gif"), k)


def draw_finish(k=1):
    w, h = px(4230), px(2010)  # 282 x 134
    img, mask = panel_window(w, h, 22, radius=14, k=k)

    def details(d, s):
        d.text((10 * s, 3 * s), "Tessello", font=latin(12 * s), fill=(246, 248, 254, 255))
        cx, cy, r = 44, 56, 19
        d.ellipse([(cx - r) * s, (cy - r) * s, (cx + r) * s, (cy + r) * s], fill=(70, 150, 96, 255))
        d.ellipse([(cx - r + 2) * s, (cy - r + 2) * s, (cx + r - 2) * s, (cy + r - 2) * s], fill=(96, 186, 120, 255))
        d.line([((cx - 9) * s, cy * s), ((cx - 2) * s, (cy + 7) * s), ((cx + 10) * s, (cy - 7) * s)],
               fill=(252, 252, 252, 255), width=4 * s, joint="curve")
        # (the words beside the tick are a caption of the window, so that they speak the user's language)
    img = overlay(img, details, k)
    save_shaped(img, mask, os.path.join(SKIN, "finish.gif"), k)

    bw, bh = px(900), px(300)  # 60 x 20
    save_transparent(pill(bw, bh, (246, 248, 254), (196, 205, 235), FRAME, "OK", k=k), os.path.join(SKIN, "sb1.gif"), k)
    save_transparent(pill(bw, bh, (255, 240, 207), ACCENT, ACCENT_DARK, "OK", k=k), os.path.join(SKIN, "sb2.gif"), k)


# ------------------------------------------------------------------------------ busy animation and program icon

def draw_busy_frames(scale=1):
    n = px(615)  # 41
    for k in range(12):
        img = Image.new("RGBA", (n * scale, n * scale), (0, 0, 0, 0))

        def dots(d, s, k=k):
            for i in range(12):
                age = (k - i) % 12           # 0: the leading dot
                a = math.radians(i * 30 - 90)
                cx, cy = n / 2 + 14 * math.cos(a), n / 2 + 14 * math.sin(a)
                r = 3.4 - age * 0.12
                c = ACCENT_DARK if age == 0 else mix(HEADER_TOP, HEADER_BOTTOM, min(age / 6, 1))
                alpha = round(255 - 170 * min(age / 10, 1))  # the trail fades but stays visible on light pages
                d.ellipse([(cx - r) * s, (cy - r) * s, (cx + r) * s, (cy + r) * s], fill=c + (alpha,))
        name = f"busy{k:02d}.png" if scale == 1 else f"busy{k:02d}@2x.png"
        overlay(img, dots, scale).save(os.path.join(ICON, name))


def draw_icon():
    n = 256
    img = Image.new("RGBA", (n, n), (0, 0, 0, 0))

    def art(d, s):
        S = s * n / 256
        d.rounded_rectangle([8 * S, 8 * S, 248 * S, 248 * S], radius=44 * S, fill=FRAME + (255,))
        d.rounded_rectangle([14 * S, 14 * S, 242 * S, 242 * S], radius=40 * S, fill=HEADER_BOTTOM + (255,))
        # Tessellated triangles in the page blues.
        size, hgt = 56, 56 * math.sqrt(3) / 2
        shades = [(145, 157, 202), (117, 130, 170), (166, 176, 218), (187, 196, 228), (92, 104, 146)]
        for row in range(5):
            for col in range(-1, 6):
                x = 20 + col * size / 2
                y = 30 + row * hgt
                up = (row + col) % 2 == 0
                pts = ([(x, y + hgt), (x + size / 2, y), (x + size, y + hgt)] if up
                       else [(x, y), (x + size, y), (x + size / 2, y + hgt)])
                if any(p[0] < 18 or p[0] > 238 or p[1] > 232 for p in pts):
                    continue
                d.polygon([(a * S, b * S) for a, b in pts], fill=shades[(row * 3 + col) % 5] + (255,))
        # A play mark: the media the tools work on.
        d.polygon([(100 * S, 84 * S), (100 * S, 172 * S), (176 * S, 128 * S)], fill=ACCENT + (255,),
                  outline=ACCENT_DARK + (255,), width=int(4 * S))
    big = overlay(img, art)
    big.save(os.path.join(ICON, "tessello.png"))
    for size in (16, 32, 48, 64, 128):
        big.resize((size, size), Image.LANCZOS).save(os.path.join(ICON, f"tessello-{size}.png"))
    big.save(os.path.join(ICON, "tessello.ico"), sizes=[(16, 16), (32, 32), (48, 48), (64, 64), (128, 128)])


# --------------------------------------------------------------------------------------------------------- sounds

RATE = 22050


def write_wav(path, samples):
    tail = int(0.012 * RATE)  # a short fade at the end, so the sound stops without a click
    samples = [v * min(1.0, (len(samples) - i) / tail) for i, v in enumerate(samples)]
    peak = max(1e-9, max(abs(v) for v in samples))
    scale = 0.6 * 32767 / peak
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(v * scale)) for v in samples))


def tone(freq, dur, decay, start=0.0, partials=((1, 1.0), (2, 0.25), (3, 0.08)), attack=0.004):
    out = []
    for i in range(int(dur * RATE)):
        t = i / RATE
        env = min(1.0, t / attack) * math.exp(-t / decay)
        out.append(env * sum(a * math.sin(2 * math.pi * freq * k * t) for k, a in partials))
    return [0.0] * int(start * RATE) + out


def mixdown(*tracks):
    n = max(len(t) for t in tracks)
    return [sum(t[i] for t in tracks if i < len(t)) for i in range(n)]


def draw_sounds():
    # Tab switch: a soft wooden tick.
    write_wav(os.path.join(AUDIO, "QH.WAV"), tone(1318.5, 0.09, 0.018, partials=((1, 1.0), (2.76, 0.3))))
    # Minimise: two quick falling notes.
    write_wav(os.path.join(AUDIO, "ZXH.WAV"), mixdown(tone(987.8, 0.16, 0.05), tone(659.3, 0.22, 0.07, 0.07)))
    # Completion: a rising major chime.
    write_wav(os.path.join(AUDIO, "JS.WAV"), mixdown(tone(523.3, 0.9, 0.28), tone(659.3, 0.85, 0.28, 0.11),
                                                     tone(784.0, 0.8, 0.3, 0.22), tone(1046.5, 0.75, 0.32, 0.33)))


def main():
    for folder in (SKIN, AUDIO, ICON):
        os.makedirs(folder, exist_ok=True)
    draw_button_strip()
    draw_page_backgrounds()  # gradients only: no 2x picture, and the pages tile back1.bmp at its pixel size
    for k in (1, 2):
        draw_back(k)
        draw_tabs(k)
        draw_window_buttons(k)
        draw_opacity_strip(k)
        draw_chapter_button(k)
        draw_secondary_windows(k)
        draw_finish(k)
    draw_busy_frames()
    draw_busy_frames(2)
    draw_icon()
    draw_sounds()


if __name__ == "__main__":
    main()
