// ZipArchive: a zip file (a pk3 is one). The end-of-central-directory record
// is found searching back from the end, the central directory lists the
// entries, and each entry's data follows its local header. Entries are
// stored (method 0) or deflated (method 8); zip64, encryption, archives split
// over disks and other methods are refused with a reason.
#pragma once

#include "ondo/archives/Archive.h"

namespace ondo {

class ZipArchive : public Archive {
public:
    // Reads the central directory from the stream, which must outlive the
    // archive. False with the reason when it breaks a rule; nothing is listed then.
    bool Open(Stream& stream, std::string& reason);

    // Reads and checks the local header, inflates, checks the size and CRC-32.
    bool ReadEntry(size_t index, std::vector<uint8_t>& bytes, std::string& reason) override;

private:
    struct Place {
        uint16_t method;
        uint32_t crc;
        uint32_t compressedSize;
        uint32_t localHeaderOffset;
    };
    bool ReadCentralDirectory(const std::vector<uint8_t>& directory, uint32_t count, std::string& reason);
    bool ReadCentralEntry(const std::vector<uint8_t>& directory, size_t& at, std::string& reason);
    bool LocateData(const Place& place, uint64_t& dataOffset, std::string& reason);

    // Back to the state of a closed archive.
    void Forget();

    Stream* stream_ = nullptr;
    uint64_t fileSize_ = 0;
    std::vector<Place> places_;
};

} // namespace ondo
