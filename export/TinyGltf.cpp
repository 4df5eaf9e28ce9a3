// The implementation of tinygltf, compiled once, here.
#define TINYGLTF_IMPLEMENTATION
#include <tiny_gltf.h>
