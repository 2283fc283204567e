#!/usr/bin/python3
"""Prints where, relative to PREFIX, this Python finds modules installed under PREFIX.

    site_dir.py PREFIX

The folder of this interpreter's own search path that lies under PREFIX (for Debian's
Python: lib/python3/dist-packages for /usr, lib/python3.X/dist-packages for /usr/local),
the user's site folder for ~/.local, else the standard lib/python3.X/site-packages, which
then has to be named in PYTHONPATH.
"""

import os
import site
import sys
import sysconfig


def main():
    prefix = os.path.realpath(sys.argv[1])
    candidates = list(sys.path)
    if site.ENABLE_USER_SITE:
        candidates.append(site.getusersitepackages())
    for folder in filter(None, candidates):  # "" is the current folder
        relative = os.path.relpath(os.path.realpath(folder), prefix)
        if relative.startswith("lib" + os.sep) and relative.endswith("-packages"):
            print(relative)
            return
    fallback = sysconfig.get_path(
        "platlib", "posix_prefix", vars={"base": prefix, "platbase": prefix})
    print(os.path.relpath(fallback, prefix))
    print(f"site_dir.py: {prefix} is not searched by {sys.executable}; "
          f"add {fallback} to PYTHONPATH", file=sys.stderr)


if __name__ == "__main__":
    main()
