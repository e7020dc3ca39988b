// Wall time of the union of filled outlines (UnionOfFills) on the shipped word's outline, on the
// thin-strips file's 4 000 segments, and on 1 000 to 100 000 segments of circles that stand
// apart (nothing to cut) or overlap their eight neighbours (about two meetings per segment),
// all in the 256 × 64 texel frame. Prints one line per case: segments in, segments out, the
// median of several runs. Run from the repository root:
//   build/bin/union_bench [font file]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tools/imagegen/geometry/RegionUnion.h"
#include "tools/imagegen/pipeline/ShapeSource.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

int SegmentCount(const std::vector<FilledOutline>& fills) {
    int count = 0;
    for (const FilledOutline& f : fills) {
        for (const Contour& c : f.outline.contours) count += static_cast<int>(c.size());
    }
    return count;
}

int SegmentCount(const Outline& outline) {
    return SegmentCount({{outline, FillRule::kNonZero}});
}

// 1 000 strips `M x 4 h0.15 v120 h-0.15 z`, x stepping by 0.504, in a 512 × 128 viewBox fitted
// to the image (scale 0.5): one fill, as the SVG reader gives a single path.
std::vector<FilledOutline> ThinStrips() {
    OutlineBuilder b;
    for (int k = 0; k < 1000; ++k) {
        const double x = 0.5 * (k * 0.504);
        b.MoveTo({x, 2.0});
        b.LineTo({x + 0.075, 2.0});
        b.LineTo({x + 0.075, 62.0});
        b.LineTo({x, 62.0});
    }
    return {{b.Finish(), FillRule::kNonZero}};
}

// Circles of four cubic arcs on a grid, `radius` times the grid's spacing (above 0.5 each
// overlaps its neighbours); every other circle wound the other way and in a fill of its own.
std::vector<FilledOutline> Circles(int segments, double radiusPerSpacing) {
    const int circles = segments / 4;
    const double area = 256.0 * 64.0;
    const double spacing = std::sqrt(area / circles);
    const double radius = radiusPerSpacing * spacing;
    const double handle = 4.0 / 3.0 * std::tan(kPi / 8.0) * radius;
    std::vector<FilledOutline> fills;
    int made = 0;
    for (double y = 0.5 * spacing; y < 64.0 && made < circles; y += spacing) {
        for (double x = 0.5 * spacing; x < 256.0 && made < circles; x += spacing, ++made) {
            const Vec2 c{x + 0.1 * spacing * std::sin(7.0 * made), y};
            const double turn = made % 2 == 0 ? 1.0 : -1.0;
            OutlineBuilder b;
            b.MoveTo(c + Vec2{radius, 0.0});
            for (int q = 0; q < 4; ++q) {
                const double a0 = turn * q * 0.5 * kPi;
                const double a1 = turn * (q + 1) * 0.5 * kPi;
                const Vec2 p0 = c + Vec2{std::cos(a0), std::sin(a0)} * radius;
                // The last arc ends exactly where the first began, so no closing line is added.
                const Vec2 p1 =
                    q == 3 ? c + Vec2{radius, 0.0} : c + Vec2{std::cos(a1), std::sin(a1)} * radius;
                const Vec2 t0 = Vec2{-std::sin(a0), std::cos(a0)} * (turn * handle);
                const Vec2 t1 = Vec2{-std::sin(a1), std::cos(a1)} * (turn * handle);
                b.CubicTo(p0 + t0, p1 - t1, p1);
            }
            fills.push_back({b.Finish(), FillRule::kNonZero});
        }
    }
    return fills;
}

void Measure(const char* name, const std::vector<FilledOutline>& fills) {
    std::vector<double> times;
    Outline result;
    std::string error;
    bool ok = true;
    const int runs = SegmentCount(fills) > 20000 ? 3 : 9;
    for (int k = 0; k < runs; ++k) {
        const auto start = std::chrono::steady_clock::now();
        ok = UnionOfFills(fills, &result, &error);
        const auto end = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    std::sort(times.begin(), times.end());
    std::printf("%-28s %8d segments in %8d out %10.2f ms%s%s\n", name, SegmentCount(fills),
                SegmentCount(result), times[times.size() / 2],
                ok ? "" : "  failed: ", ok ? "" : error.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    ShapeOptions word;
    word.fontPath = argc > 1 ? argv[1] : "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    Outline shipped;
    std::string error;
    if (BuildShapeOutline(word, &shipped, &error)) {
        Measure("shipped word 'atlas'", {{shipped, FillRule::kNonZero}});
    } else {
        std::printf("shipped word: %s\n", error.c_str());
    }
    Measure("thin strips", ThinStrips());
    for (int segments : {1000, 10000, 100000}) {
        Measure(("separate circles " + std::to_string(segments)).c_str(), Circles(segments, 0.4));
    }
    for (int segments : {1000, 10000, 100000}) {
        Measure(("overlapping circles " + std::to_string(segments)).c_str(),
                Circles(segments, 0.75));
    }
    return 0;
}
