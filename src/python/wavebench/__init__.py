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
          region=None, client=None, out=None, resume=False):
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
    jobs           threads (default one per core; with a client, each task's threads);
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
    region         the part of each picture the cycles see, as wavebench-cli's --region:
                   "centre" (the middle 128 x 128), or (x, y) or "X,Y", the top-left of
                   the 128 x 128 in the picture (moved inside where it would pass the
                   edge). Default: the top-left corner, as the window shows it
    client         a dask.distributed Client: the pictures in tasks on the cluster's
                   workers (a few pictures a task when their rows are short, each by
                   sweep_picture's engine), the rows put together in the same order as
                   without it, each task's pictures as it finishes. The names
                   are made absolute here, so every worker must import wavebench and read
                   the pictures under those names (a folder shared by every machine); a
                   picture a worker cannot read but this machine can is a RuntimeError
                   naming the worker, not a skip.
    out            a folder: DIR/sweep.journal gets each picture's rows as it finishes, in
                   wavebench-cli's format (the same sweep's `wavebench-cli sweep ... --out
                   DIR --resume` writes sweep.csv, sweep.png and sweep.json from it, and
                   `wavebench-cli merge` reads it); a client killed mid-sweep loses no
                   finished picture
    resume         with out: go on from the journal there (the twin's or this function's),
                   running only what it lacks; a picture whose file changed since is run
                   again (said on stderr); a damaged journal raises ValueError naming the line

    The cycles run with Python's lock released. A bad option raises ValueError with
    wavebench-cli's message before any work; an unreadable picture gives a
    SkippedPictureWarning and no rows. Ctrl-C stops the sweep, with or without a client:
    the KeyboardInterrupt carries the rows finished so far, in their final order, as `rows`.
    """
    options = dict(thresholds=thresholds, thresholds_cr=thresholds_cr,
                   thresholds_y=thresholds_y, thresholds_cb=thresholds_cb, counts=counts,
                   codecs=codecs, lab=lab, lab_points=lab_points, region=region)
    if out is None:
        if resume:
            raise ValueError("resume=True needs out=, the folder of the journal to go on from")
        if client is None:
            return _wavebench.sweep(pictures, jobs=jobs, **options)
    files, grid = sweep_plan(pictures, jobs=jobs, **options)
    journal = None
    finished = {}
    if out is not None:
        journal = _wavebench._SweepJournal(out, pictures, jobs=jobs, resume=resume, **options)
        finished = {index: (rows, skipped, None)
                    for index, (rows, skipped) in journal.finished().items()}
    todo = [i for i in range(len(files)) if i not in finished]
    run = _run_on_cluster if client is not None else _run_here
    try:
        for index, result in run(client, files, grid, todo, jobs, journal is not None, region):
            finished[index] = result[:3]
            if journal is not None:
                journal.append(result[1], result[3])
    except KeyboardInterrupt as stop:
        stop.rows = _rows_in_order(files, finished, complete=False)
        raise
    return _rows_in_order(files, finished, complete=True)


def _run_here(_, files, grid, todo, jobs, journaled, region):
    """The pictures at `todo` on this machine's threads, one picture a thread; yields
    (index, (rows, skipped, None, journal entry)) as each finishes. Ctrl-C lets the pictures
    running finish and starts no other."""
    import concurrent.futures
    import os

    threads = jobs or os.cpu_count() or 1
    with concurrent.futures.ThreadPoolExecutor(threads) as pool:
        tasks = {pool.submit(_wavebench.sweep_picture, files[i], grid, jobs=1,
                             index=i if journaled else None, region=region): i for i in todo}
        try:
            for task in concurrent.futures.as_completed(tasks):
                result = task.result()
                yield tasks[task], (result[0], result[1], None,
                                    result[2] if journaled else None)
        finally:
            for task in tasks:
                task.cancel()


def _run_on_cluster(client, files, grid, todo, jobs, journaled, region):
    """The pictures at `todo` in tasks of a few pictures each (_task_sizes) on the client's
    workers; yields (index, (rows, skipped, worker, journal entry)) for each picture as its
    task finishes. On Ctrl-C the tasks left are cancelled."""
    import itertools
    import os

    from distributed import as_completed

    # The workers run in folders of their own: each picture by its absolute name, the rows
    # under the name the caller gave.
    absolute = [os.path.abspath(files[i]) for i in todo]
    # The threads as the client last heard of them, without a round trip to the scheduler.
    threads = sum(worker["nthreads"] for worker in client.scheduler_info()["workers"].values())
    sizes = _task_sizes(len(todo), len(grid), max(threads, 1))
    parts = [slice(first, first + size)
             for first, size in zip(itertools.accumulate([0] + sizes), sizes)]
    # One map for the first task of each thread, so that they start while the client sends
    # the rest in a second (a submit each would cost the client a good part of a task's
    # work); the scheduler starts them in this order, so the rows finished first are the
    # first pictures'. A task runs at least one picture's whole grid: the grid costs less
    # to send with it than a broadcast's round trip to every worker.
    tasks = []
    for wave in (parts[:threads], parts[threads:]):
        if wave:
            tasks += client.map(
                _sweep_batch_on_worker,
                [_SweepTask(absolute[part], [files[i] for i in todo[part]],
                            todo[part] if journaled else None, grid, jobs, region)
                 for part in wave], pure=False)
    running = {task.key: (task, todo[part]) for task, part in zip(tasks, parts)}
    del tasks
    try:
        # Each task's result comes with the news of its end, not in a round trip of its own.
        finishing = as_completed([task for task, _ in running.values()], with_results=True)
        for task, (worker, pictures) in finishing:
            # Let go of each task as it ends: its release, a message to the scheduler, then
            # costs the client its tenth of a millisecond while the workers still run, not
            # after the last rows.
            _, indices = running.pop(task.key)
            del task
            for index, (figures, skipped, entry) in zip(indices, pictures):
                rows = _wavebench._rows_of_figures(files[index], grid, figures)
                yield index, (rows, skipped, worker, entry)
    except BaseException:
        # Stopped early (Ctrl-C, or the caller's error): the tasks left have nothing more to
        # do. A sweep that ends well has none, and spares the scheduler a round trip.
        client.cancel([task for task, _ in running.values()])
        raise


# The rows a cluster's task runs at most: a sixth of a second of work or so, many times a
# task's cost to the scheduler and the worker (about a millisecond), and short enough that
# rows stream back as pictures finish and Ctrl-C or a killed client loses little.
_TASK_ROWS = 192


def _task_sizes(pictures, settings, threads):
    """How many pictures each task of a cluster's sweep takes, in the plan's order: each a
    share of the pictures still left, as a guided loop shares out its turns, so the first
    tasks are big (few tasks, little of the scheduler's time) and the last small (the
    workers end together), and none more than _TASK_ROWS rows (at least one picture)."""
    most = max(1, _TASK_ROWS // max(settings, 1))
    sizes = []
    left = pictures
    while left > 0:
        size = min(most, max(1, left // max(threads, 1)))
        sizes.append(size)
        left -= size
    return sizes


def _rows_in_order(files, finished, complete):
    """The rows of the finished pictures in the plan's order, up to the first unfinished;
    finished maps a picture's index to (rows, skipped, worker or None)."""
    import os

    rows = []
    for i, name in enumerate(files):
        if i not in finished:
            break
        picture_rows, skipped, worker = finished[i]
        if skipped is not None:
            # A worker that cannot read what this machine reads sees another file system.
            if (complete and worker is not None and os.access(name, os.R_OK)
                    and _readable_here(name)):
                raise RuntimeError(f"the worker {worker} cannot read {name!r}, which this "
                                   f"machine reads: {skipped}")
            if complete:
                warnings.warn("skipped: " + skipped, SkippedPictureWarning, stacklevel=3)
        rows.extend(picture_rows)
    return rows


def _readable_here(name):
    """Whether this machine decodes the picture (its rows need no settings for that)."""
    return _wavebench.sweep_picture(name, [], jobs=None)[1] is None


class _SweepTask:
    """A cluster's task: pictures of a plan, each read under its name in `pictures` for the
    rows of the name at the same place in `names`, journaled under `indices` (None: no
    journal). One object, which Dask sends as it is: it walks lists and tuples item by item,
    which for the grid of every task cost the client more than the scheduler's work."""

    __slots__ = ("pictures", "names", "indices", "grid", "jobs", "region")

    def __init__(self, pictures, names, indices, grid, jobs, region):
        self.pictures, self.names, self.indices = pictures, names, indices
        self.grid, self.jobs, self.region = grid, jobs, region

    def __reduce__(self):
        return _SweepTask, (self.pictures, self.names, self.indices, self.grid, self.jobs,
                            self.region)


def _sweep_batch_on_worker(task):
    """A _SweepTask on a Dask worker: (the worker's address, [(figures, skipped, journal
    entry or None), ...]), each picture's rows as the bytes of their figures
    (_rows_of_figures), not as objects to pickle."""
    from distributed import get_worker

    results = _wavebench._sweep_batch(task.pictures, task.names, task.indices, task.grid,
                                      jobs=task.jobs, region=task.region)
    # Each message names the picture as the caller does.
    return get_worker().address, [
        (figures, None if skipped is None else skipped.replace(picture, name), entry)
        for (figures, skipped, entry), picture, name in zip(results, task.pictures, task.names)]


# The range and the default from the core, as the compiled module gives them.
sweep.__doc__ = sweep.__doc__.format(
    level_counts=f"{LEVEL_COUNTS.start}..{LEVEL_COUNTS.stop - 1}", default_counts=DEFAULT_COUNTS)


def sweep_picture(picture, grid, *, jobs=None, region=None):
    """One picture of a sweep plan (sweep_plan), by sweep()'s own engine, on `jobs` threads
    (default one) with Python's lock released: (rows, None), the rows sweep() gives for that
    picture, or ([], message) for a picture that cannot be read. The rows of every file of a
    plan, put together in the plan's order, are sweep()'s rows (region= as sweep() was
    given it). A function of this package,
    so that Dask and pickle send it to a worker by its name.
    """
    return _wavebench.sweep_picture(picture, grid, jobs=jobs, region=region)


def _restore_workbench(state):
    """The workbench of a pickled state (Workbench.__reduce__); a function of the package, so
    that pickle finds it by name."""
    return Workbench._from_state(state)
