#!/usr/bin/python3
"""Checks the core's SSIM against scikit-image and its limited-source PSNR against numpy.

    quality_against_skimage.py TWIN QUALITY_FIGURES SAMPLES_DIR

For every sample picture, at the window's settings and at coarse thresholds, the twin
writes Picture1.npy and PictureF.npy; quality_figures prints the core's figures for
those two files, and this script computes them again from the same files:
structural_similarity(gaussian_weights=True, sigma=1.5, use_sample_covariance=False,
data_range=255) per colour and their mean, to 1e-6, and the PSNR against the source
limited to 16..234, to 1e-9 dB. Exit status 77 (a skipped test) without scikit-image.
"""

import math
import os
import subprocess
import sys
import tempfile

try:
    import numpy as np
    from skimage.metrics import structural_similarity
except ImportError as missing:
    print(f"skipped: {missing} (Debian's python3-skimage)")
    sys.exit(77)

SETTINGS = {
    "window": [],
    "coarse": ["PogrCr=60", "PogrY=30", "PogrCb=60"],
}
STEPS = ["load", "split", "ycbcr", "transform", "restore"]


def colours(words):
    """An int32 0x00BBGGRR array as (rows, columns, 3) levels R, G, B."""
    return np.stack([(words >> (8 * c)) & 0xFF for c in range(3)], axis=-1).astype(np.uint8)


def expected_figures(source, rebuilt):
    per_colour = [structural_similarity(source[..., c], rebuilt[..., c], gaussian_weights=True,
                                        sigma=1.5, use_sample_covariance=False, data_range=255)
                  for c in range(3)]
    together = structural_similarity(source, rebuilt, channel_axis=-1, gaussian_weights=True,
                                     sigma=1.5, use_sample_covariance=False, data_range=255)
    limited = np.clip(source.astype(np.float64), 16, 234)
    squared = (limited - rebuilt.astype(np.float64)) ** 2

    def psnr(mse):
        return math.inf if mse == 0 else 10 * math.log10(255.0 ** 2 / mse)

    return (per_colour + [together],
            [psnr(squared[..., c].mean()) for c in range(3)] + [psnr(squared.mean())])


def close(actual, expected, tolerance):
    if math.isinf(expected):
        return actual == expected
    return abs(actual - expected) <= tolerance


def main():
    twin, figures, samples = sys.argv[1:4]
    failures = 0
    checked = 0
    largest = 0.0
    with tempfile.TemporaryDirectory() as work:
        for name in sorted(os.listdir(samples)):
            for setting, fields in SETTINGS.items():
                out = os.path.join(work, f"{name}-{setting}")
                subprocess.run([twin, os.path.join(samples, name), *fields, *STEPS, "--out", out],
                               check=True, stdout=subprocess.DEVNULL)
                source_file = os.path.join(out, "Picture1.npy")
                rebuilt_file = os.path.join(out, "PictureF.npy")
                printed = subprocess.run([figures, source_file, rebuilt_file], check=True,
                                         capture_output=True, text=True).stdout.split("\n")
                ours_ssim = [float(v) for v in printed[0].split()[1:]]
                ours_psnr = [float(v) for v in printed[1].split()[1:]]
                ssim, psnr = expected_figures(colours(np.load(source_file)),
                                              colours(np.load(rebuilt_file)))
                good = (all(close(a, e, 1e-6) for a, e in zip(ours_ssim, ssim)) and
                        all(close(a, e, 1e-9) for a, e in zip(ours_psnr, psnr)))
                checked += 1
                largest = max([largest] + [abs(a - e) for a, e in zip(ours_ssim, ssim)])
                if not good:
                    failures += 1
                print(f"{'ok  ' if good else 'FAIL'} {name} {setting}: SSIM ours "
                      f"{' '.join(f'{v:.9f}' for v in ours_ssim)} scikit-image "
                      f"{' '.join(f'{v:.9f}' for v in ssim)}; limited PSNR ours "
                      f"{' '.join(f'{v:.6f}' for v in ours_psnr)} numpy "
                      f"{' '.join(f'{v:.6f}' for v in psnr)}")
    if checked == 0:
        print("no sample pictures found")
        return 1
    print(f"{checked - failures} of {checked} runs agree; largest SSIM difference {largest:.1e}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
