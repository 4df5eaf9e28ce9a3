// Loading the stage's meshes and skins, one path for the viewer and the
// off-screen pictures: a mesh at a scale with its animator playing all its
// frames, and a skin by the decoder its file's ending names.
#pragma once

#include <windows.h>

#include <GL/gl.h>

#include <string>

#include "ondo/md2/MD2Animator.h"
#include "ondo/md2/MD2Model.h"
#include "ondo/textures/ImageLimits.h"

// Binds the animator to the model and plays all its frames from the first.
void PlayAllFrames(ondo::MD2Model& model, ondo::MD2Animator& animator);

// Loads the mesh file at scale and plays all its frames; false when it does
// not load, with the model and the animator left as they were.
bool LoadStageMesh(const char* path, float scale, ondo::MD2Model& model, ondo::MD2Animator& animator);
// The same from a resource of type "MD2" of module; the animator is bound
// whether the resource loaded or not.
void LoadStageMeshResource(WORD id, HMODULE module, float scale, ondo::MD2Model& model, ondo::MD2Animator& animator);

// Loads the skin file into slot, deleting the texture the slot held, and
// sets cutOut to whether it has texels under half alpha; false when no
// decoder reads its ending, it does not open or it does not decode (a skin
// of more pixels than a square of largestSquare is not decoded), with the
// slot and cutOut as they were and the reason in failure.
bool LoadStageSkin(const char* path, GLuint& slot, bool& cutOut, std::string& failure,
                   DWORD largestSquare = ondo::kLargestSkinSquare);
