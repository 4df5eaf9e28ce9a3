// What the output of a render may be: a name whose ending says what is
// written, and none of the files the picture is drawn from.
#pragma once

#include <string>
#include <vector>

#include "render/RenderJob.h"

// ".png" for a still and a sheet, ".webp" for an animation (on Windows the
// name its numbered PNG pictures are made from).
const char* OutputEnding(RenderKind kind);

// Whether path ends in ending, compared without regard to ASCII case.
bool HasEnding(const std::string& path, const char* ending);

// The files the request names: the model, the weapon and the skins given.
std::vector<InputFile> GivenInputs(const RenderRequest& request);

// The one of inputs that path names, through links and other names too;
// null for none (a path that does not exist names none).
const InputFile* InputNamedBy(const std::vector<InputFile>& inputs, const std::string& path);
