// The application icon: five square sizes, each 32-bit RGBA.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// A file that can't be opened gives an empty vector rather than an error here; the size assertion
// or the first at() in the callers then fails the test.
Bytes ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Reads `width` bytes, at most 4, starting from the last, which is the most significant: 20 00 in
// hexadecimal gives 0x0020, or 32. An offset past the end makes at() throw, which fails the test
// instead of reading stray memory.
std::uint32_t Little(const Bytes& b, std::size_t at, int width)
{
    std::uint32_t v = 0;
    for (int i = width - 1; i >= 0; --i)
        v = (v << 8) | b.at(at + i);
    return v;
}

// PNG stores its numbers most significant byte first, the reverse of the ICO directory around it.
std::uint32_t Big32(const Bytes& b, std::size_t at)
{
    return (std::uint32_t(b.at(at)) << 24) | (b.at(at + 1) << 16) | (b.at(at + 2) << 8) | b.at(at + 3);
}

// Width, height, bit depth and colour type from a PNG's header.
struct PngHeader {
    std::uint32_t width;
    std::uint32_t height;
    int depth;
    int colourType;
};

PngHeader ReadPngHeader(const Bytes& b, std::size_t at)
{
    static const unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (std::size_t i = 0; i < sizeof kSignature; ++i) {
        if (b.at(at + i) != kSignature[i])
            throw std::runtime_error("not a PNG");
    }
    // The offsets count from the start of the PNG: 8 bytes of signature, then 4 of chunk length
    // and 4 of chunk type, so the header's data begins at 16.
    return {Big32(b, at + 16), Big32(b, at + 20), b.at(at + 24), b.at(at + 25)};
}

}  // namespace

TEST(ApplicationIcon, IcoHoldsFiveSizesAt32Bits)
{
    const Bytes ico = ReadFile(QUINTARO_ICON_DIR "/quintaro.ico");
    ASSERT_GE(ico.size(), 6u);
    EXPECT_EQ(Little(ico, 0, 2), 0u);  // reserved
    EXPECT_EQ(Little(ico, 2, 2), 1u);  // icon, not cursor
    ASSERT_EQ(Little(ico, 4, 2), 5u);

    std::set<std::uint32_t> sizes;
    for (std::size_t i = 0; i < 5; ++i) {
        // The directory follows a 6-byte header and has 16 bytes per entry, so the third entry (i
        // = 2) starts at 38.
        const std::size_t entry = 6 + 16 * i;
        // Each side is stored in a single byte, which can't hold 256; the format writes 0 for it.
        const std::uint32_t width = ico.at(entry) == 0 ? 256 : ico.at(entry);
        const std::uint32_t height = ico.at(entry + 1) == 0 ? 256 : ico.at(entry + 1);
        SCOPED_TRACE(width);
        EXPECT_EQ(width, height);
        EXPECT_EQ(Little(ico, entry + 6, 2), 32u);  // bits per pixel
        const std::uint32_t length = Little(ico, entry + 8, 4);
        const std::uint32_t offset = Little(ico, entry + 12, 4);
        // Has to come before the picture is read. Widening the offset first keeps the sum of two
        // 32-bit numbers from wrapping where size_t has 64 bits.
        ASSERT_LE(std::size_t(offset) + length, ico.size());
        const PngHeader png = ReadPngHeader(ico, offset);
        EXPECT_EQ(png.width, width);
        EXPECT_EQ(png.height, height);
        EXPECT_EQ(png.depth, 8);
        EXPECT_EQ(png.colourType, 6);  // RGBA
        sizes.insert(width);
    }
    // The set drops duplicates, so five entries can match these five sizes only if each size
    // occurs exactly once.
    EXPECT_EQ(sizes, (std::set<std::uint32_t>{16, 24, 32, 48, 256}));
}

TEST(ApplicationIcon, WindowIconPngsAreRgbaAtTheirSize)
{
    for (int size : {16, 24, 32, 48, 256}) {
        SCOPED_TRACE(size);
        const Bytes png = ReadFile(QUINTARO_ICON_DIR "/quintaro-" + std::to_string(size) + ".png");
        const PngHeader header = ReadPngHeader(png, 0);
        EXPECT_EQ(header.width, std::uint32_t(size));
        EXPECT_EQ(header.height, std::uint32_t(size));
        EXPECT_EQ(header.colourType, 6);
    }
}
