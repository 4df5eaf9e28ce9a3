// Animated pictures: a sequence of pictures of one size shown at a steady
// rate. Linux writes one animated WebP file through libwebp's animation
// encoder (AnimationWebp.cpp); Windows writes numbered PNG files beside the
// name given (AnimationPng.cpp: out.webp becomes out-000.png, out-001.png, ...).
#pragma once

#include <string>
#include <vector>

#include "render/Picture.h"

class AnimationFile {
public:
    // Starts an animation of width by height pictures, each shown for
    // frameMilliseconds; alpha keeps the pictures' alpha.
    AnimationFile(const std::string& path, int width, int height, int frameMilliseconds, bool alpha);
    ~AnimationFile();
    AnimationFile(const AnimationFile&) = delete;
    AnimationFile& operator=(const AnimationFile&) = delete;

    bool Add(const Picture& picture, std::string& error);
    // Writes what was added; false with a reason when it cannot.
    bool Finish(std::string& error);
    // The files it writes, for messages: one path, or the first numbered one.
    std::string Describe() const;

private:
    struct Encoder;
    // The encoder of the host's format, made once the settings are set.
    Encoder* StartEncoder() const;

    Encoder* encoder;
    std::string path;
    int width;
    int height;
    int frameMilliseconds;
    bool alpha;
    int added;
};
