// PackArchive: a Quake II pack file. A 12-byte header ("PACK", the
// directory's offset and length) and a directory of 64-byte entries: a
// NUL-padded name of up to 56 bytes, the offset and the length of its data.
#pragma once

#include "ondo/archives/Archive.h"

namespace ondo {

class PackArchive : public Archive {
public:
    // Reads the directory from the stream, which must outlive the archive.
    // False with the reason when the directory breaks a rule; nothing is listed then.
    bool Open(Stream& stream, std::string& reason);

    bool ReadEntry(size_t index, std::vector<uint8_t>& bytes, std::string& reason) override;

private:
    struct Place {
        uint32_t offset;
        uint32_t length;
    };
    bool ReadDirectory(const std::vector<uint8_t>& directory, uint64_t fileSize, std::string& reason);

    // Back to the state of a closed archive.
    void Forget();

    Stream* stream_ = nullptr;
    std::vector<Place> places_;
};

} // namespace ondo
