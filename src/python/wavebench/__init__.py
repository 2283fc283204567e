# The package's Python part: the names of the compiled module, and sweep(), which runs on
# this machine or, given a Dask client, spreads the pictures over the cluster's workers.
# The module's docstring is the compiled module's (help(wavebench)).

import warnings

from wavebench import _wavebench
from wavebench._wavebench import (DEFAULT_COUNTS, FIGURES, LEVEL_COUNTS, Fields, Panes,
                                  PictureLoadError, Planes, ShownPanes, SkippedPictureWarning,
                                  Workbench, __version__, lab_decode, lab_encode, sweep_plan)

__doc__ = _wavebench.__doc__
__all__ = ["DEFAULT_COUNTS", "FIGURES", "LEVEL_COUNTS", "Fields", "Panes", "PictureLoadError",
           "Planes", "ShownPanes", "SkippedPictureWarning", "Workbench", "__version__",
           "lab_decode", "lab_encode", "sweep", "sweep_picture", "sweep_plan"]


def sweep(pictures, *, thresholds=None, thresholds_cr=None, thresholds_y=None,
          thresholds_cb=None, counts=None, jobs=None, codecs=None, lab=None, lab_points=None,
          client=None):
    """Runs the whole cycle on a fresh workbench for every picture and setting, as
    `wavebench-cli sweep` does, and returns the rows of its sweep.csv as dicts keyed by the
    column names (picture, threshold_cr ... psnr_overall), in the same order;
    pandas.DataFrame(rows) makes the table.

    pictures       a file or folder name, or a list of them; a folder stands for its files
                   sorted by name (not recursive, no hidden files)
    thresholds     the thresholds of the channels without a list of their own, e.g.
                   [0, 4, 16] or "0,4,16" (default 0,1,2,4,8,16,32,64,128)
    thresholds_cr, thresholds_y, thresholds_cb
                   a channel's own list; the grid is every combination
    counts         one (CR, Y, CB) triple of level counts {level_counts} or a list of them (default
                   {default_counts})
    jobs           threads (default one per core; with a client, one per picture task);
                   the rows do not depend on it
    codecs         e.g. ["wavebench", "jpeg", "jpeg2000", "webp", "lab"] or "wavebench,jpeg":
                   each codec's settings, coded into real files; the rows then add
                   file_bytes, file_bits_per_pixel, file_psnr_overall, file_ssim, codec and
                   setting (another codec's thresholds and counts are None). Default: ours
                   alone, no file
    lab            the codec lab's configurations for codecs "lab": one text, e.g.
                   "quant=deadzone,weights=on,wavelet=97,colour=full", or a list of them
                   (default that one); a lab row's setting is its configuration with its
                   point, as lab_encode takes it
    lab_points     the points each configuration is run at, e.g. ["0.5bpp", "1bpp",
                   "2048B"] (rate targets) or [2, 8] (steps), or a text "0.5bpp,1bpp"
                   (default 0.25,0.5,0.75,1,1.5,2,3bpp); a configuration that names its
                   own rate or step is run once, as it is
    client         a dask.distributed Client: one task per picture on the cluster's
                   workers (each runs sweep_picture), the rows put together in the same
                   order as without it. Every worker must import wavebench and read the
                   pictures under the names given (a folder shared by every machine).

    The cycles run with Python's lock released. A bad option raises ValueError with
    wavebench-cli's message before any work; an unreadable picture gives a
    SkippedPictureWarning and no rows.
    """
    options = dict(thresholds=thresholds, thresholds_cr=thresholds_cr,
                   thresholds_y=thresholds_y, thresholds_cb=thresholds_cb, counts=counts,
                   codecs=codecs, lab=lab, lab_points=lab_points)
    if client is None:
        return _wavebench.sweep(pictures, jobs=jobs, **options)
    files, grid = sweep_plan(pictures, jobs=jobs, **options)
    # The grid goes to every worker once, not with every task.
    [shared_grid] = client.scatter([grid], broadcast=True)
    tasks = client.map(sweep_picture, files, grid=shared_grid, jobs=jobs, pure=False)
    rows = []
    for picture_rows, skipped in client.gather(tasks):
        if skipped is not None:
            warnings.warn("skipped: " + skipped, SkippedPictureWarning, stacklevel=2)
        rows.extend(picture_rows)
    return rows


# The range and the default from the core, as the compiled module gives them.
sweep.__doc__ = sweep.__doc__.format(
    level_counts=f"{LEVEL_COUNTS.start}..{LEVEL_COUNTS.stop - 1}", default_counts=DEFAULT_COUNTS)


def sweep_picture(picture, grid, *, jobs=None):
    """One picture of a sweep plan (sweep_plan), by sweep()'s own engine, on `jobs` threads
    (default one) with Python's lock released: (rows, None), the rows sweep() gives for that
    picture, or ([], message) for a picture that cannot be read. The rows of every file of a
    plan, put together in the plan's order, are sweep()'s rows. A function of this package,
    so that Dask and pickle send it to a worker by its name.
    """
    return _wavebench.sweep_picture(picture, grid, jobs=jobs)


def _restore_workbench(state):
    """The workbench of a pickled state (Workbench.__reduce__); a function of the package, so
    that pickle finds it by name."""
    return Workbench._from_state(state)
