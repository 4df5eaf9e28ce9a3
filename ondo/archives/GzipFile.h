// GzipFile: a gzip file (.gz) as an archive of one entry: its header (with
// the optional extra field, name, comment and header CRC), one member's
// deflate data, and the trailer's CRC-32 and size, all checked.
#pragma once

#include "ondo/archives/Archive.h"

namespace ondo {

class GzipFile : public Archive {
public:
    // Reads the header and trailer from the stream, which must outlive the
    // archive. The entry is named by the header's file name, else by
    // fallbackName (a caller passes the file's name without ".gz"). A name
    // that could lead out of a folder refuses the file, its one entry.
    bool Open(Stream& stream, const std::string& fallbackName, std::string& reason);

    // Inflates the member and checks its CRC-32 and size against the trailer.
    bool ReadEntry(size_t index, std::vector<uint8_t>& bytes, std::string& reason) override;

private:
    bool ReadHeader(const std::vector<uint8_t>& file, std::string& name, std::string& reason);

    Stream* stream_ = nullptr;
    size_t dataOffset_ = 0;
    uint32_t crc_ = 0;
};

} // namespace ondo
