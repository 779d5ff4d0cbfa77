/*
 * Walks the surface table and checks that number, tag and footstep clips all lead to the same row,
 * and that unknown numbers and tags find nothing.
 */
#include <gtest/gtest.h>

#include "content/sounds/SoundBank.hpp"
#include "state/Vocabulary.hpp"

namespace {

TEST(Vocabulary, EverySurfaceRowReadsBackByNumberTagAndClips) {
    for (std::size_t i = 0; i < vocab::kSurfaces.size(); ++i) {
        const auto& row = vocab::kSurfaces[i];
        // Rows must stay in the order of the surface numbers, because a number is used as an
        // index.
        EXPECT_EQ(static_cast<std::size_t>(row.surface), i) << row.tag;
        // Compares addresses, so a copy of the row would fail.
        EXPECT_EQ(vocab::surfaceRow(static_cast<int>(i)), &row);
        EXPECT_EQ(vocab::surfaceOfTag(row.tag), row.surface);
        EXPECT_EQ(std::string_view(vocab::surfaceTag(row.surface)), row.tag);
        EXPECT_EQ(content::SoundBank().footsteps(row.surface).size(),
                  static_cast<std::size_t>(content::SoundBank::kFootstepVariants))
            << row.tag;
    }
    for (int outside : {-1, 5, 99}) EXPECT_EQ(vocab::surfaceRow(outside), nullptr) << outside;
    for (const char* tag : {"", "grass", "Player", "Water"}) EXPECT_FALSE(vocab::surfaceOfTag(tag)) << tag;
}

}  // namespace
