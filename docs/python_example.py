#!/usr/bin/python3
"""A wavebench exercise in Python: one picture through the whole cycle, its eleven panes as
the window shows them, the loss figures, and how PSNR falls as the threshold grows.

From the top folder, after `cmake --preset default && cmake --build --preset default`:

    PYTHONPATH=build/src/python /usr/bin/python3 docs/python_example.py [PICTURE]
    MPLBACKEND=Agg PYTHONPATH=build/src/python /usr/bin/python3 docs/python_example.py \\
        --save /tmp/example.png                   # without a display

(After `cmake --install`, no PYTHONPATH is needed.)
"""

import argparse
import pathlib

import matplotlib.pyplot as plt
import numpy as np
import wavebench

SAMPLES = pathlib.Path(__file__).resolve().parents[1] / "samples"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("picture", nargs="?", default=SAMPLES / "colours.jpg")
    parser.add_argument("--save", help="write the figure to this file instead of showing it")
    args = parser.parse_args()

    # The cycle, as the window's buttons run it, with a stricter threshold for Y.
    wb = wavebench.Workbench()
    wb.load(args.picture)
    wb.fields["PogrY"] = "12"
    for line in wb.run("split ycbcr transform restore"):
        print(line)
    figures = wb.figures()
    print(f"PSNR {figures['psnr_overall']:.2f} dB, "
          f"Y detail set to zero {100 * figures['zeroed_y']:.1f} %")

    # Exercise: how many Y coefficients are left, counted on the plane itself?
    kept = np.count_nonzero(wb.planes["WaveY"][:128, :128])
    print(f"non-zero Y coefficients: {kept} of {128 * 128}")

    # A small sweep of the same picture: every threshold in all three channels.
    rows = wavebench.sweep(args.picture, thresholds=[0, 2, 4, 8, 16, 32, 64, 128])

    fig, axes = plt.subplots(3, 4, figsize=(12, 9.5))
    for ax, (name, shown) in zip(axes.flat, wb.shown.items()):
        ax.imshow(shown, interpolation="nearest")
        ax.set_title(name)
        ax.axis("off")
    ax = axes.flat[-1]
    zeroed = [100 * row["zeroed_overall"] for row in rows]
    psnr = [row["psnr_overall"] for row in rows]
    ax.plot(zeroed, psnr, "o-")
    for row, x, y in zip(rows, zeroed, psnr):
        ax.annotate(str(row["threshold_y"]), (x, y), textcoords="offset points", xytext=(3, 3))
    ax.set_xlabel("detail coefficients set to zero (%)")
    ax.set_ylabel("PSNR (dB)")
    ax.set_title("sweep: threshold at each point")
    fig.suptitle(f"{pathlib.Path(args.picture).name}: PogrY=12, PSNR "
                 f"{figures['psnr_overall']:.2f} dB")
    fig.tight_layout()
    if args.save:
        fig.savefig(args.save, dpi=80)
        print(f"wrote {args.save}")
    else:
        plt.show()


if __name__ == "__main__":
    main()
