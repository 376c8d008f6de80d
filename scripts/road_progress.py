#!/usr/bin/env python3
"""Reads the screenshots the desktop road takes while the main window measures a large tray, as
they come, until the measurement has ended (the status line and the bar empty again after the
work), and checks that the screen followed the work: the parameters dialog gone, one step's text
after another in the status line, the bar advancing within a step.

Usage: road_progress.py SHOTS_DIR DIALOG_PPM DIALOG_X DIALOG_Y [SECONDS]
The shots are binary PPM files of the screen's top-left part, named in the order they were taken.
"""
import os
import sys
import time

FACE = (212, 208, 200)
# Where the main window (maximized on the road's 1280 x 1024 screen) has its status line and the
# inside of its progress bar, in screen coordinates.
STATUS_ROWS = range(57, 68)
STATUS_COLUMNS = range(258, 1250)
BAR_ROW = 79
BAR_COLUMNS = range(257, 1250)


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields = []
    at = 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at)
            continue
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    if fields[0] != b"P6" or fields[3] != b"255":
        raise ValueError(f"{path}: not an 8-bit binary PPM")
    width, height = int(fields[1]), int(fields[2])
    pixels = data[at + 1:at + 1 + width * height * 3]
    if len(pixels) != width * height * 3:
        raise ValueError(f"{path}: cut short")
    return width, height, pixels


def pixel(shot, x, y):
    width, _, pixels = shot
    i = (y * width + x) * 3
    return tuple(pixels[i:i + 3])


def status_of(shot):
    """The status line's pixels, or None when it is empty."""
    width, _, pixels = shot
    rows = [pixels[(y * width + STATUS_COLUMNS.start) * 3:(y * width + STATUS_COLUMNS.stop) * 3] for y in STATUS_ROWS]
    face = bytes(FACE) * len(STATUS_COLUMNS)
    return None if all(r == face for r in rows) else b"".join(rows)


def bar_of(shot):
    """The filled length of the progress bar."""
    return sum(1 for x in BAR_COLUMNS if pixel(shot, x, BAR_ROW) != FACE)


def shows_dialog(shot, dialog, left, top):
    """True when the dialog's place on the screen still looks like the dialog."""
    dw, dh, _ = dialog
    width, height, _ = shot
    same = total = 0
    for y in range(0, dh, 3):
        for x in range(0, dw, 3):
            if left + x >= width or top + y >= height:
                continue
            total += 1
            a, b = pixel(shot, left + x, top + y), pixel(dialog, x, y)
            same += all(abs(p - q) <= 8 for p, q in zip(a, b))
    return total > 0 and same >= 0.9 * total


def main():
    shots_dir, dialog_path = sys.argv[1], sys.argv[2]
    left, top = int(sys.argv[3]), int(sys.argv[4])
    seconds = int(sys.argv[5]) if len(sys.argv) > 5 else 300
    dialog = read_ppm(dialog_path)
    deadline = time.monotonic() + seconds
    seen = []  # (name, status, bar, dialog shown) of every shot read
    done = set()
    idle_after_work = 0
    while idle_after_work < 3:
        if time.monotonic() > deadline:
            print(f"the measurement did not end within {seconds} s", file=sys.stderr)
            return 1
        # The newest file may still be being written.
        names = sorted(os.listdir(shots_dir))[:-1]
        fresh = [n for n in names if n not in done]
        if not fresh:
            time.sleep(0.2)
            continue
        for name in fresh:
            done.add(name)
            try:
                shot = read_ppm(os.path.join(shots_dir, name))
            except (OSError, ValueError, IndexError):
                continue
            status, bar = status_of(shot), bar_of(shot)
            seen.append((name, status, bar, shows_dialog(shot, dialog, left, top)))
            busy = status is not None or bar > 0
            worked = any(s is not None for _, s, _, _ in seen)
            idle_after_work = 0 if busy or not worked else idle_after_work + 1

    working = [s for s in seen if s[1] is not None]
    texts = []
    for _, status, _, _ in working:
        if status not in texts:
            texts.append(status)
    advanced = any(a[1] == b[1] and b[2] > a[2] > 0 for a, b in zip(working, working[1:]))
    lengths = {bar for _, _, bar, _ in working if bar > 0}
    # A hint in the status line can show before Enter while the dialog is still up; the dialog
    # counts as left behind only once the bar shows that the work has begun.
    begun = next((i for i, s in enumerate(working) if s[2] > 0), len(working))
    covered = [name for name, _, _, shown in working[begun:] if shown]
    print(f"{len(seen)} screens, {len(working)} during the work: {len(texts)} status texts, "
          f"{len(lengths)} bar lengths, the dialog on {len(covered)}")
    failures = []
    if covered:
        failures.append(f"the parameters dialog still shows during the work (screens {', '.join(covered[:5])})")
    if len(texts) < 4:
        failures.append(f"only {len(texts)} different status texts reached the screen")
    if len(lengths) < 3 or not advanced:
        failures.append("the progress bar did not advance on the screen")
    for f in failures:
        print(f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
