// What the two animation writers share: their settings.
#include "render/AnimationFile.h"

// Stores the settings and calls StartEncoder last, in the body, because an encoder may read width
// and height from the members.
AnimationFile::AnimationFile(const std::string& target, int pictureWidth, int pictureHeight, int milliseconds,
                             bool keepAlpha)
    : encoder(nullptr),
      path(target),
      width(pictureWidth),
      height(pictureHeight),
      frameMilliseconds(milliseconds),
      alpha(keepAlpha),
      added(0)
{
    encoder = StartEncoder();
}
