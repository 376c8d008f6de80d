#!/usr/bin/env python3
"""Compares the measurement report that scripts/desktop-road.sh copied from the program (label, tab,
value on each line) with the figures of the tray it drew: the number of kernels, the mean
vitreousness (within a point), the general vitreousness and the count of each class (exactly).
Prints the report's figures; fails on the first line it lacks and on every figure that differs.

usage: road_report.py <report.txt> <kernels> <mean> <general> <floury> <partly> <vitreous>
"""
import sys

CHECKS = [  # label, index of the expected figure in the arguments, allowed difference
    ('Всего зерновок', 0, 0),
    ('Вирельность,%', 1, 1.0),
    ('Общая вирельность по ГОСТ 10987-76,%', 2, 0.005),
    ('Количество мучнистых зерновок', 3, 0),
    ('Количество частично вирельных зерновок', 4, 0),
    ('Количество вирельных зерновок', 5, 0),
]


def main():
    if len(sys.argv) != 8:
        sys.exit(__doc__)
    expected = [float(a) for a in sys.argv[2:]]
    figures = {}
    with open(sys.argv[1], encoding='utf-8', errors='replace') as f:
        for line in f:
            label, tab, value = line.rstrip('\r\n').partition('\t')
            if tab:
                figures[label.strip()] = value.strip()
    wrong = []
    for label, index, slack in CHECKS:
        if label not in figures:
            sys.exit(f'the report has no line "{label}"; it reads:\n' + open(sys.argv[1], encoding='utf-8', errors='replace').read())
        try:
            value = float(figures[label].replace(',', '.'))
        except ValueError:
            sys.exit(f'"{label}": "{figures[label]}" is no number')
        print(f'{label}: {figures[label]} (the tray: {expected[index]:g})')
        if abs(value - expected[index]) > slack:
            wrong.append(label)
    if wrong:
        sys.exit('the report differs from the tray in: ' + ', '.join(wrong))
    print('report: every figure matches the tray')


if __name__ == '__main__':
    main()
