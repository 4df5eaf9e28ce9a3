// Animations as numbered PNG files, where no WebP encoder is built in: the
// name given loses its ending and each picture gets "-NNN.png".
#include "render/AnimationFile.h"

#include <cstdio>

#include "output/OutputFile.h"
#include "render/PicturePng.h"

namespace {

std::string NumberedPath(const std::string& path, int number)
{
    const size_t slash = path.find_last_of("/\\");
    const size_t dot = path.find_last_of('.');
    const std::string stem =
        (dot != std::string::npos && (slash == std::string::npos || dot > slash)) ? path.substr(0, dot) : path;
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, "-%03d.png", number);
    return stem + suffix;
}

} // namespace

struct AnimationFile::Encoder { };

// Each picture is written as it comes: there is nothing to start.
AnimationFile::Encoder* AnimationFile::StartEncoder() const { return nullptr; }

AnimationFile::~AnimationFile() { }

bool AnimationFile::Add(const Picture& picture, std::string& error)
{
    const std::string numbered = NumberedPath(path, added);
    if (!WriteWholeFile(numbered, EncodePng(picture, alpha), error)) {
        error = numbered + ": " + error;
        return false;
    }
    ++added;
    return true;
}

bool AnimationFile::Finish(std::string& error)
{
    if (added == 0) {
        error = "no pictures to write";
        return false;
    }
    return true;
}

std::string AnimationFile::Describe() const { return NumberedPath(path, 0) + " ..."; }
