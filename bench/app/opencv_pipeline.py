#!/usr/bin/python3
"""The measurement's passes done with OpenCV on a tray like the benchmark's (6000 x 4000, kernels
on a dark noisy ground), to give BM_MeasurementPasses a figure to stand against. Not run by CI:
    /usr/bin/python3 bench/app/opencv_pipeline.py [threads]   (Debian's python3-opencv)
Prints the median of five runs of the whole road and of each pass, in milliseconds."""
import sys
import time

import cv2
import numpy as np


def tray(w=6000, h=4000):
    rng = np.random.default_rng(2026)
    img = (20 + rng.integers(0, 16, (h, w, 3))).astype(np.uint8)
    cell = 80
    for cy in range(cell, h - cell, 2 * cell):
        for cx in range(2 * cell, w - 2 * cell, 300):
            a = 95 + int(rng.integers(0, 16)) * 2
            b = 50 + int(rng.integers(0, 16))
            shade = int(120 + rng.integers(0, 120))
            cv2.ellipse(img, (cx, cy), (a, b), 0, 0, 360, (shade, shade, shade), -1)
    return img


def road(src, times):
    def step(name, fn):
        t = time.perf_counter()
        out = fn()
        times.setdefault(name, []).append((time.perf_counter() - t) * 1000)
        return out

    img = step("copy", lambda: src.copy())
    undo = step("undo snapshot", lambda: img.copy())
    img = step("background median 15", lambda: cv2.medianBlur(img, 15))
    grey = cv2.cvtColor(img, cv2.COLOR_BGR2GRAY)
    _, valley = step("thresholds", lambda: cv2.threshold(grey, 0, 255, cv2.THRESH_BINARY + cv2.THRESH_OTSU))
    img = step("undo", lambda: undo.copy())
    img = step("clear outside mask", lambda: cv2.bitwise_and(img, img, mask=valley))
    lut = np.array([255 * (i / 255) ** (1 / 1.5) for i in range(256)], np.uint8)
    img = step("gamma", lambda: cv2.LUT(img, lut))
    img = step("side median 9", lambda: cv2.medianBlur(img, 9))
    grey = cv2.cvtColor(img, cv2.COLOR_BGR2GRAY)
    _, side = step("thresholds", lambda: cv2.threshold(grey, 0, 255, cv2.THRESH_BINARY + cv2.THRESH_OTSU))
    img = step("undo", lambda: undo.copy())
    img = step("clear outside mask", lambda: cv2.bitwise_and(img, img, mask=side))
    undo = step("undo snapshot", lambda: img.copy())
    img = step("gamma", lambda: cv2.LUT(img, lut))
    kernel = np.ones((11, 11), np.uint8)
    img = step("minimum 11", lambda: cv2.erode(img, kernel))
    img = step("shells median 7", lambda: cv2.medianBlur(img, 7))
    grey = cv2.cvtColor(img, cv2.COLOR_BGR2GRAY)
    _, shells = step("thresholds", lambda: cv2.threshold(grey, 0, 255, cv2.THRESH_BINARY + cv2.THRESH_OTSU))
    img = step("undo", lambda: undo.copy())
    img = step("metadinia median 7", lambda: cv2.medianBlur(img, 7))
    img = step("clear outside mask", lambda: cv2.bitwise_and(img, img, mask=shells))
    grey = cv2.cvtColor(img, cv2.COLOR_BGR2GRAY)
    _, kernels = step("thresholds", lambda: cv2.threshold(grey, 0, 255, cv2.THRESH_BINARY + cv2.THRESH_OTSU))
    step("labelling", lambda: cv2.findContours(kernels, cv2.RETR_EXTERNAL, cv2.CHAIN_APPROX_NONE))


def main():
    threads = int(sys.argv[1]) if len(sys.argv) > 1 else 8
    cv2.setNumThreads(threads)
    src = tray()
    times, whole = {}, []
    for _ in range(5):
        t = time.perf_counter()
        road(src, times)
        whole.append((time.perf_counter() - t) * 1000)
    print(f"threads {threads}: whole road {np.median(whole):.0f} ms")
    for name, ts in times.items():
        per_run = np.array(ts).reshape(5, -1).sum(axis=1)
        print(f"  {name:24s} {np.median(per_run):8.1f} ms")


if __name__ == "__main__":
    main()
