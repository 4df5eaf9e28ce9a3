// MD2Model: one animated model of the MD2 format (ident "IDP2", version 8)
// held in memory: every frame decoded to scene positions (Y up) with normals
// computed from the triangles, the GL command strips and fans, and the named
// sequences that the frame names spell.
#pragma once

#include <windows.h>

#include <GL/gl.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace ondo {

// The 68-byte file header, as read.
struct MD2Header {
    char ident[4];
    int32_t version;
    int32_t skinWidth;
    int32_t skinHeight;
    int32_t frameSize;
    int32_t numSkins;
    int32_t numVertices;
    int32_t numTexCoords;
    int32_t numTriangles;
    int32_t numGLCommands; // length of the command list in 32-bit words
    int32_t numFrames;
    int32_t offsetSkins;
    int32_t offsetTexCoords;
    int32_t offsetTriangles;
    int32_t offsetFrames;
    int32_t offsetGLCommands;
    int32_t offsetEnd;
};

// Texture coordinate in texels of the skin.
struct MD2TexCoord {
    int16_t s;
    int16_t t;
};

struct MD2Triangle {
    int16_t vertexIndex[3];
    int16_t texCoordIndex[3];
};

struct MD2Vertex {
    float position[3]; // scene units, Y up
    float normal[3];   // unit length, or zero for a vertex without area around it
};

struct MD2Frame {
    float scale[3];
    float translate[3];
    char name[16];                         // not terminated when all 16 characters are used
    std::unique_ptr<MD2Vertex[]> vertices; // numVertices entries
};

// A stored skin name: 64 bytes of the file and a NUL after them.
using MD2SkinName = char[65];

// A run of frames sharing a base name: the name without its trailing digits.
struct MD2Sequence {
    char name[20];
    uint32_t firstFrame;
    uint32_t lastFrame; // inclusive
};

// One triangle strip or fan of the GL command list.
struct MD2GLCommand {
    GLenum primitive;                            // GL_TRIANGLE_STRIP or GL_TRIANGLE_FAN
    std::vector<std::array<float, 2>> texCoords; // s, t from 0 to 1 across the skin
    std::vector<int32_t> vertexIndices;
};

class MD2Source;

class MD2Model {
public:
    MD2Model();
    virtual ~MD2Model();
    MD2Model(const MD2Model&) = delete;
    MD2Model& operator=(const MD2Model&) = delete;

    // Each returns 1 when loaded. A source that cannot be opened, or whose
    // contents do not form a model that can be drawn safely, yields 0 and
    // leaves the model as it was. Positions are multiplied by scale. A file's
    // path may go through an archive (ondo/files/GamePaths.h).
    int LoadFromFile(const char* path, float scale);
    int LoadFromResource(LPCSTR name, LPCSTR type, HMODULE module, float scale);
    int LoadFromMemory(const void* bytes, uint32_t byteCount, float scale);
    // Loads only that frame of the file, as the copy of the file that holds
    // it alone would load: one frame, the file's other blocks as they are.
    int LoadFrameFromFile(const char* path, float scale, uint32_t frame);
    int LoadFrameFromMemory(const void* bytes, uint32_t byteCount, float scale, uint32_t frame);
    void Clear();

    // Why the last load returned 0, in words that name the count, offset or
    // index that does not fit, with the numbers; "" after a successful load
    // and before any.
    const char* GetLoadFailure() const;
    // "" when the model draws its GL command list; otherwise why it draws
    // through its triangles instead ("the file has no GL commands", "command
    // 4 names vertex 812 of 400", ...), or "no model is loaded".
    const char* GetGLCommandFallback() const;
    // Whether drawing sends the GL command strips and fans (true) or the
    // triangles (false).
    bool DrawsGLCommands() const;

    uint32_t GetFrameCount() const;
    // Writes the frame's name (out holds at least 17 characters); empty for no such frame.
    void GetFrameName(uint32_t index, char* out) const;
    uint32_t GetSequenceCount() const;
    // index must be below GetSequenceCount().
    void GetSequence(uint32_t index, MD2Sequence& out) const;
    // Writes nothing for no such frame.
    void GetBounds(uint32_t frameIndex, float min[3], float max[3]) const;
    void SetLighting(uint32_t flag);

    // The arrays of a loaded model, null when it has none: GetFrameCount()
    // frames, and header.numTriangles, numTexCoords and numSkins records.
    const MD2Frame* GetFrames() const;
    // For a caller that changes the positions in place, as a rescale does.
    MD2Frame* GetFrames();
    const MD2Triangle* GetTriangles() const;
    const MD2TexCoord* GetTexCoords() const;
    const MD2SkinName* GetSkins() const;
    // GetSequenceCount() records.
    const MD2Sequence* GetSequences() const;
    const std::vector<MD2GLCommand>& GetGLCommands() const;

    // Send a frame with the model's vertex count in immediate mode.
    void DrawTriangles(const MD2Frame& frame) const;
    void DrawGLCommands(const MD2Frame& frame) const;

    MD2Header header;
    uint32_t lightingEnabled;

    // Room for a reason in words, its terminating NUL included.
    static constexpr size_t kReasonSize = 192;

private:
    int Load(MD2Source& source, float scale);
    int LoadThroughArchive(const char* path, float scale);
    bool LoadOneFrameCopy(MD2Source& source, float scale, uint32_t frame, int& loaded);
    int LoadKeptFrame(std::vector<uint8_t>& bytes, float scale, uint32_t frame);
    int Refuse();
    int ReadBlocks(MD2Source& source, float scale);
    int ReadFrames(MD2Source& source, float scale);
    void ReadGLCommands(MD2Source& source);
    void BuildSequences();
    void TakeContentOf(MD2Model& other);

    std::vector<MD2Triangle> triangles;
    std::vector<MD2Frame> frames;
    std::vector<MD2TexCoord> texCoords;
    std::unique_ptr<MD2SkinName[]> skins; // null without skins
    std::vector<MD2GLCommand> glCommands;
    std::vector<MD2Sequence> sequences;

    char loadFailure[kReasonSize];       // of the last load
    char glCommandFallback[kReasonSize]; // of the content held
};

// Inline: every blend and every drawn frame looks the frames up.
inline const MD2Frame* MD2Model::GetFrames() const { return frames.empty() ? nullptr : frames.data(); }

inline MD2Frame* MD2Model::GetFrames() { return frames.empty() ? nullptr : frames.data(); }

} // namespace ondo
