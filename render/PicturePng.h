// A drawn picture as PNG bytes, by the PNG encoding of output/.
#pragma once

#include <vector>

#include "render/Picture.h"

// The picture as PNG: with its alpha channel, or as RGB when alpha is false.
std::vector<unsigned char> EncodePng(const Picture& picture, bool alpha);
