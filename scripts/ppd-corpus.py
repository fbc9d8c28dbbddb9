#!/usr/bin/env python3
"""Extracts real PPD files from the Debian packages listed in PACKAGES into a folder.

    ppd-corpus.py OUTDIR                     every PPD the packages ship
    ppd-corpus.py OUTDIR --sample MANIFEST   only the manifest's entries

A package ships PPDs as files under /usr/share/ppd or /usr/share/cups/model (plain or gzip) or
through a CUPS driver program under /usr/lib/cups/driver, which lists them ("list") and prints
one ("cat URI"). A manifest names one PPD a line: a driver URI ("driver:0/ppd/...") or a file
path; '#' starts a comment. The extracted files are listed, one path a line, in OUTDIR/list.txt.
"""

import argparse
import base64
import gzip
import importlib.machinery
import importlib.util
import lzma
import os
import subprocess
import sys

PACKAGES = ["openprinting-ppds", "hp-ppd", "foomatic-db-compressed-ppds"]
DRIVER_FOLDER = "/usr/lib/cups/driver/"
PPD_FOLDERS = ("/usr/share/ppd/", "/usr/share/cups/model/")


def package_files(package):
    listed = subprocess.run(["dpkg", "-L", package], capture_output=True, text=True, check=True)
    return [path for path in listed.stdout.splitlines() if os.path.isfile(path)]


def driver_key(uri):
    """The archive key of a driver URI, as the driver's own "cat" computes it."""
    path = uri.split(":")[-1]
    return "0/" + path[path.find("/") + 1:]


class Driver:
    """A CUPS driver program that carries an archive of PPDs."""

    def __init__(self, path):
        self.path = path
        self.name = os.path.basename(path)
        self._archive = None
        self._index = None

    def uris(self):
        listed = subprocess.run([self.path, "list"], capture_output=True, text=True, check=True)
        return [line.split('"')[1] for line in listed.stdout.splitlines() if line.startswith('"')]

    def cat(self, uri):
        if self._load_archive():
            start, length = self._index[driver_key(uri)][:2]
            return self._archive[start:start + length]
        return subprocess.run([self.path, "cat", uri], capture_output=True, check=True).stdout

    def _load_archive(self):
        """Reads the whole archive once through the driver's own loader; False when the driver
        is not of that kind (then every PPD goes through "cat")."""
        if self._index is not None:
            return self._archive is not None
        self._index = {}
        try:
            loader = importlib.machinery.SourceFileLoader("ppd_driver_" + self.name.replace("-", "_"),
                                                          self.path)
            module = importlib.util.module_from_spec(importlib.util.spec_from_loader(loader.name, loader))
            loader.exec_module(module)
            index = module.load()
            self._archive = lzma.decompress(base64.b64decode(index.pop("ARCHIVE").encode("ascii")))
            self._index = index
            return True
        except Exception:  # any other driver: use its command line
            self._archive = None
            return False


def plain_ppd(path):
    with open(path, "rb") as file:
        data = file.read()
    return gzip.decompress(data) if data[:2] == b"\x1f\x8b" else data


def write(outdir, relative, data, listing):
    target = os.path.join(outdir, relative.lstrip("/"))
    os.makedirs(os.path.dirname(target), exist_ok=True)
    with open(target, "wb") as file:
        file.write(data)
    listing.append(target)


def every_ppd(packages):
    """(kind, source) of every PPD: ("file", path) or (driver, uri), one per distinct PPD."""
    for package in packages:
        for path in package_files(package):
            if path.startswith(DRIVER_FOLDER):
                driver = Driver(path)
                seen = set()
                for uri in driver.uris():
                    if driver_key(uri) not in seen:
                        seen.add(driver_key(uri))
                        yield driver, uri
            elif path.startswith(PPD_FOLDERS):
                yield "file", path


def sample_ppds(manifest):
    drivers = {}
    with open(manifest, encoding="utf-8") as file:
        for line in file:
            entry = line.split("#", 1)[0].strip()
            if not entry:
                continue
            if entry.startswith("/"):
                yield "file", entry
                continue
            name = entry.split(":", 1)[0]
            driver = drivers.setdefault(name, Driver(DRIVER_FOLDER + name))
            yield driver, entry


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("outdir")
    parser.add_argument("--sample", help="manifest of the PPDs to extract")
    args = parser.parse_args()

    listing = []
    sources = sample_ppds(args.sample) if args.sample else every_ppd(PACKAGES)
    for kind, source in sources:
        if kind == "file":
            write(args.outdir, source, plain_ppd(source), listing)
        else:
            write(args.outdir, os.path.join(kind.name, driver_key(source)[2:]), kind.cat(source),
                  listing)
    with open(os.path.join(args.outdir, "list.txt"), "w", encoding="utf-8") as file:
        file.write("".join(path + "\n" for path in listing))
    print(f"{len(listing)} PPD files in {args.outdir}")
    return 0 if listing else 1


if __name__ == "__main__":
    sys.exit(main())
