// What a glTF output is written with, beside the export model it writes.
#pragma once

struct GltfWriteOptions {
    // KHR_mesh_quantization (GltfQuantize.h): positions and normals as
    // normalised integers, which readers must then support.
    bool quantize = false;
};
