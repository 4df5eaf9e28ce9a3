// Access to the committed assets in viewer/resources and a little-endian
// reader for looking inside them.
#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace assettest {

using Bytes = std::vector<uint8_t>;

inline std::string CommittedPath(const std::string& name) { return std::string(MD2_RESOURCE_DIR) + "/" + name; }

inline Bytes ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline Bytes Committed(const std::string& name) { return ReadFile(CommittedPath(name)); }

// Reads little-endian values; reading past the end yields zero and sets `overrun`.
class Reader {
public:
    explicit Reader(const Bytes& bytes) : bytes_(bytes) { }

    template <typename T>
    T At(size_t offset)
    {
        T value{};
        if (offset + sizeof(T) > bytes_.size()) {
            overrun = true;
            return value;
        }
        std::memcpy(&value, &bytes_[offset], sizeof(T));
        return value;
    }
    int32_t Int(size_t offset) { return At<int32_t>(offset); }
    int16_t Short(size_t offset) { return At<int16_t>(offset); }
    uint16_t Word(size_t offset) { return At<uint16_t>(offset); }
    uint8_t Byte(size_t offset) { return At<uint8_t>(offset); }
    float Float(size_t offset) { return At<float>(offset); }

    bool overrun = false;

private:
    const Bytes& bytes_;
};

} // namespace assettest
