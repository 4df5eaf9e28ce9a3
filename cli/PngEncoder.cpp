// EncodePng over stb_image_write, whose implementation is compiled here.
//
// stb_image_write's own deflate takes about 10 ms for a 256 x 256 skin,
// several times the rest of a conversion; the PNG's image data goes into
// deflate's stored blocks instead, through the compressor hook the library
// offers, and rows are left unfiltered, which only compression would use.
// The PNG is larger (width x height x channels plus a little) and is
// written at the speed of a copy.
#include "cli/PngEncoder.h"

#include <cstdlib>
#include <cstring>

namespace {

// A zlib stream (RFC 1950) of stored deflate blocks (RFC 1951), allocated
// with malloc, as stb_image_write frees it.
unsigned char* StoredZlib(unsigned char* data, int size, int* outSize, int /*quality*/)
{
    const int kBlock = 65535;
    const int blocks = size == 0 ? 1 : (size + kBlock - 1) / kBlock;
    const int total = 2 + blocks * 5 + size + 4;
    unsigned char* out = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(total)));
    if (!out)
        return nullptr;
    unsigned char* at = out;
    *at++ = 0x78; // deflate, 32 KiB window
    *at++ = 0x01; // no preset dictionary, fastest; 0x7801 is a multiple of 31
    for (int block = 0, offset = 0; block < blocks; ++block) {
        const int length = size - offset < kBlock ? size - offset : kBlock;
        *at++ = block == blocks - 1 ? 1 : 0; // final flag, type 0: stored
        *at++ = static_cast<unsigned char>(length);
        *at++ = static_cast<unsigned char>(length >> 8);
        *at++ = static_cast<unsigned char>(~length);
        *at++ = static_cast<unsigned char>(~length >> 8);
        std::memcpy(at, data + offset, static_cast<size_t>(length));
        at += length;
        offset += length;
    }
    // Adler-32 of the data, most significant byte first.
    uint32_t a = 1, b = 0;
    for (int i = 0; i < size; ++i) {
        a = (a + data[i]) % 65521;
        b = (b + a) % 65521;
    }
    const uint32_t adler = b << 16 | a;
    for (int shift = 24; shift >= 0; shift -= 8)
        *at++ = static_cast<unsigned char>(adler >> shift);
    *outSize = total;
    return out;
}

void AppendBytes(void* context, void* data, int size)
{
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

} // namespace

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#define STBIW_ZLIB_COMPRESS StoredZlib
#include <stb_image_write.h>

std::vector<uint8_t> EncodePng(const SkinImage& image)
{
    std::vector<uint8_t> png;
    stbi_write_force_png_filter = 0;
    stbi_write_png_to_func(AppendBytes, &png, image.width, image.height, image.channels, image.pixels.data(),
                           image.width * image.channels);
    return png;
}
