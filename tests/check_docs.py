#!/usr/bin/env python3
"""The figures and paths that README.md, docs/*.md and bench/README.md quote,
against the tree and the built outputs; run by .ci/run once everything is
built (build/, build-web/, build-windows/):
  tests/check_docs.py

- A size (a number and KB, MB, GB, KiB, MiB or GiB) carries a note right
  after it on its line, naming the files it is the size of, relative to the
  project's top folder (globs, a folder for all its files; "gzip" for their
  compressed size, gzip level 6 each):
      7.2 MB<!-- size: build-windows/quintaro-*-windows-x64.zip -->
  A line count ("253 lines") names its file in the same way:
      253 lines<!-- lines: web/logic.js -->
  A figure that is not one of this tree's files (a benchmark's measure, an
  earlier tree's, a goal) is said to be so by a note after it on its line,
  which covers every figure before it there that has no note of its own:
      35.7 KB / 45.9 KB<!-- not a file: bytes sent, bench/web-bench.mjs -->
  A figure holds within 2% of what is measured, or within its own rounding
  (half a unit of its last digit) where that is wider. KB and MB are 1000
  and 1000 000 bytes, KiB and MiB 1024 and 1024 * 1024.
- A path quoted in backticks exists: one that starts with a folder or file
  at the tree's top (`scripts/test.sh`, `web/`) in the tree, one under a
  build*/ folder there; a file's name (`Main.ui`, `Qt6Core.dll`) or the end
  of a path (`platforms/qwindows.dll`, `share/man/`) among the tree's files
  or those built to ship (the Linux install, the web app's site, the Windows
  folder) or the packages' names. <placeholders> match any one name. A name
  that is none of these (an example, another program's file) has a "not a
  file" note right after it: `empresa.p12`<!-- not a file: an example -->.
  A link to a local file exists.
Whatever fails is named with its file and line.
"""
import fnmatch
import glob
import gzip
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.realpath(os.path.join(os.path.dirname(__file__), ".."))
DOCS = ["README.md", "bench/README.md"] + sorted(
    os.path.relpath(p, ROOT) for p in glob.glob(os.path.join(ROOT, "docs", "*.md")))
UNITS = {"KB": 1000, "MB": 1000**2, "GB": 1000**3, "KiB": 1024, "MiB": 1024**2, "GiB": 1024**3}
TOLERANCE = 0.02

FIGURE = re.compile(r"(\d[\d,]*(?:\.\d+)?)\s?(KiB|MiB|GiB|KB|MB|GB)\b|(\d[\d,]*) lines\b")
NOTE = re.compile(r"<!--\s*(size|lines|not a file):\s*(.*?)\s*-->")
FENCE = re.compile(r"^\s*```")
BACKTICKS = re.compile(r"`([^`]+)`")
LINK = re.compile(r"\]\(([^)\s]+)\)")

errors = []


def error(where, message):
    errors.append(f"{where}: {message}")


def built_folders(install):
    """What ships, as folders whose paths count from their own top: the Linux
    install (made in install), the web app's site (and its stage, which holds
    the module), the Windows folder."""
    needed = {"build": "scripts/build.sh", "build-web/site": "scripts/web-build.sh",
              "build-windows/stage": "scripts/windows-build.sh"}
    for folder, script in needed.items():
        if not os.path.isdir(os.path.join(ROOT, folder)):
            sys.exit(f"FAILED: no {folder}/: run {script} first")
    subprocess.run(["cmake", "--install", os.path.join(ROOT, "build"), "--prefix", "/usr"],
                   env=dict(os.environ, DESTDIR=install), check=True, stdout=subprocess.DEVNULL)
    stages = glob.glob(os.path.join(ROOT, "build-windows/stage/*/"))
    return [install, os.path.join(ROOT, "build-web/site"), os.path.join(ROOT, "build-web/stage")] + stages


def packages():
    """The packages' own names: the Windows ones, and the web zip's folder."""
    found = {os.path.basename(p) for p in glob.glob(os.path.join(ROOT, "build-*/quintaro-*"))}
    return found | {os.path.basename(p) for p in glob.glob(os.path.join(ROOT, "build-web/zip/*"))}


def paths_under(top):
    """Every file and folder under top, relative to it."""
    found = set()
    for folder, dirs, files in os.walk(top):
        dirs[:] = [d for d in dirs if d != ".git"]
        rel = os.path.relpath(folder, top)
        for name in dirs + files:
            found.add(os.path.normpath(os.path.join(rel, name)))
    return found


def tree_paths():
    listed = subprocess.run(["git", "-C", ROOT, "ls-files", "--cached", "--others", "--exclude-standard"],
                            check=True, capture_output=True, text=True).stdout.split("\n")
    found = set()
    for path in filter(None, listed):
        parts = path.split("/")
        found.update("/".join(parts[:i]) for i in range(1, len(parts) + 1))
    return found


def measured(target, where):
    """Bytes of the files a size note names, compressed with "gzip"."""
    words = target.split()
    packed = "gzip" in words
    total, named = 0, [w for w in words if w != "gzip"]
    if not named:
        error(where, f"the note <!-- size: {target} --> names no file")
        return None
    for pattern in named:
        matches = sorted(glob.glob(os.path.join(ROOT, pattern)))
        if not matches:
            error(where, f"the note names {pattern}, and there is no such file")
            return None
        for match in matches:
            files = [os.path.join(d, f) for d, _, fs in os.walk(match) for f in fs] if os.path.isdir(match) else [match]
            for file in files:
                if packed:
                    with open(file, "rb") as data:
                        total += len(gzip.compress(data.read(), compresslevel=6, mtime=0))
                else:
                    total += os.path.getsize(file)
    return total


def counted_lines(target, where):
    path = os.path.join(ROOT, target)
    if not os.path.isfile(path):
        error(where, f"the note names {target}, and there is no such file")
        return None
    with open(path, "rb") as data:
        return data.read().count(b"\n")


def holds(written, scale, actual):
    """Whether the figure `written` (as in the text) times scale is actual,
    within the tolerance or the figure's own rounding."""
    digits = written.replace(",", "")
    value = float(digits) * scale
    decimals = len(digits.split(".")[1]) if "." in digits else 0
    allowed = max(TOLERANCE * value, 0.5 * 10**-decimals * scale)
    return abs(actual - value) <= allowed


def shown(actual, unit, scale):
    return f"{actual / scale:,.2f} {unit}" if unit != "lines" else f"{actual} lines"


def check_figures(doc, number, line):
    """The figures of one line against their notes."""
    figures = list(FIGURE.finditer(line))
    notes = list(NOTE.finditer(line))
    settled = set()
    for note in notes:
        kind, target = note.group(1), note.group(2)
        before = [f for f in figures if f.end() <= note.start() and f.start() not in settled]
        where = f"{doc}:{number}"
        if kind == "not a file":
            settled.update(f.start() for f in before)
            continue
        if not before or before[-1].end() != note.start():
            error(where, f"<!-- {kind}: {target} --> follows no figure")
            continue
        figure = before[-1]
        settled.add(figure.start())
        if kind == "lines" and figure.group(3):
            written, unit, scale = figure.group(3), "lines", 1
            actual = counted_lines(target, where)
        elif kind == "size" and figure.group(2):
            written, unit, scale = figure.group(1), figure.group(2), UNITS[figure.group(2)]
            actual = measured(target, where)
        else:
            error(where, f"'{figure.group(0)}' has a <!-- {kind}: --> note")
            continue
        if actual is not None and not holds(written, scale, actual):
            error(where, f"'{figure.group(0)}' is wrong: {target} is {shown(actual, unit, scale)}")
    for figure in figures:
        if figure.start() not in settled:
            error(f"{doc}:{number}",
                  f"'{figure.group(0)}' has no note: the files it is the size of (<!-- size: PATH -->,"
                  " <!-- lines: PATH -->), or <!-- not a file: why -->")
    # A name in backticks that this note follows at once is not a file either.
    return {n.start() for n in notes if n.group(1) == "not a file"}


def as_pattern(word):
    """A path with <placeholders> as a glob, without a trailing slash."""
    return re.sub(r"<[^>]*>", "*", word).rstrip("/")


def check_path(word, where, tree, tops, shipped, extensions):
    if re.search(r"[\\%:$=…]|^(/|\.\./|-|https?:)", word) or "://" in word:
        return  # a Windows path, a variable, an absolute path or an option: not this tree's
    pattern = as_pattern(word)
    # A glob of the text's own (`build-fuzz/crash-*`) names what a run may
    # leave: its folder is what must exist.
    wanted = os.path.dirname(pattern) if "*" in word else pattern
    first = pattern.split("/")[0]
    if first.startswith("build"):
        if "/" in pattern and not glob.glob(os.path.join(ROOT, wanted)):
            error(where, f"`{word}` does not exist (after the builds)")
        return  # a build folder's own name alone: made by the build
    if first in tops:
        if not any(fnmatch.fnmatchcase(p, wanted) for p in tree):
            error(where, f"`{word}` is not in the tree")
        return
    last = pattern.split("/")[-1]
    extension = os.path.splitext(last)[1]
    if not (word.endswith("/") or (extension and extension in extensions)) or last.startswith("."):
        return  # not a file's name: a type, an API, an extension alone
    ending = re.compile(r"(^|/)" + fnmatch.translate(pattern).replace(r"\Z", "") + r"$")
    if not any(ending.search(p) for p in shipped):
        error(where, f"`{word}` names no file of the tree or of what is built to ship")


def main():
    tree = tree_paths()
    tops = {p for p in tree if "/" not in p}
    shipped = set(tree)
    with tempfile.TemporaryDirectory() as install:
        for top in built_folders(install):
            shipped |= paths_under(top)
    shipped |= packages()
    extensions = {os.path.splitext(p)[1] for p in shipped if os.path.splitext(p)[1]}
    for doc in DOCS:
        fenced = False
        with open(os.path.join(ROOT, doc), encoding="utf-8") as text:
            for number, line in enumerate(text, 1):
                if FENCE.match(line):
                    fenced = not fenced
                    continue
                if fenced:
                    continue
                where = f"{doc}:{number}"
                not_files = check_figures(doc, number, line)
                for span in BACKTICKS.finditer(line):
                    if span.end() in not_files:
                        continue
                    for word in span.group(1).split():
                        check_path(word, where, tree, tops, shipped, extensions)
                for link in LINK.finditer(line):
                    target = link.group(1).split("#")[0]
                    if target and "://" not in target and not target.startswith("mailto:"):
                        if not os.path.exists(os.path.join(ROOT, os.path.dirname(doc), target)):
                            error(where, f"the link to {target} leads nowhere")
    if errors:
        print("FAILED: what the docs say is not so:", *errors, sep="\n  ", file=sys.stderr)
        sys.exit(1)
    print(f"Docs ok: {', '.join(DOCS)}")


if __name__ == "__main__":
    main()
