// The stage's constants and the OpenGL state it sets once per rendering
// context: the material, the two lights and the fog parameters, as the
// viewer's start-up sets them.
#pragma once

// Light 0, directional from above the front right; also the shadow's light.
extern const float sceneLightPosition[4];
// The floor at start-up, just under the default model's feet.
const float sceneFloorHeight = -0.7f;
// MD2 units to scene units.
const float sceneModelScale = 0.03f;
// The projection of the frame: field of view in degrees, near and far planes.
const float sceneFieldOfView = 30.0f;
const float sceneNearPlane = 0.1f;
const float sceneFarPlane = 20.0f;
// A skin's texels under this alpha are left out of the models and their
// reflection and shadow; glTF's MASK cutoff, which keeps alpha at or above it.
const float sceneAlphaCutoff = 0.5f;

// The front faces' specular colour and shininess.
void SetSceneMaterial();
// Light 0 at lightPosition and the warm light 1 from behind, both enabled;
// the modelview matrix is the identity, so the positions are in eye space.
void SetSceneLights(const float lightPosition[4]);
// Fog density and colour; whether fog is on is decided per frame.
void SetSceneFogParameters();

// The view that start-up resets to (the Reset view command).
const float sceneStartYaw = -90.0f;
const float sceneStartPitch = 0.0f;
const float sceneStartDistance = 4.5f;
