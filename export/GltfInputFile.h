// The bytes of a glTF file to read: a file on disk mapped into memory where
// it lies, so that a GLB of many frames is neither copied nor held twice;
// one inside an archive (or that cannot be mapped) read whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class GltfFileBytes {
public:
    GltfFileBytes() = default;
    ~GltfFileBytes();
    GltfFileBytes(const GltfFileBytes&) = delete;
    GltfFileBytes& operator=(const GltfFileBytes&) = delete;

    // False with the reason when the file cannot be read.
    bool Read(const std::string& path, std::string& error);

    const uint8_t* Data() const { return view_ ? view_ : read_.data(); }
    size_t Size() const { return view_ ? viewSize_ : read_.size(); }

private:
    bool Map(const std::string& path);

    const uint8_t* view_ = nullptr; // the mapped file, or null
    size_t viewSize_ = 0;
    std::vector<uint8_t> read_;
};
