#include "tools/imagegen/field/FieldCorrection.h"

#include <gtest/gtest.h>

#include "assets/DistanceFieldEncoding.h"
#include "tools/imagegen/field/DistanceField.h"
#include "tools/imagegen/field/EdgeColoring.h"
#include "tools/imagegen/field/MultiChannelField.h"

namespace {

constexpr int kWidth = 24;
constexpr int kHeight = 16;

// Two squares 0.2 texel apart, the gap running along the boundary between two texel columns,
// and a third one beside them: no codes at the texel centres show the gap, so its middle stays
// on the wrong side whatever the correction does.
Outline SquaresWithANarrowGap() {
    OutlineBuilder b;
    auto square = [&](double left, double top, double right, double bottom) {
        b.MoveTo({left, top});
        b.LineTo({right, top});
        b.LineTo({right, bottom});
        b.LineTo({left, bottom});
        b.Close();
    };
    square(2.3, 2.3, 11.9, 13.7);
    square(12.1, 2.3, 15.0, 13.7);
    square(17.4, 4.6, 22.2, 11.3);
    return b.Finish();
}

// A correction allowed to stop early stops only where the full correction keeps more points
// beyond the tolerance than allowed, having found more than that many that stay whatever it
// does; where it does not stop, it is the full correction, texel for texel. Neither depends on
// the threads.
TEST(FieldCorrection, StopsEarlyOnlyWhenTheFullCorrectionFailsTheLimitToo) {
    const Outline outline = SquaresWithANarrowGap();
    const std::vector<double> exact = SignedDistanceField(outline, kWidth, kHeight);
    ChannelField channels = MultiChannelDistanceField(ColorEdges(outline), kWidth, kHeight);
    // Texels deep inside the squares whose channels claim the outside: points that the
    // correction takes back, many more than the gap leaves.
    for (int texel : {5 * kWidth + 5, 8 * kWidth + 7, 10 * kWidth + 4, 7 * kWidth + 19}) {
        channels.channel[0][texel] = channels.channel[1][texel] = -1.0;
    }
    const EncodedField start = EncodeField(channels, kDistanceFieldSpread);
    EncodedField full = start;
    const CorrectionReport unlimited = CorrectField(&full, outline, exact, CorrectionSettings());
    const long kept = static_cast<long>(unlimited.final.beyond.size());
    const SignCheck first = CheckFieldSigns(DecodeField(start), outline, exact, 16, 0.05);
    ASSERT_GT(kept, 100) << "the gap should defeat the correction";
    ASSERT_GT(first.beyond.size(), 2 * kept) << "the correction should take back most points";

    bool stopped = false;
    bool ranFully = false;
    const long found = static_cast<long>(first.beyond.size());
    for (long allowed : {0L, kept / 2, kept - 1, kept, kept + 1, (kept + found) / 2, found}) {
        for (int threads : {1, 3}) {
            CorrectionSettings settings;
            settings.allowedBeyond = allowed;
            settings.threads = threads;
            EncodedField field = start;
            const CorrectionReport report = CorrectField(&field, outline, exact, settings);
            const SignCheck& check = report.final;
            const std::string where =
                "allowed " + std::to_string(allowed) + ", threads " + std::to_string(threads);
            if (check.cutShort) {
                stopped = true;
                EXPECT_GT(check.lasting, allowed) << where;
                EXPECT_LE(check.lasting, static_cast<long>(check.beyond.size())) << where;
                // The points said to stay are among those the full correction keeps.
                EXPECT_LE(check.lasting, kept) << where;
                EXPECT_GT(kept, allowed) << where;
                if (report.passes == 1) {
                    // Every row is still counted, though not every one is measured.
                    EXPECT_EQ(check.samples, first.samples) << where;
                    EXPECT_EQ(check.disagreements, first.disagreements) << where;
                    EXPECT_LE(check.beyond.size(), first.beyond.size()) << where;
                }
            } else {
                ranFully = true;
                EXPECT_EQ(report.passes, unlimited.passes) << where;
                EXPECT_EQ(report.texelsReplaced, unlimited.texelsReplaced) << where;
                EXPECT_EQ(check.beyond.size(), unlimited.final.beyond.size()) << where;
                EXPECT_EQ(check.disagreements, unlimited.final.disagreements) << where;
                EXPECT_EQ(check.farthest, unlimited.final.farthest) << where;
                for (int c = 0; c < 3; ++c) {
                    EXPECT_EQ(field.channel[c], full.channel[c]) << where << ", channel " << c;
                }
            }
        }
    }
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(ranFully);
}

}  // namespace
