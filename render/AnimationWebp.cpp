// Animated WebP through libwebp's WebPAnimEncoder: lossless pictures, each
// shown for the same time, looping forever.
#include "render/AnimationFile.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include "output/OutputFile.h"

struct AnimationFile::Encoder {
    WebPAnimEncoder* animation = nullptr;
    WebPConfig config;
    bool failed = false;
};

AnimationFile::Encoder* AnimationFile::StartEncoder() const
{
    Encoder* started = new Encoder;
    WebPAnimEncoderOptions options;
    if (!WebPAnimEncoderOptionsInit(&options) || !WebPConfigInit(&started->config)) {
        started->failed = true;
        return started;
    }
    options.anim_params.loop_count = 0;
    started->config.lossless = 1;
    started->config.quality = 50;
    started->config.method = 2;
    started->animation = WebPAnimEncoderNew(width, height, &options);
    started->failed = started->animation == nullptr;
    return started;
}

AnimationFile::~AnimationFile()
{
    if (encoder->animation)
        WebPAnimEncoderDelete(encoder->animation);
    delete encoder;
}

bool AnimationFile::Add(const Picture& picture, std::string& error)
{
    if (encoder->failed || picture.width != width || picture.height != height) {
        error = "the WebP encoder cannot take the picture";
        return false;
    }
    WebPPicture frame;
    if (!WebPPictureInit(&frame)) {
        error = "the WebP encoder cannot take the picture";
        return false;
    }
    frame.use_argb = 1;
    frame.width = width;
    frame.height = height;
    int imported = 0;
    if (alpha) {
        imported = WebPPictureImportRGBA(&frame, picture.rgba.data(), width * 4);
    } else {
        imported = WebPPictureImportRGBX(&frame, picture.rgba.data(), width * 4);
    }
    const bool ok =
        imported && WebPAnimEncoderAdd(encoder->animation, &frame, added * frameMilliseconds, &encoder->config);
    if (!ok)
        error = WebPAnimEncoderGetError(encoder->animation);
    WebPPictureFree(&frame);
    ++added;
    return ok;
}

bool AnimationFile::Finish(std::string& error)
{
    if (encoder->failed || added == 0) {
        error = "no pictures to write";
        return false;
    }
    // A last call with no picture gives the last one its duration.
    if (!WebPAnimEncoderAdd(encoder->animation, nullptr, added * frameMilliseconds, &encoder->config)) {
        error = WebPAnimEncoderGetError(encoder->animation);
        return false;
    }
    WebPData data;
    WebPDataInit(&data);
    if (!WebPAnimEncoderAssemble(encoder->animation, &data)) {
        error = WebPAnimEncoderGetError(encoder->animation);
        return false;
    }
    const std::vector<unsigned char> bytes(data.bytes, data.bytes + data.size);
    WebPDataClear(&data);
    return WriteWholeFile(path, bytes, error);
}

std::string AnimationFile::Describe() const { return path; }
