// MD2Model: construction, clearing and the queries of a loaded model.
#include "ondo/md2/MD2Model.h"

#include <cstring>

namespace ondo {
namespace {

const char kNoModel[] = "no model is loaded";

template <class Records>
auto DataOrNull(Records& records) -> decltype(records.data())
{
    return records.empty() ? nullptr : records.data();
}

// Frees the storage of a vector, which clear() keeps.
template <class T>
void Release(std::vector<T>& records)
{
    std::vector<T>().swap(records);
}

} // namespace

MD2Model::MD2Model() : header(), lightingEnabled(1), loadFailure(), glCommandFallback()
{
    std::strcpy(glCommandFallback, kNoModel);
}

MD2Model::~MD2Model() = default;

void MD2Model::Clear()
{
    Release(triangles);
    Release(frames);
    Release(texCoords);
    skins.reset();
    Release(sequences);
    Release(glCommands);
    std::strcpy(glCommandFallback, kNoModel);
    header = MD2Header();
}

const char* MD2Model::GetLoadFailure() const { return loadFailure; }

const char* MD2Model::GetGLCommandFallback() const { return glCommandFallback; }

bool MD2Model::DrawsGLCommands() const { return glCommandFallback[0] == '\0'; }

uint32_t MD2Model::GetFrameCount() const { return static_cast<uint32_t>(header.numFrames); }

void MD2Model::GetFrameName(uint32_t index, char* out) const
{
    out[0] = '\0';
    if (index >= GetFrameCount())
        return;
    const char* name = frames[index].name;
    size_t length = 0;
    while (length < sizeof frames[index].name && name[length] != '\0')
        ++length;
    std::memcpy(out, name, length);
    out[length] = '\0';
}

uint32_t MD2Model::GetSequenceCount() const { return static_cast<uint32_t>(sequences.size()); }

void MD2Model::GetSequence(uint32_t index, MD2Sequence& out) const { out = sequences[index]; }

void MD2Model::GetBounds(uint32_t frameIndex, float min[3], float max[3]) const
{
    if (frameIndex >= GetFrameCount())
        return;
    const float largest = 3.4028235e38f;
    for (int axis = 0; axis < 3; ++axis) {
        min[axis] = largest;
        max[axis] = -largest;
    }
    const MD2Frame& frame = frames[frameIndex];
    for (uint32_t i = 0; i < static_cast<uint32_t>(header.numVertices); ++i) {
        for (int axis = 0; axis < 3; ++axis) {
            const float coordinate = frame.vertices[i].position[axis];
            if (coordinate < min[axis])
                min[axis] = coordinate;
            if (coordinate > max[axis])
                max[axis] = coordinate;
        }
    }
}

void MD2Model::SetLighting(uint32_t flag) { lightingEnabled = flag; }

const MD2Triangle* MD2Model::GetTriangles() const { return DataOrNull(triangles); }

const MD2TexCoord* MD2Model::GetTexCoords() const { return DataOrNull(texCoords); }

const MD2SkinName* MD2Model::GetSkins() const { return skins.get(); }

const MD2Sequence* MD2Model::GetSequences() const { return DataOrNull(sequences); }

const std::vector<MD2GLCommand>& MD2Model::GetGLCommands() const { return glCommands; }

} // namespace ondo
