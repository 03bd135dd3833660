#!/usr/bin/env python3
"""Writes the ID3v2.3 fixture files of the reader's tests with mutagen (Debian python3-mutagen).

Run from this folder with the 6 x 4 JPEG of the tests' TinyColourJpeg() saved as cover.jpg. The
files are committed; the tests never run this script.
"""
from mutagen.id3 import (APIC, COMM, ID3, PCNT, POPM, TALB, TIT2, TLAN, TPE1, TRCK, TXXX, TYER,
                         WOAR, WXXX)

AUDIO = b"\xff\xfb\x90\x64" + bytes(60)  # stands in for MPEG audio after the tag


def write(name, frames):
    with open(name, "wb") as out:
        out.write(AUDIO)
    tag = ID3()
    for frame in frames:
        tag.add(frame)
    tag.save(name, v2_version=3, v23_sep="/", padding=lambda info: 24)


write("id3v2-latin1.mp3", [
    TIT2(encoding=0, text="Caf\u00e9 au lait"),
    TPE1(encoding=0, text=["A", "B"]),
    TALB(encoding=0, text="Album"),
    TRCK(encoding=0, text="3/12"),
    TYER(encoding=0, text="2003"),
    TXXX(encoding=0, desc="mood", text="calm"),
    COMM(encoding=0, lang="eng", desc="", text="dropped"),
    WOAR(url="http://artist.example/"),
    POPM(email="me@example.org", rating=196, count=42),
    PCNT(count=7),
])

write("id3v2-utf16.mp3", [
    TIT2(encoding=1, text="\u03a9mega \u266b"),
    TPE1(encoding=1, text=["Zo\u00eb", "Ann"]),
    TLAN(encoding=1, text="engger"),
    WXXX(encoding=1, desc="\u00e9t\u00e9", url="http://summer.example/"),
])

with open("cover.jpg", "rb") as jpeg:
    write("id3v2-cover.mp3", [
        TIT2(encoding=0, text="Covered"),
        APIC(encoding=0, mime="image/jpeg", type=3, desc="Front", data=jpeg.read()),
    ])
