// What refuses a request's meshes without any OpenGL, in RenderJob's words
// and order: a mesh that does not load, a model without frames, a thumbnail
// of more triangles than it draws. RenderJob refuses with these words; on
// Linux the programs that hand their command line to a drawing program
// (DrawingProgram.h) check the meshes here first, as outlines, so that a
// refused file is answered before OSMesa and LLVM are loaded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/RenderJob.h"
#include "ondo/md2/MD2Model.h"

// "PATH: not an MD2 model that loads: REASON".
std::string NotAModelThatLoads(const std::string& path, const char* reason);

// "PATH: CAVEAT" for a mesh read although it does not say it is an MD2 file
// of version 8; empty for one that says so.
std::string FormatWarning(const std::string& path, const ondo::MD2Header& header);

// "MODEL: the model has no frames".
std::string NoFrames(const std::string& model);

// False, with the count and the limit in error, when the request is a
// thumbnail and its meshes hold more triangles than a thumbnail draws.
bool WithinThumbnailTriangles(const RenderRequest& request, uint64_t triangles, std::string& error);

// The request's model and weapon read as outlines: false with the refusal
// RenderJob would give, warnings holding what it would have warned of by
// then; true when the meshes are fit to draw.
bool CheckMeshes(const RenderRequest& request, std::string& error, std::vector<std::string>& warnings);
