#!/usr/bin/python3
"""Writes a non-interlaced 8-bit RGB PNG of any size, for measuring the corner reader by
hand: the top-left 128 x 128 pixels patterned as the tests' patterned(), the rest one grey,
so even 20000 x 20000 (1.2 GB of pixels) makes a file of a few megabytes.

    python3 tests/pictures/make_large_png.py 20000 20000 /tmp/big.png
    /usr/bin/time -v build/src/cli/wavebench-cli /tmp/big.png load --out /tmp/big-out
"""
import struct
import sys
import zlib


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def main():
    width, height, path = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
    grey = b"\x80\x80\x80" * width
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        packer = zlib.compressobj(6)
        pending = b""
        for y in range(height):
            if y < 128:
                row = bytearray(grey)
                for x in range(min(width, 128)):
                    row[3 * x:3 * x + 3] = bytes(((x * 7 + y) & 0xFF, (y * 5 + 3) & 0xFF,
                                                  (x * 11 + y * 3) & 0xFF))
                row = bytes(row)
            else:
                row = grey
            pending += packer.compress(b"\x00" + row)
            if len(pending) >= 1 << 16:
                out.write(chunk(b"IDAT", pending))
                pending = b""
        out.write(chunk(b"IDAT", pending + packer.flush()))
        out.write(chunk(b"IEND", b""))


if __name__ == "__main__":
    main()
