// TextureLoader: turns an image in a file, a resource or any Stream into an
// OpenGL 2D texture. Derived classes decode one image format each; the loader
// converts the pixels, brings the size down to a supported power of two and
// uploads them.
#pragma once

#include <windows.h>

#include <GL/gl.h>

#include <string>
#include <vector>

#include "ondo/streams/Stream.h"
#include "ondo/textures/ImageLimits.h"

namespace ondo {

// Width and height of a decoded image, in pixels.
struct ImageSize {
    LONG width;
    LONG height;
};

// What LoadFromStream uploads: a decoded image whose pixels cover its size.
struct DecodedImage {
    std::vector<BYTE> pixels;
    std::vector<BYTE> palette;
    ImageSize size = {0, 0};
    DWORD bitsPerPixel = 0;
};

class TextureLoader {
public:
    virtual ~TextureLoader() = default;

    // Decodes an image into pixels (top row first, rows tightly packed; 24-bit
    // pixels blue, green, red; 32-bit blue, green, red, alpha) and palette
    // (4-byte entries blue, green, red, reserved; empty when there is none).
    // Receives both arrays empty; nonzero on success.
    virtual int Decode(Stream& stream, std::vector<BYTE>& pixels, std::vector<BYTE>& palette, ImageSize& size,
                       DWORD& bitsPerPixel) = 0;

    // The most pixels an image may have, as the side of a square
    // (kLargestSkinSquare unless set); Decode refuses a larger image, or one
    // with a side longer than kLongestSkinSide, from its header.
    void SetLargestSquare(DWORD side) { largestSquare_ = side; }
    DWORD LargestSquare() const { return largestSquare_; }

    // Why the last Decode failed, in words a user can read; empty after a
    // success, and where the decoder has no words for the failure.
    const std::string& FailureReason() const { return failureReason_; }

    // Decode, then check that the size is positive and the pixels cover it;
    // nonzero on success. Makes no OpenGL call.
    int DecodeImage(Stream& stream, DecodedImage& image);

    // Each returns the new texture's name, or 0 on failure. A context must be current.
    GLuint LoadFromStream(Stream& stream);
    GLuint LoadFromFile(LPCSTR path);
    // LoadFromStream, telling also whether the image has cut-out texels (HasCutOutTexels).
    GLuint LoadFromStream(Stream& stream, bool& cutOut);
    GLuint LoadFromResource(LPCSTR name, LPCSTR type, HMODULE module = nullptr);
    GLuint LoadFromResource(WORD id, LPCSTR type, HMODULE module = nullptr);

    // Uploads an image as a new texture, left bound to GL_TEXTURE_2D. An 8-bit
    // image with a palette is expanded through it; indices at or beyond
    // paletteEntries take black. Returns 0 for unsupported depths or sizes.
    static GLuint Upload(LONG width, LONG height, DWORD bitsPerPixel, const BYTE* pixels, const BYTE* palette,
                         DWORD paletteEntries = 256);

protected:
    // Sets the reason and returns 0, Decode's failure.
    int Fail(std::string reason);
    // Whether an image of width x height pixels is within the limits; if
    // not, the reason is set.
    bool SizeWithinLimits(uint64_t width, uint64_t height);
    void ClearFailure() { failureReason_.clear(); }

private:
    GLuint LoadFromStream(Stream& stream, bool* cutOut);

    DWORD largestSquare_ = kLargestSkinSquare;
    std::string failureReason_;
};

// Whether a decoded image has texels under half alpha (below 128 of 255),
// which are left out where it is drawn: only 32-bit images carry alpha.
bool HasCutOutTexels(const DecodedImage& image);

// Deletes the texture if the name is one, and sets the name to 0.
void DeleteTexture(GLuint& name);

} // namespace ondo
