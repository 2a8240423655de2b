#!/usr/bin/env python3
"""Packs the game's data files for the browser page: title.pack holds what the title screen
shows and plays from its first picture on, battle.pack the rest, and data.json lists both (each
file's path, offset and size) for web/module.js, which fetches the title's pack before the game
starts and the battle's while the title plays.

Usage: pack-web-data.py DATA_FOLDER OUT_FOLDER [EXTRA_FILE=PATH]...
EXTRA_FILE=PATH puts the file PATH into the title's pack as EXTRA_FILE (demo.mrp, say).
"""
import json
import pathlib
import sys

# What the game reads before its first title picture: the font, the title's pictures and sounds,
# and the MIDI file whose presence says the title has a tune. The tune itself (title.ogg, the
# largest file) is read when it first plays, which is after the page's data has all arrived: the
# browser plays no sound before the player's first click or key anyway. web/module.js reports any other file read before its pack has arrived, and
# scripts/check-web fails on such a report.
TITLE_FILES = {
    "image/character.bmp", "image/title.bmp", "image/star.bmp", "sound/select.wav",
    "sound/decide.wav", "music/title.mid",
}


def main():
    data, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    files = {}
    for folder in ("image", "sound", "music"):
        for path in sorted((data / folder).iterdir()):
            if path.is_file():
                files[f"{folder}/{path.name}"] = path
    extra = {}
    for argument in sys.argv[3:]:
        name, _, path = argument.partition("=")
        extra[name] = pathlib.Path(path)
    missing = sorted(TITLE_FILES - files.keys())
    if missing:
        sys.exit(f"pack-web-data: {', '.join(missing)} missing from {data}")
    title = {name: files[name] for name in sorted(TITLE_FILES)} | extra
    battle = {name: path for name, path in files.items() if name not in TITLE_FILES}
    out.mkdir(parents=True, exist_ok=True)
    packs = [write_pack(out, "title", title, early=True),
             write_pack(out, "battle", battle, early=False)]
    (out / "data.json").write_text(json.dumps({"packs": packs}, indent=1) + "\n")


def write_pack(out, name, files, early):
    listing, offset = [], 0
    with open(out / f"{name}.pack", "wb") as pack:
        for path_name, path in files.items():
            data = path.read_bytes()
            pack.write(data)
            listing.append([path_name, offset, len(data)])
            offset += len(data)
    return {"name": name, "url": f"{name}.pack", "early": early, "files": listing}


if __name__ == "__main__":
    main()
