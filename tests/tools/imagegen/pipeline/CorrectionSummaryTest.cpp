#include "tools/imagegen/pipeline/CorrectionSummary.h"

#include <gtest/gtest.h>

#include "tools/imagegen/geometry/TestShapes.h"

namespace {

CorrectionReport ReportWithFarPoints(long count, bool cutShort) {
    CorrectionReport report;
    report.tolerance = 0.05;
    report.passes = 1;
    report.final.samples = 256L * 64 * 256;
    report.final.disagreements = count;
    report.final.beyond.resize(static_cast<size_t>(count));
    report.final.farthest = 0.2;
    report.final.lasting = cutShort ? count : 0;
    report.final.cutShort = cutShort;
    return report;
}

// The count that a correction may stop at is the one at which the summary turns: one point
// more fails, that many passes; an outline with nothing of it in the image allows none.
TEST(CorrectionSummary, AllowedCountIsWhereTheSummaryTurnsToFailure) {
    const Outline square = TestSquare();
    const Outline away = TransformOutline(square, {1.0, 1.0}, {0.0, 500.0});
    for (const Outline* outline : {&square, &away}) {
        const long allowed = AllowedFarWrongPoints(*outline);
        EXPECT_EQ(allowed > 0, outline == &square);
        if (allowed > 0) {
            EXPECT_FALSE(SummarizeCorrection(ReportWithFarPoints(allowed, false), *outline).failed)
                << allowed;
        }
        EXPECT_TRUE(SummarizeCorrection(ReportWithFarPoints(allowed + 1, false), *outline).failed)
            << allowed;
        // A check cut short says how many points it found and that they are a lower bound.
        const CorrectionSummary cut =
            SummarizeCorrection(ReportWithFarPoints(allowed + 1, true), *outline);
        EXPECT_TRUE(cut.failed);
        const std::string count = std::to_string(allowed + 1);
        for (const std::string& part :
             {count + " or more of them farther than 0.05 texels from it that stay there",
              "more than the " + std::to_string(allowed)}) {
            EXPECT_NE(cut.message.find(part), std::string::npos)
                << "expected '" << part << "' in: " << cut.message;
        }
    }
}

}  // namespace
