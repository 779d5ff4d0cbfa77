/*
 * Checks the page pictures by their pixels rather than against stored images. inkShare measures
 * how much of a horizontal band is dark, and samePixels compares two whole bitmaps. The writing is
 * looked for in rows 20 to 129 and the drawing from row 170 down to 20 rows short of the page's
 * height, so a change to the page layout has to be matched in these bands.
 */
#include <gtest/gtest.h>

#include "content/prefabs/PageSprites.hpp"
#include "content/render/PagePictures.hpp"
#include "localization/TextTable.hpp"

namespace {

// Share of a region's pixels dark enough to be pencil on the paper.
float inkShare(const engine::Bitmap& b, int y0, int y1) {
    int dark = 0, all = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < b.width; ++x) {
            const auto* p = b.pixel(x, y);
            // Fully transparent pixels count neither as ink nor as paper; a band with nothing else
            // gives 0 instead of dividing by zero.
            if (p[3] == 0) continue;
            ++all;
            // The three channels must sum below 270: (80, 90, 95) makes 265 and is ink, (90, 90,
            // 90) is not.
            if (p[0] + p[1] + p[2] < 3 * 90) ++dark;
        }
    return all ? static_cast<float>(dark) / static_cast<float>(all) : 0.0f;
}

bool samePixels(const engine::Bitmap& a, const engine::Bitmap& b) { return a.rgba() == b.rgba(); }

TEST(PagePictures, EachLanguageHasSixDifferentPagesWithWritingAndADrawing) {
    for (int lang = 0; lang < loc::kLanguageCount; ++lang)
        for (int i = 0; i < 6; ++i) {
            auto page = content::pagePicture(lang, i);
            // Stops the test here on null, since the checks below dereference the page.
            ASSERT_TRUE(page);
            ASSERT_EQ(page->width, content::kPageWidth);
            // The line at the top and the drawing below both leave clear pencil on the paper.
            EXPECT_GT(inkShare(*page, 20, 130), 0.04f) << "writing, language " << lang << " page " << i;
            EXPECT_GT(inkShare(*page, 170, content::kPageHeight - 20), 0.01f) << "drawing, page " << i;
            if (i > 0) {
                EXPECT_FALSE(samePixels(*page, *content::pagePicture(lang, i - 1)));
            }
            if (lang > 0) {
                EXPECT_FALSE(samePixels(*page, *content::pagePicture(lang - 1, i))) << "page " << i;
            }
        }
}

TEST(PagePictures, AreTheSameEveryRunAndKeepTheirDrawingWithoutAFont) {
    auto a = content::makePagePicture(2, "ITS EYE NEVER CLOSES", nullptr);
    auto b = content::makePagePicture(2, "ITS EYE NEVER CLOSES", nullptr);
    EXPECT_TRUE(samePixels(*a, *b));
    EXPECT_GT(inkShare(*a, 170, content::kPageHeight - 20), 0.01f);
    EXPECT_LT(inkShare(*a, 20, 130), 0.01f);  // no font, no writing
    EXPECT_EQ(content::pagePicture(3, 0), nullptr);
    EXPECT_EQ(content::pagePicture(0, 6), nullptr);
}

}  // namespace
