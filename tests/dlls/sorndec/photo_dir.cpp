/*
 * Mounts a scratch directory for each test, calls the expander on a file in it, and copies the
 * resulting DIB out of its global block so that the block can be freed at once. The accessors then
 * work on that copy alone, turning top-down coordinates into the stored bottom-up rows. Live block
 * counts taken around the call show whether the library leaked or kept memory.
 */
#include "photo_dir.h"

#include <cstdlib>
#include <cstring>
#include <fstream>

#include "win16/runtime.h"

namespace sorndec_test {

// The block starts with two 16-bit words, the version and then the count; memcpy reads them
// without alignment or aliasing trouble.
WORD Expanded::palette_version() const {
    WORD v = 0;
    std::memcpy(&v, palette_block.data(), 2);
    return v;
}

WORD Expanded::palette_count() const {
    WORD v = 0;
    std::memcpy(&v, palette_block.data() + 2, 2);
    return v;
}

int Expanded::index(int x, int y) const {
    // Rows are padded to whole 32-bit units: 157 pixels at 4 bits are 628 bits, (628 + 31) / 32 =
    // 20 units, so 80 bytes.
    const std::size_t stride = ((static_cast<std::size_t>(header.biWidth) * header.biBitCount + 31) / 32) * 4;
    const std::uint8_t* row = bits.data() + static_cast<std::size_t>(header.biHeight - 1 - y) * stride;
    // Two pixels share a byte, the left one in the high four bits; x = 5 is the low half of byte
    // 2.
    if (header.biBitCount == 4) return (x % 2 == 0) ? row[x / 2] >> 4 : row[x / 2] & 15;
    return row[x];
}

std::array<int, 3> Expanded::pixel(int x, int y) const {
    if (header.biBitCount == 24) {
        const std::size_t stride = ((static_cast<std::size_t>(header.biWidth) * 24 + 31) / 32) * 4;
        const std::uint8_t* p = bits.data() + static_cast<std::size_t>(header.biHeight - 1 - y) * stride + 3 * x;
        // 24-bit DIB pixels are stored blue, green, red.
        return {p[2], p[1], p[0]};
    }
    // at() throws on an index beyond the colour table instead of reading past it.
    const RGBQUAD& q = color_table.at(static_cast<std::size_t>(index(x, y)));
    return {q.rgbRed, q.rgbGreen, q.rgbBlue};
}

RgbImage Expanded::rgb() const {
    RgbImage image{header.biWidth, header.biHeight, {}};
    image.pixels.reserve(static_cast<std::size_t>(image.width) * image.height * 3);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            for (int v : pixel(x, y)) image.pixels.push_back(static_cast<std::uint8_t>(v));
        }
    }
    return image;
}

void PhotoDir::SetUp() {
    root = scratch.path();
    program = root / "program";
    std::filesystem::create_directories(program);
    std::filesystem::create_directories(root / "windows");
    win16::set_mounts({program, root / "windows"});
}

// Unmounts while the directories still exist: `scratch` is a member and outlives this call.
void PhotoDir::TearDown() { win16::set_mounts({}); }

void PhotoDir::write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    std::ofstream out(program / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void PhotoDir::write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(program / name, std::ios::binary);
    out << bytes;
}

Expanded PhotoDir::expand(const std::string& name, DWORD flags, SorndecAbortProc abort_proc) const {
    Expanded out;
    // Later checks compare with this count, so blocks that were already live do not disturb them.
    const std::size_t blocks_before = win16::live_global_blocks();
    const std::string path = "C:\\VMR\\" + name;
    HGLOBAL dib = nullptr;
    out.result = IMAGE_EXPAND_MEM(path.c_str(), &dib, 0, out.palette_block.data(), flags, abort_proc);
    out.handle_set = static_cast<bool>(dib);
    if (out.result < 0) {
        EXPECT_FALSE(out.handle_set) << name;
        EXPECT_EQ(win16::live_global_blocks(), blocks_before) << name << ": a failed call leaked a block";
        return out;
    }
    EXPECT_TRUE(out.handle_set) << name;
    EXPECT_EQ(win16::live_global_blocks(), blocks_before + 1) << name;
    out.block_size = GlobalSize(dib);
    const auto* block = static_cast<const std::uint8_t*>(GlobalLock(dib));
    if (block == nullptr || out.block_size < sizeof(BITMAPINFOHEADER)) {
        ADD_FAILURE() << name << ": no readable DIB";
        GlobalFree(dib);
        return out;
    }
    std::memcpy(&out.header, block, sizeof out.header);
    const std::size_t table_bytes = out.header.biClrUsed * sizeof(RGBQUAD);
    const std::size_t offset = sizeof(BITMAPINFOHEADER) + table_bytes;
    // A colour table said to reach past the block leaves both vectors empty rather than reading
    // beyond its end.
    if (offset <= out.block_size) {
        out.color_table.resize(out.header.biClrUsed);
        if (table_bytes > 0) std::memcpy(out.color_table.data(), block + sizeof(BITMAPINFOHEADER), table_bytes);
        out.bits.assign(block + offset, block + out.block_size);
    }
    // Undoes only the lock taken above, so a lock left by the library would still be held at the
    // free below.
    GlobalUnlock(dib);
    // GlobalFree refuses a locked block: this succeeds only if the library left it unlocked.
    EXPECT_FALSE(GlobalFree(dib)) << name << ": block came back locked";
    EXPECT_EQ(win16::live_global_blocks(), blocks_before);
    return out;
}

}  // namespace sorndec_test
