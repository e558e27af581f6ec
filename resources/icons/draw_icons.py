#!/usr/bin/python3
"""Draws the configurator's icons and logos into this folder.

The PNG files are committed; run this again only to change the artwork
(needs python3-pil and fonts-dejavu-core). Everything is drawn at four times
the stored size and reduced, so edges are smooth; the stored size is twice
the size shown in the window, so the images stay crisp on high-density screens.
"""
import math
import os

from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
FONTS = '/usr/share/fonts/truetype/dejavu/'
SS = 4  # supersampling factor

BLUE = (42, 130, 218, 255)
NAVY = (28, 52, 84, 255)
INK = (64, 72, 82, 255)
LIGHT = (213, 218, 224, 255)
WHITE = (255, 255, 255, 255)
GREEN = (46, 168, 92, 255)
RED = (222, 72, 60, 255)
ORANGE = (243, 150, 36, 255)
GREY = (150, 156, 164, 255)
YELLOW = (246, 196, 66, 255)


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.img = Image.new('RGBA', (w * SS, h * SS), (0, 0, 0, 0))
        self.d = ImageDraw.Draw(self.img)

    def s(self, v):
        return v * SS

    def pts(self, points):
        return [(x * SS, y * SS) for x, y in points]

    def rect(self, x0, y0, x1, y1, fill=None, outline=None, width=1, radius=0):
        self.d.rounded_rectangle([x0 * SS, y0 * SS, x1 * SS, y1 * SS], radius=radius * SS,
                                 fill=fill, outline=outline, width=int(width * SS))

    def ellipse(self, x0, y0, x1, y1, fill=None, outline=None, width=1):
        self.d.ellipse([x0 * SS, y0 * SS, x1 * SS, y1 * SS], fill=fill, outline=outline,
                       width=int(width * SS))

    def poly(self, points, fill=None, outline=None):
        self.d.polygon(self.pts(points), fill=fill, outline=outline)

    def line(self, points, fill, width, joint='curve'):
        self.d.line(self.pts(points), fill=fill, width=int(width * SS), joint=joint)
        r = width * SS / 2
        for x, y in (points[0], points[-1]):  # round caps
            self.d.ellipse([x * SS - r, y * SS - r, x * SS + r, y * SS + r], fill=fill)

    def arc(self, box, start, end, fill, width):
        self.d.arc([v * SS for v in box], start, end, fill=fill, width=int(width * SS))

    def text(self, xy, text, font, size, fill, anchor='la', spacing=0):
        f = ImageFont.truetype(FONTS + font, int(size * SS))
        if not spacing:
            self.d.text((xy[0] * SS, xy[1] * SS), text, font=f, fill=fill, anchor=anchor)
            return
        # letter-spaced text, anchored on its left edge
        x = xy[0] * SS
        for ch in text:
            self.d.text((x, xy[1] * SS), ch, font=f, fill=fill, anchor=anchor)
            x += f.getlength(ch) + spacing * SS

    def text_width(self, text, font, size, spacing=0):
        f = ImageFont.truetype(FONTS + font, int(size * SS))
        return (sum(f.getlength(c) for c in text) + spacing * SS * (len(text) - 1)) / SS

    def save(self, name):
        out = self.img.resize((self.w, self.h), Image.LANCZOS)
        out.save(os.path.join(HERE, name), optimize=True)


def arrow_up(c, cx, top, bottom, half, color, width):
    c.line([(cx, bottom), (cx, top + 1)], color, width)
    c.line([(cx - half, top + half), (cx, top), (cx + half, top + half)], color, width, 'curve')


def arrow_down(c, cx, top, bottom, half, color, width):
    c.line([(cx, top), (cx, bottom - 1)], color, width)
    c.line([(cx - half, bottom - half), (cx, bottom), (cx + half, bottom - half)], color, width)


# ------------------------------------------------------------------ signal strength (32x20 shown)
LEVEL_COLOURS = {1: RED, 2: ORANGE, 3: YELLOW, 4: GREEN, 5: GREEN}
for level in range(1, 6):
    c = Canvas(64, 40)
    for i in range(5):
        x0 = 4 + i * 12
        height = 8 + i * 7
        c.rect(x0, 37 - height, x0 + 8, 37, fill=LEVEL_COLOURS[level] if i < level else LIGHT,
               radius=2)
    c.save('sig_%d.png' % level)

# ------------------------------------------------------------------ network state dots (16x16)
DOTS = {'credstate': RED, 'cgreystate': GREY, 'corangestate': ORANGE, 'cgreenstate': GREEN}
for name, colour in DOTS.items():
    c = Canvas(32, 32)
    darker = tuple(int(v * 0.78) for v in colour[:3]) + (255,)
    c.ellipse(3, 3, 29, 29, fill=darker)
    c.ellipse(5, 5, 27, 27, fill=colour)
    c.ellipse(9, 8, 17, 14, fill=(255, 255, 255, 90))
    c.save(name + '.png')


# ------------------------------------------------------------------ files and folders (16x16)
def page(c, accent=None):
    c.poly([(7, 3), (19, 3), (26, 10), (26, 29), (7, 29)], fill=WHITE)
    c.line([(7, 3), (19, 3), (26, 10), (26, 29), (7, 29), (7, 3)], INK, 1.6, 'curve')
    c.line([(19, 3), (19, 10), (26, 10)], INK, 1.6, 'curve')
    if accent is None:
        for y in (15, 19, 23):
            c.line([(11, y), (22, y)], LIGHT, 1.6)


c = Canvas(32, 32)
page(c)
c.save('file.png')

c = Canvas(32, 32)
page(c, True)
# gear
cx, cy, r = 16.5, 19.5, 5.6
teeth = []
for k in range(16):
    a = math.pi * 2 * k / 16
    rr = r + 1.9 if k % 2 == 0 else r
    teeth.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
c.poly(teeth, fill=BLUE)
c.ellipse(cx - 2.3, cy - 2.3, cx + 2.3, cy + 2.3, fill=WHITE)
c.save('file_settings.png')

c = Canvas(32, 32)
page(c, True)
c.rect(11.5, 14.5, 21.5, 24.5, fill=GREEN, radius=1.2)
for k in range(3):
    off = 16.5 + k * 3
    c.line([(9.5, off), (11, off)], GREEN, 1.2)
    c.line([(22, off), (23.5, off)], GREEN, 1.2)
c.rect(14.3, 17.3, 18.7, 21.7, fill=WHITE, radius=0.6)
c.save('file_firmware.png')


def folder(c):
    c.poly([(3, 8), (12, 8), (15, 11), (29, 11), (29, 27), (3, 27)], fill=(227, 170, 45, 255))
    c.rect(3, 13, 29, 27, fill=YELLOW, radius=1.5)


c = Canvas(32, 32)
folder(c)
c.save('folder.png')

c = Canvas(32, 32)
folder(c)
arrow_up(c, 16, 15.5, 24.5, 3.6, NAVY, 2.2)
c.save('folder_up.png')

# ------------------------------------------------------------------ up / down arrows (16x16)
c = Canvas(32, 32)
arrow_up(c, 16, 6, 26, 8, INK, 3.4)
c.save('up-arrow.png')
c = Canvas(32, 32)
arrow_down(c, 16, 6, 26, 8, INK, 3.4)
c.save('down-arrow.png')

# ------------------------------------------------------------------ button icons (18x18 shown)
c = Canvas(36, 36)  # connect: a plug going into a socket
c.rect(4, 12, 16, 24, fill=BLUE, radius=2.5)
c.line([(16, 15), (22, 15)], BLUE, 2.4)
c.line([(16, 21), (22, 21)], BLUE, 2.4)
c.line([(4, 18), (1, 18)], BLUE, 2.4)
c.rect(24, 9, 34, 27, outline=INK, width=2.2, radius=3)
c.save('connect.png')

c = Canvas(36, 36)  # disconnect: the plug pulled out
c.rect(2, 12, 12, 24, fill=GREY, radius=2.5)
c.line([(12, 15), (16, 15)], GREY, 2.4)
c.line([(12, 21), (16, 21)], GREY, 2.4)
c.rect(24, 9, 34, 27, outline=INK, width=2.2, radius=3)
c.line([(18, 8), (22, 28)], RED, 2.4)
c.save('disconnect.png')

c = Canvas(36, 36)  # firmware: a chip with an upward arrow
c.rect(8, 8, 28, 28, fill=NAVY, radius=3)
for k in range(4):
    p = 11 + k * 4.6
    c.line([(p, 4), (p, 7)], NAVY, 1.8)
    c.line([(p, 29), (p, 32)], NAVY, 1.8)
    c.line([(4, p), (7, p)], NAVY, 1.8)
    c.line([(29, p), (32, p)], NAVY, 1.8)
arrow_up(c, 18, 12, 24, 4.6, WHITE, 2.6)
c.save('firmware.png')

c = Canvas(36, 36)  # file server: two stacked units
for y in (5, 19):
    c.rect(5, y, 31, y + 12, fill=INK, radius=2.5)
    c.ellipse(9, y + 4.5, 12, y + 7.5, fill=GREEN)
    c.line([(17, y + 6), (27, y + 6)], (255, 255, 255, 170), 1.6)
c.save('server.png')

c = Canvas(36, 36)  # get settings: arrow down into a tray
arrow_down(c, 18, 3, 22, 6.5, BLUE, 3)
c.line([(5, 22), (5, 31), (31, 31), (31, 22)], INK, 2.6, 'curve')
c.save('download.png')

c = Canvas(36, 36)  # apply settings: arrow up out of a tray
arrow_up(c, 18, 3, 22, 6.5, GREEN, 3)
c.line([(5, 22), (5, 31), (31, 31), (31, 22)], INK, 2.6, 'curve')
c.save('upload.png')

c = Canvas(36, 36)  # save: a floppy disk
c.poly([(5, 5), (26, 5), (31, 10), (31, 31), (5, 31)], fill=BLUE)
c.rect(10, 5, 24, 13, fill=WHITE, radius=1)
c.rect(19, 6.5, 22, 11.5, fill=BLUE)
c.rect(9, 19, 27, 31, fill=WHITE, radius=1)
c.line([(12, 23), (24, 23)], LIGHT, 1.6)
c.line([(12, 27), (24, 27)], LIGHT, 1.6)
c.save('save.png')

c = Canvas(36, 36)  # load: an open folder
c.poly([(3, 8), (13, 8), (16, 11), (29, 11), (29, 15), (3, 15)], fill=(227, 170, 45, 255))
c.rect(3, 13, 29, 30, fill=(227, 170, 45, 255), radius=1.5)
c.poly([(7, 17), (34, 17), (29, 30), (3, 30)], fill=YELLOW)
c.save('open.png')

c = Canvas(36, 36)  # password visibility: an eye
c.arc((3, -4, 33, 30), 20, 160, INK, 2.4)
c.arc((3, 6, 33, 40), 200, 340, INK, 2.4)
c.ellipse(12.5, 10.5, 23.5, 21.5, fill=INK)
c.ellipse(15.5, 13, 18.5, 16, fill=WHITE)
c.save('eye.png')

# ------------------------------------------------------------------ pulse diagram (inputs header)
c = Canvas(240, 96)
base, top = 70, 30
wave = [(8, base), (30, base), (30, top), (78, top), (78, base), (128, base), (128, top),
        (176, top), (176, base), (232, base)]
c.line(wave, BLUE, 3, 'curve')
# duration marks
for x0, x1, y, label in ((30, 78, 18, 'pulse'), (78, 128, 84, 'pause')):
    c.line([(x0 + 2, y), (x1 - 2, y)], INK, 1.6)
    c.line([(x0 + 7, y - 4), (x0 + 2, y), (x0 + 7, y + 4)], INK, 1.6)
    c.line([(x1 - 7, y - 4), (x1 - 2, y), (x1 - 7, y + 4)], INK, 1.6)
    c.line([(x0, y - 6), (x0, y + 6)], GREY, 1.2)
    c.line([(x1, y - 6), (x1, y + 6)], GREY, 1.2)
c.text((54, 8), 't\u2081', 'DejaVuSans.ttf', 13, INK, anchor='mm')
c.text((103, 94), 't\u2082', 'DejaVuSans.ttf', 13, INK, anchor='mb')
c.save('pulse_img.png')


# ------------------------------------------------------------------ logos (150 px wide shown)
def logo(tagline, name):
    c = Canvas(300, 110)
    # a mast with radio waves
    mx, my = 34, 56
    c.line([(mx, my + 4), (mx, 92)], NAVY, 5)
    c.line([(mx - 12, 92), (mx + 12, 92)], NAVY, 5)
    c.ellipse(mx - 6, my - 6, mx + 6, my + 6, fill=BLUE)
    for r, alpha in ((16, 255), (27, 200), (38, 140)):
        colour = BLUE[:3] + (alpha,)
        c.arc((mx - r, my - r, mx + r, my + r), 215, 325, colour, 4.2)
    c.text((82, 62), 'TARN', 'DejaVuSans-Bold.ttf', 50, NAVY, anchor='ls', spacing=3)
    width = c.text_width('TARN', 'DejaVuSans-Bold.ttf', 50, 3)
    c.line([(84, 74), (82 + width, 74)], BLUE, 3)
    size = 19
    spacing = 1.5
    tw = c.text_width(tagline, 'DejaVuSansCondensed.ttf', size, spacing)
    while tw > width + 4 and size > 10:
        size -= 0.5
        tw = c.text_width(tagline, 'DejaVuSansCondensed.ttf', size, spacing)
    c.text((82 + (width - tw) / 2, 98), tagline, 'DejaVuSansCondensed.ttf', size, INK, anchor='ls',
           spacing=spacing)
    c.save(name)


logo('telemetry', 'Tarn_logo_en.png')
logo('\u0442\u0435\u043b\u0435\u043c\u0435\u0442\u0440\u0438\u044f', 'Tarn_logo_ru.png')


# ------------------------------------------------------------------ the program's icon
# The logo's mast and waves on a rounded tile, for menus, docks and the window. One description
# in a 64-unit square gives the SVG (installed as the scalable icon) and every PNG size.
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
ICON_WAVE = (72, 160, 240)
ICON_CENTRE = (32, 31)
ICON_WAVES = ((9, 1.0), (16, 0.8), (23, 0.6))  # radius, opacity
ICON_ARC = (215, 325)  # degrees, clockwise from three o'clock, as PIL counts them


def icon_arc_ends(r):
    cx, cy = ICON_CENTRE
    return [(cx + r * math.cos(math.radians(a)), cy + r * math.sin(math.radians(a)))
            for a in ICON_ARC]


def icon_wave_colour(opacity):
    # Blended with the tile once, so the round ends do not darken where they overlap the arc.
    return tuple(int(w * opacity + n * (1 - opacity)) for w, n in zip(ICON_WAVE, NAVY[:3]))


def draw_app_icon(size):
    k = size / 64
    w = 4.2
    c = Canvas(size, size)
    c.rect(2 * k, 2 * k, 62 * k, 62 * k, fill=NAVY, radius=12 * k)
    cx, cy = ICON_CENTRE
    for r, opacity in ICON_WAVES:
        colour = icon_wave_colour(opacity) + (255,)
        # PIL draws an arc's width inside its box; the SVG centres the stroke on the radius.
        outer = r + w / 2
        c.arc(((cx - outer) * k, (cy - outer) * k, (cx + outer) * k, (cy + outer) * k),
              ICON_ARC[0], ICON_ARC[1], colour, w * k)
        for x, y in icon_arc_ends(r):  # round ends, as the SVG draws them
            c.ellipse((x - w / 2) * k, (y - w / 2) * k, (x + w / 2) * k, (y + w / 2) * k,
                      fill=colour)
    c.line([(cx * k, (cy + 5) * k), (cx * k, 53 * k)], WHITE, 5 * k)
    c.line([(22 * k, 53 * k), (42 * k, 53 * k)], WHITE, 5 * k)
    c.ellipse((cx - 5.5) * k, (cy - 5.5) * k, (cx + 5.5) * k, (cy + 5.5) * k, fill=ICON_WAVE + (255,))
    c.save('app/tarn-configurator-%d.png' % size)


def app_icon_svg():
    cx, cy = ICON_CENTRE
    hexc = lambda rgb: '#%02x%02x%02x' % rgb[:3]
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">',
             '  <title>Tarn configurator</title>',
             '  <rect x="2" y="2" width="60" height="60" rx="12" fill="%s"/>' % hexc(NAVY)]
    for r, opacity in ICON_WAVES:
        (x0, y0), (x1, y1) = icon_arc_ends(r)
        parts.append('  <path d="M %.3f %.3f A %d %d 0 0 1 %.3f %.3f" fill="none" stroke="%s" '
                     'stroke-width="4.2" stroke-linecap="round"/>'
                     % (x0, y0, r, r, x1, y1, hexc(icon_wave_colour(opacity))))
    parts.append('  <path d="M %d %d V 53 M 22 53 H 42" fill="none" stroke="#ffffff" '
                 'stroke-width="5" stroke-linecap="round"/>' % (cx, cy + 5))
    parts.append('  <circle cx="%d" cy="%d" r="5.5" fill="%s"/>' % (cx, cy, hexc(ICON_WAVE)))
    parts.append('</svg>')
    with open(os.path.join(HERE, 'app', 'tarn-configurator.svg'), 'w') as f:
        f.write('\n'.join(parts) + '\n')


os.makedirs(os.path.join(HERE, 'app'), exist_ok=True)
for icon_size in ICON_SIZES:
    draw_app_icon(icon_size)
app_icon_svg()
