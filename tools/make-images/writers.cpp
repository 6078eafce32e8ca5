// Little-endian encoders for the .bmp and .ico layouts.
#include "writers.h"

#include <fstream>

namespace images {
namespace {

void put16(Bytes& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
void put32(Bytes& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
std::uint32_t u32(int v) { return static_cast<std::uint32_t>(v); }

// The 40-byte information header.
void putInfoHeader(Bytes& out, int width, int height, int bits, int tableEntries, std::uint32_t imageBytes) {
    put32(out, 40);
    put32(out, u32(width));
    put32(out, u32(height));
    put16(out, 1);
    put16(out, u32(bits));
    put32(out, 0);  // no compression
    put32(out, imageBytes);
    put32(out, 2835);  // 72 dots per inch
    put32(out, 2835);
    put32(out, u32(tableEntries));
    put32(out, u32(tableEntries));
}

}  // namespace

Bytes encodeBmp(const IndexedImage& image) {
    const int stride = (image.width + 3) & ~3;
    const int tableBytes = static_cast<int>(image.table.size()) * 4;
    const std::uint32_t pixelBytes = u32(stride * image.height);
    const std::uint32_t offset = u32(14 + 40 + tableBytes);
    Bytes out;
    out.push_back('B');
    out.push_back('M');
    put32(out, offset + pixelBytes);
    put32(out, 0);
    put32(out, offset);
    putInfoHeader(out, image.width, image.height, 8, static_cast<int>(image.table.size()), pixelBytes);
    for (const Rgb8& c : image.table) {
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
        out.push_back(0);
    }
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < stride; ++x) out.push_back(x < image.width ? image.indices[y * image.width + x] : 0);
    }
    return out;
}

Bytes encodeIco(const std::vector<IconImage>& images) {
    std::vector<Bytes> bodies;
    for (const IconImage& img : images) {
        const int stride = (img.size * 3 + 3) & ~3;
        const int maskStride = ((img.size + 31) / 32) * 4;
        Bytes body;
        // The height counts the color rows and the mask rows together.
        putInfoHeader(body, img.size, img.size * 2, 24, 0, u32((stride + maskStride) * img.size));
        for (int y = img.size - 1; y >= 0; --y) {
            for (int x = 0; x < img.size; ++x) {
                const Rgb8& c = img.pixels[y * img.size + x];
                body.push_back(c.b);
                body.push_back(c.g);
                body.push_back(c.r);
            }
            for (int pad = img.size * 3; pad < stride; ++pad) body.push_back(0);
        }
        body.insert(body.end(), static_cast<std::size_t>(maskStride * img.size), 0);  // every mask bit clear
        bodies.push_back(std::move(body));
    }
    Bytes out;
    put16(out, 0);
    put16(out, 1);  // icon
    put16(out, u32(static_cast<int>(images.size())));
    std::uint32_t offset = u32(6 + 16 * static_cast<int>(images.size()));
    for (std::size_t i = 0; i < images.size(); ++i) {
        out.push_back(static_cast<std::uint8_t>(images[i].size));
        out.push_back(static_cast<std::uint8_t>(images[i].size));
        out.push_back(0);  // no palette
        out.push_back(0);
        put16(out, 1);   // planes
        put16(out, 24);  // bits per pixel
        put32(out, u32(static_cast<int>(bodies[i].size())));
        put32(out, offset);
        offset += u32(static_cast<int>(bodies[i].size()));
    }
    for (const Bytes& b : bodies) out.insert(out.end(), b.begin(), b.end());
    return out;
}

bool writeFile(const std::string& path, const Bytes& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

}  // namespace images
