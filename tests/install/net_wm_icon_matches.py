#!/usr/bin/env python3
"""Checks a window's _NET_WM_ICON (as `xprop -notype 32c _NET_WM_ICON` prints it) against the
installed hicolor icons: exactly the sizes given, each pixel for pixel the installed PNG's.
  net_wm_icon_matches.py XPROP_OUTPUT ICON_THEME_DIR APP_ID SIZE...
Prints what differs and exits 1, or prints the sizes found and exits 0."""
import subprocess
import sys

xprop_output, theme, app_id, *sizes = sys.argv[1:]
text = open(xprop_output).read()
if "=" not in text:
    sys.exit(f"FAIL: the window has no _NET_WM_ICON: {text.strip()}")
values = [int(v) for v in text.split("=", 1)[1].replace(",", " ").split()]

found = {}
i = 0
while i + 2 <= len(values):
    width, height = values[i], values[i + 1]
    pixels = values[i + 2:i + 2 + width * height]
    if width <= 0 or height <= 0 or len(pixels) != width * height:
        sys.exit(f"FAIL: _NET_WM_ICON is malformed at value {i}: {width} x {height}")
    found[(width, height)] = pixels
    i += 2 + width * height

expected = {(int(s), int(s)) for s in sizes}
if set(found) != expected:
    sys.exit(f"FAIL: the icon's sizes are {sorted(found)}, expected {sorted(expected)}")
for (width, height), pixels in sorted(found.items()):
    png = f"{theme}/{width}x{height}/apps/{app_id}.png"
    raw = subprocess.run(["convert", png, "-depth", "8", "rgba:-"], check=True, capture_output=True).stdout
    argb = [raw[k + 3] << 24 | raw[k] << 16 | raw[k + 1] << 8 | raw[k + 2] for k in range(0, len(raw), 4)]
    differing = sum(1 for a, b in zip(argb, pixels) if a != b)
    if len(argb) != len(pixels) or differing:
        sys.exit(f"FAIL: the {width} x {height} icon differs from {png} in {differing} pixels")
print("the window's icon holds the installed icon at " + ", ".join(f"{w}" for w, _ in sorted(found)))
