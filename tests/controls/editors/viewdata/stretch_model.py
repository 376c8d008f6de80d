#!/usr/bin/env python3
"""Buttons that fill an editor's content: placed from the last to the first (right buttons from the
right edge, left buttons from the left edge), then the width left over shared in proportion to the
widths of the stretchable buttons (of all buttons when none is), the first button taking what the
integer shares leave. Prints "left:right " per button in collection order.

Usage: stretch_model.py TOTAL_WIDTH (L|R)(s|f)WIDTH ...
"""
import sys


def main():
    total = int(sys.argv[1])
    buttons = []
    for arg in sys.argv[2:]:
        buttons.append({"left": arg[0] == "L", "stretch": arg[1] == "s", "w": int(arg[2:])})
    lo, hi = 0, total
    for b in reversed(buttons):
        if b["left"]:
            b["a"], b["b"] = lo, lo + b["w"]
            lo += b["w"]
        else:
            b["a"], b["b"] = hi - b["w"], hi
            hi -= b["w"]
    extra = hi - lo
    if extra > 0:
        sharing = [i for i, b in enumerate(buttons) if b["stretch"]] or list(range(len(buttons)))
        whole = sum(buttons[i]["b"] - buttons[i]["a"] for i in sharing)
        remaining = extra
        for i in reversed(sharing):
            b = buttons[i]
            grow = remaining if i == sharing[0] else (b["b"] - b["a"]) * extra // whole
            remaining -= grow
            if b["left"]:
                b["b"] += grow
                for o in buttons[:i]:
                    if o["left"]:
                        o["a"] += grow
                        o["b"] += grow
            else:
                b["a"] -= grow
                for o in buttons[:i]:
                    if not o["left"]:
                        o["a"] -= grow
                        o["b"] -= grow
    print("".join("%d:%d " % (b["a"], b["b"]) for b in buttons))


main()
