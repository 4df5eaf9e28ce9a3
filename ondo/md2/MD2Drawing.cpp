// Drawing one frame in immediate mode, through the GL command strips and fans
// or through the plain triangle list.
#include "ondo/md2/MD2Model.h"

namespace ondo {
namespace {

// Texel coordinate over skin size; a skin size of 0 gives 0 rather than a
// division by zero.
float NormalisedTexCoord(int16_t texel, int32_t skinSize)
{
    if (skinSize == 0)
        return 0.0f;
    return static_cast<float>(texel) / static_cast<float>(skinSize);
}

} // namespace

void MD2Model::DrawGLCommands(const MD2Frame& frame) const
{
    for (const MD2GLCommand& command : glCommands) {
        glBegin(command.primitive);
        for (size_t j = 0; j < command.vertexIndices.size(); ++j) {
            const MD2Vertex& vertex = frame.vertices[command.vertexIndices[j]];
            glTexCoord2f(command.texCoords[j][0], command.texCoords[j][1]);
            glNormal3fv(vertex.normal);
            glVertex3fv(vertex.position);
        }
        glEnd();
    }
}

void MD2Model::DrawTriangles(const MD2Frame& frame) const
{
    glBegin(GL_TRIANGLES);
    for (uint32_t i = 0; i < static_cast<uint32_t>(header.numTriangles); ++i) {
        const MD2Triangle& triangle = triangles[i];
        for (int k = 0; k < 3; ++k) {
            const MD2TexCoord& texCoord = texCoords[triangle.texCoordIndex[k]];
            const MD2Vertex& vertex = frame.vertices[triangle.vertexIndex[k]];
            glTexCoord2f(NormalisedTexCoord(texCoord.s, header.skinWidth),
                         NormalisedTexCoord(texCoord.t, header.skinHeight));
            glNormal3fv(vertex.normal);
            glVertex3fv(vertex.position);
        }
    }
    glEnd();
}

} // namespace ondo
