#!/usr/bin/env python3
"""Writes the tiny picture fixtures of the engine tests (run from anywhere).

png_5x3.png        a real 5x3 RGBA PNG
jpeg_37x21.jpg     a real 37x21 grey baseline JPEG (EXIF-like APP1 before the frame header)
jpeg_prog_640x2.jpg a progressive (SOF2) frame header, 640x2
broken.png         a PNG signature followed by garbage
sheets/*.png       the pictures of the sprite sheet fixtures
"""
import os
import struct
import zlib

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "engine", "platform", "assets")


def png(width, height):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" +
                   b"".join(bytes([x * 40 % 256, y * 60 % 256, 128, 255]) for x in range(width))
                   for y in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def segment(marker, payload):
    return b"\xff" + bytes([marker]) + struct.pack(">H", len(payload) + 2) + payload


# The standard luminance Huffman tables (ITU T.81, K.3).
DC_BITS = [0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0]
DC_VALS = list(range(12))
AC_BITS = [0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7D]
AC_VALS = bytes.fromhex(
    "01020300041105122131410613516107227114328191a1082342b1c11552d1f02433627282090a161718191a25262728292a3435"
    "363738393a434445464748494a535455565758595a636465666768696a737475767778797a838485868788898a92939495969798"
    "999aa2a3a4a5a6a7a8a9aab2b3b4b5b6b7b8b9bac2c3c4c5c6c7c8c9cad2d3d4d5d6d7d8d9dae1e2e3e4e5e6e7e8e9eaf1f2f3f4"
    "f5f6f7f8f9fa")


def jpeg(width, height, sof=0xC0, app1=True):
    out = b"\xff\xd8"
    out += segment(0xE0, b"JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00")
    if app1:
        out += segment(0xE1, b"Exif\x00\x00" + bytes(300))  # something to skip
    out += segment(0xDB, b"\x00" + bytes([1] * 64))
    out += segment(sof, bytes([8]) + struct.pack(">HH", height, width) + b"\x01" + b"\x01\x11\x00")
    out += segment(0xC4, b"\x00" + bytes(DC_BITS) + bytes(DC_VALS))
    out += segment(0xC4, b"\x10" + bytes(AC_BITS) + AC_VALS)
    out += segment(0xDA, b"\x01\x01\x00\x00\x3f\x00")
    # Every block: DC difference 0 (code 00), then end of block (code 1010).
    blocks = ((width + 7) // 8) * ((height + 7) // 8)
    bits = "001010" * blocks
    bits += "1" * (-len(bits) % 8)
    data = bytearray()
    for i in range(0, len(bits), 8):
        b = int(bits[i:i + 8], 2)
        data.append(b)
        if b == 0xFF:
            data.append(0)
    return out + bytes(data) + b"\xff\xd9"


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


write("png_5x3.png", png(5, 3))
write("jpeg_37x21.jpg", jpeg(37, 21))
write("jpeg_prog_640x2.jpg", jpeg(640, 2, sof=0xC2, app1=False))
write("broken.png", b"\x89PNG\r\n\x1a\n" + b"not a chunk at all")
os.makedirs(os.path.join(HERE, "sheets"), exist_ok=True)
write("sheets/sheet_a.png", png(64, 32))
write("sheets/sheet_c.png", png(128, 128))
