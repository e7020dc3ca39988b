// How Image takes and gives back its pixel array, seen through a recording allocator.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "RecordingAllocator.h"
#include "image/ByteToUnit.h"
#include "image/Image.h"
#include "image/ImageTGA.h"

namespace {

TEST(ImageAllocation, CreateGivesBackHeldArrayBeforeAllocatingAndInitialisesEveryPixel) {
    Image image;
    ASSERT_TRUE(image.Create(4, 4));
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) image.SetPixel(x, y, FloatColor{0.5f, 0.25f, 0.75f, 0.0f});
    }
    FloatColor* const old = image.m_pixels;

    ClearAllocationLog();
    ASSERT_TRUE(image.Create(3, 5));
    const std::vector<AllocationEvent>& log = AllocationLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].kind, AllocationEvent::kFree);
    EXPECT_EQ(log[0].block, old);
    EXPECT_EQ(log[1].kind, AllocationEvent::kAllocate);
    EXPECT_EQ(log[1].size, 15 * sizeof(FloatColor));
    EXPECT_EQ(log[1].alignment, 16u);
    EXPECT_EQ(log[1].block, image.m_pixels);

    // New blocks come filled with a marker, so each pixel must have been written.
    for (int i = 0; i < 15; ++i) {
        const FloatColor& p = image.m_pixels[i];
        EXPECT_TRUE(p.r == 0.0f && p.g == 0.0f && p.b == 0.0f && p.a == 1.0f) << "pixel " << i;
    }
}

TEST(ImageAllocation, RefusedAllocationLeavesImageEmpty) {
    Image image;
    ASSERT_TRUE(image.Create(2, 2));
    SetRefuseAllocations(true);
    EXPECT_FALSE(image.Create(8, 8));
    SetRefuseAllocations(false);
    EXPECT_EQ(image.m_pixels, nullptr);
    EXPECT_EQ(image.m_width, 0);
    EXPECT_EQ(image.m_height, 0);
}

TEST(ImageAllocation, OversizedRequestIsRefusedWithoutAskingForMemory) {
    Image image;
    ClearAllocationLog();
    EXPECT_FALSE(image.Create(65535, 65535));
    EXPECT_TRUE(AllocationLog().empty());
}

TEST(ImageAllocation, ReleaseAndDestructorGiveBackTheArrayOnce) {
    FloatColor* block = nullptr;
    {
        Image image;
        ASSERT_TRUE(image.Create(2, 2));
        block = image.m_pixels;
        ClearAllocationLog();
        image.Release();
        image.Release();
        ASSERT_TRUE(image.Create(1, 1));
        block = image.m_pixels;
        ClearAllocationLog();
    }
    ASSERT_EQ(AllocationLog().size(), 1u);
    EXPECT_EQ(AllocationLog()[0].kind, AllocationEvent::kFree);
    EXPECT_EQ(AllocationLog()[0].block, block);
}

// The TGA reader takes its pixel array without a fill (one allocation, nothing else between
// it and the reads) and writes every pixel itself: from the file, and, where the file ends
// early, with the colour it ended on, so that no pixel keeps the allocator's marker bytes.
TEST(ImageAllocation, TgaReaderAllocatesOnceWithoutFillAndWritesEveryPixel) {
    const auto tga = [](int width, int height, std::vector<unsigned char> pixels) {
        std::vector<unsigned char> file(18 + pixels.size(), 0);
        file[2] = 2;
        file[12] = static_cast<unsigned char>(width), file[14] = static_cast<unsigned char>(height);
        file[16] = 32, file[17] = 8;
        std::copy(pixels.begin(), pixels.end(), file.begin() + 18);
        return file;
    };
    const struct {
        const char* name;
        std::vector<unsigned char> file;
        int width, height;
        FloatColor last;  // the colour of the image's first pixel (the file's last row)
    } cases[] = {
        {"complete",
         tga(3, 2, std::vector<unsigned char>(24, 200)),
         3,
         2,
         {200 * kByteToUnit, 200 * kByteToUnit, 200 * kByteToUnit, 200 * kByteToUnit}},
        {"ends after one pixel and a half",
         tga(5, 4, {1, 2, 3, 4, 5, 6}),
         5,
         4,
         {3 * kByteToUnit, 6 * kByteToUnit, 5 * kByteToUnit, 4 * kByteToUnit}},
        {"header only", tga(4, 3, {}), 4, 3, {0.0f, 0.0f, 0.0f, 0.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<unsigned char> bytes = c.file;
        std::FILE* file = fmemopen(bytes.data(), bytes.size(), "rb");
        ASSERT_NE(file, nullptr);
        ImageTGA image;
        ClearAllocationLog();
        ASSERT_TRUE(image.Load(file));
        ASSERT_EQ(AllocationLog().size(), 1u);
        EXPECT_EQ(AllocationLog()[0].kind, AllocationEvent::kAllocate);
        EXPECT_EQ(AllocationLog()[0].size,
                  static_cast<std::size_t>(c.width * c.height) * sizeof(FloatColor));
        ASSERT_EQ(image.m_width, c.width);
        ASSERT_EQ(image.m_height, c.height);
        for (int i = 0; i < c.width * c.height; ++i) {
            const FloatColor& p = image.m_pixels[i];
            for (float channel : {p.r, p.g, p.b, p.a})
                ASSERT_TRUE(channel >= 0.0f && channel <= 1.0f) << "pixel " << i << " unwritten";
        }
        EXPECT_EQ(std::memcmp(&image.m_pixels[0], &c.last, sizeof(FloatColor)), 0);
    }
}

}  // namespace
