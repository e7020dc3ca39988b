#include "tools/imagegen/field/CodeFit.h"

#include <gtest/gtest.h>

#include "tools/imagegen/field/EdgeColoring.h"
#include "tools/imagegen/field/FieldEncoding.h"
#include "tools/imagegen/field/MultiChannelField.h"
#include "tools/imagegen/geometry/TestShapes.h"

namespace {

// The fit moves codes and brings the median closer to the outline, and rows worked on side by
// side (forced here onto threads however few texels each gets) give exactly the codes of one
// thread.
TEST(CodeFit, ThreadsGiveTheCodesOfOneThread) {
    for (const Outline& outline : {TestCircle(), TestSquare()}) {
        const ColoredOutline colored = ColorEdges(outline, kDefaultCornerDegrees);
        const EncodedField nearest = EncodeField(MultiChannelDistanceField(colored, 64, 64), 1.42);
        EncodedField one = nearest;
        const CodeFitReport report = FitCodesToOutline(&one, outline, 1.0 / 16.0, kMaxCodeSteps, 1);
        EXPECT_GT(report.codesChanged, 0);
        EXPECT_LT(report.rmsAfter, report.rmsBefore);
        for (int threads : {2, 3}) {
            EncodedField many = nearest;
            FitCodesToOutline(&many, outline, 1.0 / 16.0, kMaxCodeSteps, threads, 1);
            for (int c = 0; c < 3; ++c) {
                EXPECT_EQ(many.channel[c], one.channel[c]) << "channel " << c << ", " << threads;
            }
        }
    }
}

}  // namespace
