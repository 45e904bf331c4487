#!/usr/bin/python3
"""Every text of the sources has a German and a French translation.

lupdate (Qt's own tool) reads the sources into copies of the committed .ts
files, so a text wrapped in tr() but never added to them counts as missing too;
Python's XML parser then reads the result. A translation must also keep its
source's placeholders (%1, %2, ... and the count %n, in each plural form) and
hold at most one accelerator (&).
"""
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from pathlib import Path

PLACEHOLDER = re.compile(r"%(\d)")


def accelerators(text):
    return len(re.findall(r"&(?!&)", text.replace("&&", "")))


def problems_of(ts_file):
    found = []
    for context in ET.parse(ts_file).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            source = message.findtext("source") or ""
            translation = message.find("translation")
            where = f"{name}: {source!r}"
            if translation is None or translation.get("type") in ("unfinished", "vanished", "obsolete"):
                found.append(f"no translation for {where}")
                continue
            # A text with a count (%n) has one form per plural form of the language.
            if message.get("numerus") == "yes":
                texts = [form.text or "" for form in translation.iter("numerusform")]
            else:
                texts = [translation.text or ""]
            if not all(texts):
                found.append(f"no translation for {where}")
                continue
            for text in texts:
                if sorted(PLACEHOLDER.findall(source)) != sorted(PLACEHOLDER.findall(text)):
                    found.append(f"placeholders differ in {where}: {text!r}")
                if "%n" in source and "%n" not in text:
                    found.append(f"the count is missing in {where}: {text!r}")
                if accelerators(text) > max(1, accelerators(source)):
                    found.append(f"more than one accelerator in {where}: {text!r}")
    return found


def main():
    lupdate, sources, *ts_files = sys.argv[1:]
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        copies = []
        for ts in ts_files:
            copy = Path(scratch) / Path(ts).name
            shutil.copy(ts, copy)
            copies.append(str(copy))
        run = subprocess.run([lupdate, "-silent", "-no-obsolete", "-locations", "none", sources, "-ts", *copies],
                             capture_output=True, text=True)
        if run.returncode != 0:
            print(run.stdout, run.stderr)
            return 1
        for ts, copy in zip(ts_files, copies):
            failures += [f"{Path(ts).name}: {p}" for p in problems_of(copy)]
    for line in failures:
        print(line)
    print(f"{len(ts_files)} catalogues checked, {len(failures)} problems")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
