// RenderOutput: the endings of the three kinds, and files compared by identity.
#include "render/RenderOutput.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <system_error>

const char* OutputEnding(RenderKind kind) { return kind == RenderKind::Animation ? ".webp" : ".png"; }

bool HasEnding(const std::string& path, const char* ending)
{
    const size_t length = std::strlen(ending);
    return path.size() >= length &&
           std::equal(ending, ending + length, path.end() - static_cast<std::ptrdiff_t>(length), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

std::vector<InputFile> GivenInputs(const RenderRequest& request)
{
    std::vector<InputFile> inputs;
    const InputFile all[] = {{"the model", request.model},
                             {"the model's skin", request.skin},
                             {"the weapon", request.weapon},
                             {"the weapon's skin", request.weaponSkin}};
    for (const InputFile& input : all) {
        if (!input.path.empty())
            inputs.push_back(input);
    }
    return inputs;
}

const InputFile* InputNamedBy(const std::vector<InputFile>& inputs, const std::string& path)
{
    for (const InputFile& input : inputs) {
        std::error_code failure;
        if (std::filesystem::equivalent(input.path, path, failure) && !failure)
            return &input;
    }
    return nullptr;
}
