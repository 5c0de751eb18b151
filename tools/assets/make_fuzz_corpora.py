#!/usr/bin/env python3
"""Seeds fuzz/corpus/<target>/ with the files each fuzz target reads in the game.

Shipped maps, skeletons, sprite sheets, tables and pictures are copied from Resources/ and the test
fixtures; save records are made by the built runner (a new player, and another on another day after a run), so the
profile target starts from real records. Every seed is named by its content's hash, so a rerun only
adds what is new. Usage: python3 tools/assets/make_fuzz_corpora.py [path/to/runner]
"""
import base64
import hashlib
import json
import os
import pathlib
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
CORPUS = ROOT / "fuzz" / "corpus"
SOURCES = [ROOT / "Resources", ROOT / "tests"]

# target -> file suffixes it is seeded with
BY_SUFFIX = {
    "fuzz_tmx": [".tmx"],
    "fuzz_skeleton_json": [".json"],
    "fuzz_plist": [".plist"],
    "fuzz_csv": [".csv"],
    "fuzz_image_info": [".png", ".jpg", ".jpeg"],
}


def seed(target, data):
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / hashlib.sha1(data).hexdigest()[:16]).write_bytes(data)


def copy_files():
    for target, suffixes in BY_SUFFIX.items():
        for source in SOURCES:
            for path in sorted(source.rglob("*")):
                if path.suffix.lower() in suffixes and path.is_file() and "build" not in path.parts:
                    seed(target, path.read_bytes())
                    # A skeleton with its atlas: the JSON, a NUL byte, the atlas.
                    atlas = path.with_suffix(".atlas")
                    if target == "fuzz_skeleton_json" and atlas.is_file():
                        seed(target, path.read_bytes() + b"\0" + atlas.read_bytes())


def make_records(runner):
    scripts = [
        "seconds 6\ndump store defaultuser\nquit\n",
        "seconds 6\nseconds 20\ndump store defaultuser\nquit\n",
    ]
    for i, script in enumerate(scripts):
        with tempfile.TemporaryDirectory() as tmp:
            script_path = os.path.join(tmp, "script.txt")
            with open(script_path, "w") as f:
                f.write(script)
            args = [runner, "--headless", "--data-dir", os.path.join(tmp, "data"), "--script", script_path]
            if i == 1:
                # Another day: another name, league and sign-in state.
                args += ["--start-run", "--clock", "1500000000"]
            out = subprocess.run(args, capture_output=True, text=True, check=True).stdout
            for line in out.splitlines():
                value = json.loads(line).get("value")
                if value:
                    # The profile target reads the record text, before Base64.
                    seed("fuzz_profile_record", base64.b64decode(value))


def main():
    copy_files()
    runner = sys.argv[1] if len(sys.argv) > 1 else str(ROOT / "build" / "runner")
    make_records(runner)


if __name__ == "__main__":
    main()
