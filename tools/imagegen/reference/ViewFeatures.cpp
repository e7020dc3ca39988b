/*
 * Counts what a panel's window shows of an outline. PanelWindow turns the panel's screen rectangle
 * back into texel coordinates. FeaturesInWindow then walks every contour, counting the corners
 * whose joint lies inside the window and the curves whose tangent turns far enough while inside
 * it.
 */
#include "tools/imagegen/reference/ViewFeatures.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;

double TurnDegrees(Vec2 a, Vec2 b) {
    // This is the unsigned angle between two directions, in 0..180 degrees; for example, (1, 0)
    // against (0, 1) gives 90.
    return std::fabs(std::atan2(Cross(a, b), Dot(a, b))) * kDegreesPerRadian;
}

}  // namespace

ViewWindow PanelWindow(int width, int height, double scale, Vec2 fixedTexel, Vec2 fixedScreen) {
    // Screen corners (0, 0) and (width, height) are mapped by texel = fixedTexel + (screen −
    // fixedScreen) / scale. For example, width 200, scale 49 and a fixed point at x 100 → 32 give
    // x from about 29.96 to 34.04.
    return {
        fixedTexel - fixedScreen * (1.0 / scale),
        fixedTexel + (Vec2{static_cast<double>(width), static_cast<double>(height)} - fixedScreen) *
                         (1.0 / scale)};
}

ViewFeatures FeaturesInWindow(const Outline& outline, const ViewWindow& window) {
    ViewFeatures features;
    for (const Contour& contour : outline.contours) {
        for (size_t k = 0; k < contour.size(); ++k) {
            const Segment& s = contour[k];
            // The modulo pairs the last segment with the first, treating each contour as closed.
            const Segment& next = contour[(k + 1) % contour.size()];
            if (window.Contains(s.to) &&
                TurnDegrees(s.EndDirection(), next.StartDirection()) > kCornerDegrees) {
                ++features.corners;
            }
            if (s.IsLine()) continue;
            // The range of directions the curve takes while it is inside the window.
            constexpr int kSteps = 256;
            bool inside = false;
            Vec2 first;
            double turn = 0.0;
            // The turn is the largest deviation from the first tangent seen inside the window, not
            // the total turning. A curve that leaves and re-enters is sampled as one.
            for (int i = 0; i <= kSteps; ++i) {
                const double t = static_cast<double>(i) / kSteps;
                if (!window.Contains(s.PointAt(t))) continue;
                if (!inside) {
                    first = s.TangentAt(t);
                    inside = true;
                }
                turn = std::max(turn, TurnDegrees(first, s.TangentAt(t)));
            }
            if (turn > kCurveDegrees) ++features.curvedEdges;
            // This is recorded even below the threshold; curves never inside contribute 0.
            features.largestCurveTurn = std::max(features.largestCurveTurn, turn);
        }
    }
    return features;
}
