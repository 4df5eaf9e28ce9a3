#!/usr/bin/env bash
# Rewrites the ImageMagick fixtures and what ImageMagick itself decodes from
# them: <file>.rgb (red, green, blue per pixel, top row first), or <file>.rgba
# for the 32-bit bitmaps, whose fourth byte is alpha.
set -euo pipefail
cd "$(dirname "$0")"
gradient() { # width height blue-expression, then the output options and file
    local size="$1x$2" blue="$3"
    shift 3
    convert -size "$size" xc: -channel R -fx 'i/w' -channel G -fx 'j/h' -channel B -fx "$blue" +channel -depth 8 "$@"
}
# As gradient, with an alpha channel that falls from left to right and from top to bottom.
translucent_gradient() {
    local width="$1" height="$2"
    shift 2
    gradient "$width" "$height" '(i+j)/(w+h)' -alpha on -channel A -fx '1-(i+2*j)/(w+2*h)' +channel "$@"
}
# Fails unless a bitmap has the info header size and bit count it is meant to have.
expect_bmp() { # file header-size bit-count
    local header bits
    header=$(od -An -tu4 -j14 -N4 "$1" | tr -d ' ')
    bits=$(od -An -tu2 -j28 -N2 "$1" | tr -d ' ')
    if [ "$header" != "$2" ] || [ "$bits" != "$3" ]; then
        echo "$1: info header of $header bytes at $bits bits, expected $2 bytes at $3 bits" >&2
        exit 1
    fi
}
# Fails unless a bitmap's field at offset (a 4-byte number) holds value.
expect_field() { # file offset value what
    local found
    found=$(od -An -tu4 -j"$2" -N4 "$1" | tr -d ' ')
    if [ "$found" != "$3" ]; then
        echo "$1: $4 is $found, expected $3" >&2
        exit 1
    fi
}

gradient 14 7 '(i+j)/(w+h)' -type TrueColor PCX:truecolor.pcx
gradient 14 7 '(i+j)/(w+h)' -type Palette PCX:palette.pcx
gradient 16 7 '(i+j)/(w+h)' -type TrueColor BMP3:truecolor.bmp
gradient 16 6 '0.5' -type Palette -compress None BMP3:palette.bmp

# One picture behind the three info headers ImageMagick writes: BMP3 gives the
# 40-byte BITMAPINFOHEADER, BMP the 124-byte V5 header, and BMP without a
# rendering intent the 108-byte V4 header. 7 pixels make padded rows at 24 bits.
for depth in 8 24; do
    if [ "$depth" = 8 ]; then type=Palette; else type=TrueColor; fi
    gradient 7 18 '(i+j)/(w+h)' -type "$type" -compress None BMP3:"header40-${depth}bit.bmp"
    gradient 7 18 '(i+j)/(w+h)' -type "$type" -compress None -intent Undefined BMP:"header108-${depth}bit.bmp"
    gradient 7 18 '(i+j)/(w+h)' -type "$type" -compress None BMP:"header124-${depth}bit.bmp"
    for size in 40 108 124; do
        expect_bmp "header${size}-${depth}bit.bmp" "$size" "$depth"
    done
done

# Narrow widths, whose rows need 1 to 3 bytes of padding (or none). 18 rows
# give even a 1-pixel-wide picture more than 16 colours, so its palette
# stays 8-bit.
for width in 1 2 3 5 6; do
    gradient "$width" 18 '(i+j)/(w+h)' -type Palette -compress None BMP3:"width${width}-8bit.bmp"
    gradient "$width" 18 '(i+j)/(w+h)' -type TrueColor BMP3:"width${width}-24bit.bmp"
    translucent_gradient "$width" 18 -type TrueColorAlpha -define bmp3:alpha=true BMP3:"width${width}-32bit.bmp"
    for depth in 8 24 32; do
        expect_bmp "width${width}-${depth}bit.bmp" 40 "$depth"
    done
done

# Colours used 0 stands for the full palette of the depth, as GIMP writes
# it: ImageMagick's 256-entry palettes with the field set to 0.
for size in 40 124; do
    expect_field "header${size}-8bit.bmp" 46 256 "colours used"
    cp "header${size}-8bit.bmp" "colours-used-0-header${size}-8bit.bmp"
    printf '\0\0\0\0' | dd of="colours-used-0-header${size}-8bit.bmp" bs=1 seek=46 conv=notrunc status=none
done

# 32-bit pixels with alpha behind a V5 header (and one behind a V4 header),
# which ImageMagick stores as bit fields with the masks 00FF0000, 0000FF00,
# 000000FF, FF000000.
for width in 1 2 3 5 6; do
    translucent_gradient "$width" 18 -type TrueColorAlpha BMP:"bit-fields-width${width}-32bit.bmp"
done
translucent_gradient 5 18 -type TrueColorAlpha -intent Undefined BMP:bit-fields-v4-width5-32bit.bmp
for file in bit-fields-*-32bit.bmp; do
    case "$file" in
    *-v4-*) expect_bmp "$file" 108 32 ;;
    *) expect_bmp "$file" 124 32 ;;
    esac
    expect_field "$file" 30 3 "compression"
    expect_field "$file" 54 16711680 "red mask"
    expect_field "$file" 58 65280 "green mask"
    expect_field "$file" 62 255 "blue mask"
    expect_field "$file" 66 4278190080 "alpha mask"
done

rm -f ./*.rgb ./*.rgba
for file in *.pcx *.bmp; do
    case "$file" in
    *-32bit.bmp) convert "$file" -depth 8 "rgba:$file.rgba" ;;
    *) convert "$file" -depth 8 "rgb:$file.rgb" ;;
    esac
done
