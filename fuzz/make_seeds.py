#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets that read pictures, sounds, music,
settings files and raw text into fuzz/corpus/<Name>/. Every seed is made here from
generated pixels and tones (JPEG, JPEG 2000 and Ogg Vorbis through ImageMagick and
sox, which the tests use too), so the corpus holds nothing from elsewhere.

    fuzz/make_seeds.py            (rewrites the seeds in place)
"""
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


def write(target, name, data):
    folder = os.path.join(ROOT, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def pattern(width, height, alpha):
    """ARGB rows of a small picture: gradients, a checker and, with alpha, a
    transparent corner and a half-transparent band."""
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            r = (x * 255) // max(width - 1, 1)
            g = (y * 255) // max(height - 1, 1)
            b = 255 if (x // 2 + y // 2) % 2 else 40
            a = 255
            if alpha:
                a = 0 if x + y < 3 else (128 if y == height // 2 else 255)
            row.append((a, r, g, b))
        rows.append(row)
    return rows


def png(rows, alpha, interlace=False):
    height, width = len(rows), len(rows[0])
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    colour = 6 if alpha else 2
    raw = b""
    for row in rows:
        raw += b"\0" + b"".join(bytes((r, g, b, a) if alpha else (r, g, b)) for a, r, g, b in row)
    header = struct.pack(">IIBBBBB", width, height, 8, colour, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"tEXt", b"Comment\0seed") + \
        chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")


def tga(rows, rle):
    height, width = len(rows), len(rows[0])
    pixels = [bytes((b, g, r, a)) for row in rows for a, r, g, b in row]
    body = b""
    if rle:
        i = 0
        while i < len(pixels):
            run = 1
            while i + run < len(pixels) and run < 128 and pixels[i + run] == pixels[i]:
                run += 1
            if run > 1:
                body += bytes((0x80 | (run - 1),)) + pixels[i]
                i += run
            else:
                body += b"\0" + pixels[i]
                i += 1
    else:
        body = b"".join(pixels)
    # Top-left origin, 8 alpha bits.
    header = struct.pack("<BBBHHBHHHHBB", 0, 0, 10 if rle else 2, 0, 0, 0, 0, 0, width, height, 32, 0x28)
    return header + body


def lzw(indices, min_code_size):
    """GIF LZW with a clear code at the start and when the table fills."""
    clear, end = 1 << min_code_size, (1 << min_code_size) + 1
    out, bits, nbits = bytearray(), 0, 0
    width = min_code_size + 1
    def emit(code):
        nonlocal bits, nbits
        bits |= code << nbits
        nbits += width
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8
    table = {(i,): i for i in range(clear)}
    next_code = end + 1
    emit(clear)
    current = ()
    for index in indices:
        candidate = current + (index,)
        if candidate in table:
            current = candidate
            continue
        emit(table[current])
        if next_code < 4096:
            table[candidate] = next_code
            next_code += 1
            if next_code > (1 << width) and width < 12:
                width += 1
        else:
            emit(clear)
            table = {(i,): i for i in range(clear)}
            next_code = end + 1
            width = min_code_size + 1
        current = (index,)
    if current:
        emit(table[current])
    emit(end)
    if nbits:
        out.append(bits & 0xFF)
    blocks = b""
    for i in range(0, len(out), 255):
        piece = bytes(out[i:i + 255])
        blocks += bytes((len(piece),)) + piece
    return blocks + b"\0"


def gif(width, height, interlace):
    palette = b"".join(bytes((i * 16, 255 - i * 16, (i * 80) % 256)) for i in range(16))
    indices = [((x // 3) + (y // 2) * 5) % 16 for y in range(height) for x in range(width)]
    image = b"\x2c" + struct.pack("<HHHHB", 0, 0, width, height, 0x40 if interlace else 0)
    control = b"\x21\xf9\x04\x01\x0a\x00\x03\x00"  # transparent index 3, delay 10
    return b"GIF89a" + struct.pack("<HHBBB", width, height, 0xF3, 0, 0) + palette + control + image + \
        bytes((4,)) + lzw(indices, 4) + b"\x3b"


def tone(rate, frames, channels, bits):
    samples = []
    for i in range(frames):
        value = math.sin(2 * math.pi * 440 * i / rate)
        for c in range(channels):
            samples.append(value * (0.5 if c else 0.8))
    if bits == 8:
        return bytes(int(128 + s * 100) for s in samples)
    return b"".join(struct.pack("<h", int(s * 20000)) for s in samples)


def wav(rate, frames, channels, bits):
    data = tone(rate, frames, channels, bits)
    fmt = struct.pack("<HHIIHH", 1, channels, rate, rate * channels * bits // 8, channels * bits // 8, bits)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data
    if len(data) % 2:
        body += b"\0"
    return b"RIFF" + struct.pack("<I", len(body)) + body


def au(rate, frames, channels, encoding):
    if encoding == 3:  # 16-bit linear, big-endian
        data = b"".join(struct.pack(">h", int(math.sin(i / 5) * 15000)) for i in range(frames * channels))
    elif encoding == 1:  # 8-bit mu-law
        data = bytes((i * 7) & 0xFF for i in range(frames * channels))
    else:  # 2: 8-bit linear
        data = bytes((int(math.sin(i / 5) * 100) & 0xFF) for i in range(frames * channels))
    # The header and a 4-byte annotation, then the samples.
    return struct.pack(">4sIIIII", b".snd", 28, len(data), encoding, rate, channels) + b"seed" + data


def registry_key(values, subkeys):
    out = struct.pack("<I", len(values))
    for name, kind, data in values:
        out += struct.pack("<I", len(name)) + name + struct.pack("<II", kind, len(data)) + data
    out += struct.pack("<I", len(subkeys))
    for name, body in subkeys:
        out += struct.pack("<I", len(name)) + name + body
    return out


def mp3_silence(frames):
    # MPEG-1 layer III, 128 kbit/s, 44.1 kHz, joint stereo: 417-byte frames whose
    # side information and main data are all zero decode as silence.
    frame = b"\xff\xfb\x90\x44" + bytes(417 - 4)
    return frame * frames


def run(command):
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def demo_file(records, markers, version=3):
    """A demo file with an empty product version text: `records` is a list of
    (value, bit count) fields packed lowest bit first; `markers` (name, update)."""
    bits = []
    for value, count in records:
        bits += [(value >> i) & 1 for i in range(count)]
    stream = bytearray((len(bits) + 7) // 8)
    for i, bit in enumerate(bits):
        stream[i // 8] |= bit << (i % 8)
    out = struct.pack("<IIIH", 0x42BEEF78, version, 4357, 0)
    if version > 1:
        block = struct.pack("<I", len(markers))
        for name, update in markers:
            block += struct.pack("<H", len(name)) + name + struct.pack("<i", update)
        out += struct.pack("<I", len(block)) + block
    return out + struct.pack("<i", 60) + bytes(stream)


def long_header(delta, code):
    return [(delta, 4), (0, 1), (code, 5)]


def short_header(delta, code):
    return [(delta, 4), (1, 1), (code, 1)]


def demo_seeds():
    keys = (long_header(0, 23) + [(0, 8), (60, 8)] + long_header(3, 3) + [(0x41, 8)] + long_header(0, 5) +
            [(1, 1), (0x41, 16)] + short_header(15, 0) + [(5, 6), (62, 6)] + short_header(0, 1) + [(1, 1), (6, 3)])
    write("DemoFile", "input.dmo", demo_file(keys, [(b"start", 0), (b"door", 40)]))
    data = (long_header(0, 18) + [(3, 32), (1, 8), (2, 8), (3, 8)] + long_header(15, 31) + long_header(2, 19) +
            [(2, 16), (0x68, 8), (0x69, 8)] + long_header(0, 11) + [(1, 1), (4, 32), (4, 32), (7, 32)] +
            long_header(1, 17) + [(5, 32), (0, 8), (0, 16)] + long_header(0, 10) + [(1, 1), (1, 32), (1, 16), (0x61, 8)])
    write("DemoFile", "operations.dmo", demo_file(data, []))
    write("DemoFile", "version1.dmo", demo_file(long_header(0, 9) + long_header(4, 6), [], version=1))
    write("DemoFile", "version2.dmo", demo_file(keys, [(b"start", 0)], version=2))


def main():
    small, alpha = pattern(7, 5, False), pattern(9, 6, True)
    write("ImageDecodePNG", "rgb.png", png(small, False))
    write("ImageDecodePNG", "rgba.png", png(alpha, True))
    write("ImageDecodeTGA", "raw.tga", tga(alpha, False))
    write("ImageDecodeTGA", "rle.tga", tga(pattern(16, 4, False), True))
    write("ImageDecodeGIF", "plain.gif", gif(20, 9, False))
    write("ImageDecodeGIF", "interlaced.gif", gif(12, 11, True))
    write("WavReader", "mono8.wav", wav(11025, 200, 1, 8))
    write("WavReader", "stereo16.wav", wav(22050, 150, 2, 16))
    write("AuReader", "mono16.au", au(8000, 200, 1, 3))
    write("AuReader", "stereo8.au", au(11025, 100, 2, 2))
    write("AuReader", "mulaw.au", au(8000, 120, 1, 1))
    write("RegistryFile", "settings.dat", b"PXRG" + struct.pack("<I", 1) + registry_key(
        [(b"Volume", 4, struct.pack("<i", 80)), (b"Name", 1, "Zażółć\0".encode("utf-8"))],
        [(b"SOFTWARE", registry_key([(b"Blob", 3, bytes(range(12)))], [(b"Plox", registry_key([], []))]))]))
    write("RegistryFile", "empty.dat", b"PXRG" + struct.pack("<I", 1) + registry_key([], []))
    text = "Zażółć gęślą jaźń € 😀 plain ASCII\n".encode("utf-8")
    write("Utf8Decode", "polish.txt", text)
    write("Utf8Decode", "edges.txt", b"\xed\x9f\xbf\xee\x80\x80\xf4\x8f\xbf\xbf\xc2\x80")
    demo_seeds()
    write("Buffer", "text.txt", text)
    write("Buffer", "ops.bin", bytes((3,)) + bytes((5,)) + b"hello" + struct.pack("<i", -2) + bytes(range(40)))
    write("Mp3Reader", "silence.mp3", mp3_silence(6))

    with tempfile.TemporaryDirectory() as scratch:
        source = os.path.join(scratch, "source.png")
        with open(source, "wb") as f:
            f.write(png(pattern(24, 16, False), False))
        if shutil.which("convert"):
            for target, name, options in [("ImageDecodeJPEG", "colour.jpg", ["-quality", "80"]),
                                          ("ImageDecodeJPEG", "grey.jpg", ["-colorspace", "Gray"]),
                                          ("ImageDecodeJPEG2000", "pic.jp2", []),
                                          ("ImageDecodeJPEG2000", "pic.j2k", [])]:
                out = os.path.join(scratch, name)
                run(["convert", source] + options + [out])
                with open(out, "rb") as f:
                    write(target, name, f.read())
        else:
            print("convert not found: JPEG and JPEG 2000 seeds not written", file=sys.stderr)
        if shutil.which("sox"):
            wave = os.path.join(scratch, "tone.wav")
            with open(wave, "wb") as f:
                f.write(wav(22050, 4000, 2, 16))
            out = os.path.join(scratch, "tone.ogg")
            run(["sox", wave, "-C", "0", out])
            with open(out, "rb") as f:
                write("OggReader", "tone.ogg", f.read())
        else:
            print("sox not found: Ogg seed not written", file=sys.stderr)

    # Deep nesting for the XML reader, within the size the fuzz script allows.
    write("XMLReader", "deep.xml", b"<a>" * 3000 + b"text" + b"</a>" * 3000)


if __name__ == "__main__":
    main()
