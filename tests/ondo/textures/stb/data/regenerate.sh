#!/usr/bin/env bash
# Rewrites the fixtures of the PNG, TGA and JPEG decoding (StbImageLoaderTest,
# StbTextureTest, the fuzz seeds) and, beside each, the pixels it is known to
# hold: <file>.rgb, red, green, blue per pixel, top row first, alpha left out.
# The tests compare our decoding with those.
#
# PNG and JPEG are written by ImageMagick, and their pixels are what
# ImageMagick decodes from them. ImageMagick stamps each PNG with the time it
# was written (tIME and date: chunks): a run changes those bytes and no
# pixel, and such a change need not be committed.
#
# TGA is not left to ImageMagick: 6.9.11 (Debian's) writes the rows of a TGA
# the other way up from the origin bit it sets, and reads them so too (see
# docs/robustness.md), so its word on a TGA's pixels is not the truth. The
# TGA files are written by two independent encoders from one picture made
# here: Pillow (python3-pil), at either left-hand origin, and netpbm's
# pamtotga (netpbm; also called ppmtotga), which writes bottom-left only. A
# file's name says what it is: <picture>-<origin>[-rle].<encoder>.tga. Each
# file's pixels are what Pillow and netpbm's tgatoppm both decode from it;
# the script fails, leaving the committed files as they were, if the two
# decoders disagree, if they differ from the picture written, or if a
# file's header (byte 2 the image type, byte 17 bits 4 and 5 the origin) is
# not what its name says. The right-hand origins, which neither encoder
# writes, are built in code by formats::WriteTga (TgaOriginsTest.cpp), and
# come from ImageMagick, whose files' pixels Pillow and ffmpeg are asked
# for (below).
#
# Needs imagemagick, python3-pil, netpbm and ffmpeg, only to regenerate: the tests
# read the committed files. Run from anywhere: scripts go by their own folder.
set -euo pipefail
cd "$(dirname "$0")"
python=/usr/bin/python3 # Debian's, for which python3-pil installs Pillow

gradient() { # width height blue-expression, then the output options and file
    local size="$1x$2" blue="$3"
    shift 3
    convert -size "$size" xc: -channel R -fx 'i/w' -channel G -fx 'j/h' -channel B -fx "$blue" +channel "$@"
}
gradient 14 7 '(i+j)/(w+h)' -type Grayscale -depth 8 PNG:grey.png
gradient 14 7 '(i+j)/(w+h)' -type Palette -depth 8 PNG8:palette.png
gradient 14 7 '(i+j)/(w+h)' -depth 8 PNG24:truecolor.png
gradient 14 7 '(i+j)/(w+h)' -alpha set -channel A -fx '1-i/w' +channel -depth 8 PNG32:alpha.png
gradient 14 7 '(i+j)/(w+h)' -type GrayscaleAlpha -channel A -fx '1-i/w' +channel -depth 8 PNG:grey-alpha.png
gradient 14 7 '(i+j)/(w+h)' -depth 16 PNG48:deep.png
gradient 14 7 '(i+j)/(w+h)' -interlace PNG -depth 8 PNG24:interlaced.png
gradient 32 16 '0.5' -depth 8 -quality 90 -sampling-factor 2x2 JPEG:truecolor.jpg
gradient 32 16 '0.5' -type Grayscale -depth 8 -quality 90 JPEG:grey.jpg
gradient 32 16 '0.5' -depth 8 -quality 90 -interlace JPEG JPEG:progressive.jpg
for file in *.png *.jpg; do
    convert "$file" -auto-orient -alpha off -depth 8 "rgb:$file.rgb"
done

# The TGA files are made in a scratch folder and moved here only when every
# check has passed.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$python" - "$scratch" <<'EOF'
"""Writes the TGA fixtures with Pillow and pamtotga, checks them, and writes
each one's pixels as Pillow and tgatoppm decode them."""
import subprocess
import sys
from pathlib import Path

from PIL import Image

scratch = Path(sys.argv[1])
WIDTH, HEIGHT = 14, 7

# The pictures, top row first: a colour gradient (98 colours, so it also
# fits a colour map), the same with alpha falling from left to right, and a
# grey gradient.
def level(value):
    return round(255 * value)

def colour(x, y):
    return (level(x / WIDTH), level(y / HEIGHT), level((x + y) / (WIDTH + HEIGHT)))

rgb = [colour(x, y) for y in range(HEIGHT) for x in range(WIDTH)]
rgba = [c + (level(1 - x / WIDTH),) for c, x in zip(rgb, [x for y in range(HEIGHT) for x in range(WIDTH)])]
grey = [level((x + y) / (WIDTH + HEIGHT - 2)) for y in range(HEIGHT) for x in range(WIDTH)]

def picture(mode, pixels):
    image = Image.new(mode, (WIDTH, HEIGHT))
    image.putdata(pixels)
    return image

def palette_picture():
    colours = sorted(set(rgb))
    image = Image.new("P", (WIDTH, HEIGHT))
    image.putpalette([channel for c in colours for channel in c])
    image.putdata([colours.index(c) for c in rgb])
    return image

pictures = {
    "truecolor": picture("RGB", rgb),
    "alpha": picture("RGBA", rgba),
    "grey": picture("L", grey),
    "palette": palette_picture(),
}

# netpbm's inputs: PPM and PGM from Pillow, and a PAM with alpha (which
# Pillow 9 does not write) by hand.
pictures["truecolor"].save(scratch / "truecolor.ppm")
pictures["grey"].save(scratch / "grey.pgm")
with open(scratch / "alpha.pam", "wb") as pam:
    pam.write(b"P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n" % (WIDTH, HEIGHT))
    pam.write(bytes(channel for pixel in rgba for channel in pixel))
netpbm_input = {"truecolor": "truecolor.ppm", "palette": "truecolor.ppm", "grey": "grey.pgm", "alpha": "alpha.pam"}
netpbm_type = {"truecolor": ["-rgb"], "palette": ["-cmap"], "grey": ["-mono"], "alpha": []}

# Image types (byte 2): colour-mapped 1, true colour 2, grey 3; 8 more when
# run-length encoded. Origins (byte 17): bit 5 top, bit 4 right.
IMAGE_TYPE = {"palette": 1, "truecolor": 2, "alpha": 2, "grey": 3}
ORIGIN = {"bottom-left": 0x00, "top-left": 0x20}
PILLOW_ORIENTATION = {"bottom-left": -1, "top-left": 1}

# picture, origin, run-length encoded, encoder
fixtures = [
    ("truecolor", "bottom-left", False, "pillow"),
    ("truecolor", "top-left", False, "pillow"),
    ("truecolor", "bottom-left", True, "pillow"),
    ("truecolor", "top-left", True, "pillow"),
    ("alpha", "top-left", True, "pillow"),
    ("grey", "top-left", False, "pillow"),
    ("grey", "bottom-left", True, "pillow"),
    ("palette", "bottom-left", False, "pillow"),
    ("palette", "top-left", True, "pillow"),
    ("truecolor", "bottom-left", False, "netpbm"),
    ("truecolor", "bottom-left", True, "netpbm"),
    ("alpha", "bottom-left", True, "netpbm"),
    ("grey", "bottom-left", False, "netpbm"),
    ("grey", "bottom-left", True, "netpbm"),
    ("palette", "bottom-left", False, "netpbm"),
    ("palette", "bottom-left", True, "netpbm"),
]

def write(name, kind, origin, rle, encoder):
    path = scratch / name
    if encoder == "pillow":
        pictures[kind].save(path, rle=rle, orientation=PILLOW_ORIENTATION[origin])
    else:
        assert origin == "bottom-left", "pamtotga writes bottom-left only"
        options = netpbm_type[kind] + ([] if rle else ["-norle"]) + ["-name=md2stage"]
        with open(scratch / netpbm_input[kind], "rb") as source, open(path, "wb") as out:
            subprocess.run(["pamtotga"] + options, stdin=source, stdout=out, check=True)
    return path.read_bytes()

def tgatoppm_pixels(path):
    """The RGB bytes of the PPM (P6, maxval 255) tgatoppm writes."""
    ppm = subprocess.run(["tgatoppm", str(path)], stdout=subprocess.PIPE, check=True).stdout
    fields, at = [], 0
    while len(fields) < 4:
        while ppm[at : at + 1].isspace():
            at += 1
        start = at
        while not ppm[at : at + 1].isspace():
            at += 1
        fields.append(ppm[start:at])
    if fields != [b"P6", str(WIDTH).encode(), str(HEIGHT).encode(), b"255"]:
        sys.exit(f"{path.name}: tgatoppm wrote a PPM headed {fields}")
    return ppm[at + 1 :]

failures = []
for kind, origin, rle, encoder in fixtures:
    name = f"{kind}-{origin}{'-rle' if rle else ''}.{encoder}.tga"
    data = write(name, kind, origin, rle, encoder)
    image_type = IMAGE_TYPE[kind] + (8 if rle else 0)
    if data[2] != image_type or data[17] & 0x30 != ORIGIN[origin]:
        failures.append(f"{name}: image type {data[2]}, origin bits 0x{data[17] & 0x30:02x}; "
                        f"wanted {image_type}, 0x{ORIGIN[origin]:02x}")
    pillow = Image.open(scratch / name).convert("RGB").tobytes()
    netpbm = tgatoppm_pixels(scratch / name)
    written = pictures[kind].convert("RGB").tobytes()
    if pillow != netpbm:
        failures.append(f"{name}: Pillow and tgatoppm decode different pixels")
    elif pillow != written:
        failures.append(f"{name}: Pillow and tgatoppm decode other pixels than were written")
    (scratch / (name + ".rgb")).write_bytes(pillow)
    print(f"{name}: type {data[2]}, descriptor 0x{data[17]:02x}, {len(data)} bytes")

if failures:
    sys.exit("\n".join(failures))
EOF
# The right-hand origins from a real encoder: of Debian's, ImageMagick is
# the one that sets bit 4 (-orient TopRight, BottomRight). Its rows are not
# taken on trust (see above): the pixels of each file are what Pillow and
# ffmpeg both decode from it; tgatoppm is not asked, as it ignores bit 4.
rgb_of() { # decoder file: the file's pixels, red, green, blue, top row first
    case $1 in
    pillow) "$python" -c 'import sys; from PIL import Image; sys.stdout.buffer.write(Image.open(sys.argv[1]).convert("RGB").tobytes())' "$2" ;;
    ffmpeg) ffmpeg -loglevel error -i "$2" -f rawvideo -pix_fmt rgb24 - ;;
    esac
}
right_hand() { # name orientation descriptor, then the picture's options
    local name=$1 orientation=$2 descriptor=$3
    shift 3
    gradient 14 7 '(i+j)/(w+h)' "$@" -orient "$orientation" "TGA:$scratch/$name"
    [ "$(od -An -tu1 -j17 -N1 "$scratch/$name" | tr -d ' ')" = "$descriptor" ] ||
        { echo "$name: byte 17 is not $descriptor" >&2; exit 1; }
    rgb_of pillow "$scratch/$name" >"$scratch/$name.rgb"
    cmp -s "$scratch/$name.rgb" <(rgb_of ffmpeg "$scratch/$name") ||
        { echo "$name: Pillow and ffmpeg decode different pixels" >&2; exit 1; }
    echo "$name: descriptor $descriptor, $(stat -c %s "$scratch/$name") bytes"
}
right_hand truecolor-top-right.imagemagick.tga TopRight 48 -depth 8 -compress None
right_hand truecolor-bottom-right-rle.imagemagick.tga BottomRight 16 -depth 8 -compress RLE
right_hand grey-top-right-rle.imagemagick.tga TopRight 48 -type Grayscale -depth 8 -compress RLE
right_hand palette-bottom-right.imagemagick.tga BottomRight 16 -type Palette -depth 8 -compress None

rm -f ./*.tga ./*.tga.rgb
mv "$scratch"/*.tga "$scratch"/*.tga.rgb .

# The alpha of the fixtures that carry it, one byte per pixel, top row first,
# as Pillow decodes it: <file>.alpha.
for file in alpha.png grey-alpha.png alpha-*.tga; do
    "$python" -c 'import sys; from PIL import Image; sys.stdout.buffer.write(Image.open(sys.argv[1]).getchannel("A").tobytes())' "$file" >"$file.alpha"
done
