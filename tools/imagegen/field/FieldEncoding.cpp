#include "tools/imagegen/field/FieldEncoding.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "tools/imagegen/field/DistanceField.h"
#include "tools/imagegen/geometry/Flatten.h"

EncodedField EncodeField(const ChannelField& field, double spread) {
    EncodedField encoded;
    encoded.width = field.width;
    encoded.height = field.height;
    encoded.spread = spread;
    for (int c = 0; c < 3; ++c) {
        encoded.channel[c].resize(field.channel[c].size());
        for (size_t k = 0; k < field.channel[c].size(); ++k) {
            encoded.channel[c][k] = EncodeDistance(field.channel[c][k], spread);
        }
    }
    return encoded;
}

FieldTexels DecodeField(const EncodedField& encoded) {
    FieldTexels field;
    field.width = encoded.width;
    field.height = encoded.height;
    for (int c = 0; c < 3; ++c) {
        field.distance[c].resize(encoded.channel[c].size());
        for (size_t k = 0; k < encoded.channel[c].size(); ++k) {
            field.distance[c][k] = DecodeDistance(encoded.channel[c][k], encoded.spread);
        }
    }
    return field;
}

namespace {

// The distances that the 256 codes stand for.
struct CodeTable {
    explicit CodeTable(double spread) {
        for (int code = 0; code < 256; ++code) distance[code] = DecodeDistance(code, spread);
    }
    double distance[256];
};

// Channel c interpolated over a footprint, summed in the order the texels are listed.
double ChannelAt(const EncodedField& e, const CodeTable& table, int c, const BilinearFootprint& f) {
    double value = 0.0;
    for (int k = 0; k < 4; ++k) {
        value += f.weights[k] * table.distance[e.channel[c][static_cast<size_t>(f.texels[k])]];
    }
    return value;
}

double MedianAt(const EncodedField& e, const CodeTable& table, const BilinearFootprint& f) {
    return MedianOfThree(ChannelAt(e, table, 0, f), ChannelAt(e, table, 1, f),
                         ChannelAt(e, table, 2, f));
}

// The spacing, widened where needed so that an outline sampled at it gives no more than `most`
// points (or one per segment, where there are more segments than that).
double FitSpacing(const Outline& outline, double spacing, size_t most) {
    std::vector<double> lengths;
    for (const Contour& contour : outline.contours) {
        for (const Segment& s : contour) {
            // The control polygon's length, as OutlineSamples takes it.
            double length = 0.0;
            for (int k = 1; k < s.PointCount(); ++k) length += Length(s.Point(k) - s.Point(k - 1));
            lengths.push_back(length);
        }
    }
    auto count = [&](double step) {
        size_t n = 0;
        for (double length : lengths) {
            n += static_cast<size_t>(std::max(1.0, std::ceil(length / step)));
        }
        return n;
    };
    if (lengths.size() >= most) return std::numeric_limits<double>::infinity();
    size_t n = count(spacing);
    while (n > most) {
        spacing *= 1.01 * static_cast<double>(n) / most;
        n = count(spacing);
    }
    return spacing;
}

}  // namespace

CodeFitReport FitCodesToOutline(EncodedField* encoded, const Outline& outline, double spacing,
                                int maxSteps) {
    CodeFitReport report;
    const CodeTable table(encoded->spread);
    const size_t most = static_cast<size_t>(kMostFitPointsPerTexel) * encoded->channel[0].size();
    const std::vector<Vec2> points = OutlineSamples(outline, FitSpacing(outline, spacing, most));
    std::vector<BilinearFootprint> footprints;
    // For every texel, the points whose interpolation it takes part in.
    std::vector<std::vector<int>> pointsOf(encoded->channel[0].size());
    for (Vec2 p : points) {
        if (p.x < 0.0 || p.y < 0.0 || p.x > encoded->width || p.y > encoded->height) continue;
        const BilinearFootprint f = FootprintAt(encoded->width, encoded->height, p);
        for (int k = 0; k < 4; ++k) {
            std::vector<int>& list = pointsOf[static_cast<size_t>(f.texels[k])];
            if (list.empty() || list.back() != static_cast<int>(footprints.size())) {
                list.push_back(static_cast<int>(footprints.size()));
            }
        }
        footprints.push_back(f);
    }
    report.points = static_cast<int>(footprints.size());
    auto total = [&]() {
        double sum = 0.0;
        for (const BilinearFootprint& f : footprints) {
            sum += std::pow(MedianAt(*encoded, table, f), 2);
        }
        return footprints.empty() ? 0.0 : std::sqrt(sum / footprints.size());
    };
    report.rmsBefore = total();

    std::vector<size_t> touched;
    for (size_t texel = 0; texel < pointsOf.size(); ++texel) {
        if (!pointsOf[texel].empty()) touched.push_back(texel);
    }
    // The moves made so far, and after which of them each texel last changed, or last had
    // every move tried without a gain (-1: not yet). A texel that gained nothing and whose
    // points' texels have not changed since would gain nothing again, so it is passed over:
    // the result is that of trying it.
    long moves = 0;
    std::vector<long> changedAfter(pointsOf.size(), -1);
    std::vector<long> settledAfter(pointsOf.size(), -1);
    auto unchangedSinceSettled = [&](size_t texel) {
        if (settledAfter[texel] < 0) return false;
        for (int i : pointsOf[texel]) {
            for (int texelOfPoint : footprints[static_cast<size_t>(i)].texels) {
                if (changedAfter[static_cast<size_t>(texelOfPoint)] > settledAfter[texel]) {
                    return false;
                }
            }
        }
        return true;
    };

    const EncodedField nearest = *encoded;
    // The three channels at the texel's points before a move: a move of some channels leaves
    // the others as they are.
    std::vector<double> values;
    // Coordinate descent: each pass tries every code of every texel the points touch; the
    // shipped outline settles within four passes.
    constexpr int kMaxPasses = 16;
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        bool improved = false;
        for (size_t texel : touched) {
            if (unchangedSinceSettled(texel)) continue;
            const std::vector<int>& own = pointsOf[texel];
            bool moved = false;
            // Moves of one channel, and of all three together: where two channels carry the
            // same edge the median moves only when both do.
            for (int c = 0; c <= 3; ++c) {
                const int first = c == 3 ? 0 : c;
                const int last = c == 3 ? 2 : c;
                values.resize(3 * own.size());
                double best = 0.0;
                for (size_t i = 0; i < own.size(); ++i) {
                    const BilinearFootprint& f = footprints[static_cast<size_t>(own[i])];
                    for (int k = 0; k < 3; ++k)
                        values[3 * i + k] = ChannelAt(*encoded, table, k, f);
                    best += std::pow(
                        MedianOfThree(values[3 * i], values[3 * i + 1], values[3 * i + 2]), 2);
                }
                uint8_t start[3];
                for (int k = 0; k < 3; ++k) start[k] = encoded->channel[k][texel];
                int bestDelta = 0;
                for (int delta = -maxSteps; delta <= maxSteps; ++delta) {
                    if (delta == 0) continue;
                    bool allowed = true;
                    for (int k = first; k <= last; ++k) {
                        const int code = start[k] + delta;
                        allowed = allowed && code >= 0 && code <= 255 &&
                                  std::abs(code - nearest.channel[k][texel]) <= maxSteps;
                    }
                    if (!allowed) continue;
                    for (int k = first; k <= last; ++k) {
                        encoded->channel[k][texel] = static_cast<uint8_t>(start[k] + delta);
                    }
                    double cost = 0.0;
                    for (size_t i = 0; i < own.size(); ++i) {
                        const BilinearFootprint& f = footprints[static_cast<size_t>(own[i])];
                        double v[3] = {values[3 * i], values[3 * i + 1], values[3 * i + 2]};
                        for (int k = first; k <= last; ++k) v[k] = ChannelAt(*encoded, table, k, f);
                        cost += std::pow(MedianOfThree(v[0], v[1], v[2]), 2);
                    }
                    // A clear gain only, so that ties cannot make the result depend on
                    // rounding noise.
                    if (cost < best - 1e-15) {
                        best = cost;
                        bestDelta = delta;
                    }
                    for (int k = first; k <= last; ++k) encoded->channel[k][texel] = start[k];
                }
                if (bestDelta == 0) continue;
                for (int k = first; k <= last; ++k) {
                    encoded->channel[k][texel] = static_cast<uint8_t>(start[k] + bestDelta);
                }
                changedAfter[texel] = ++moves;
                moved = true;
                improved = true;
            }
            settledAfter[texel] = moved ? -1 : moves;
        }
        if (!improved) break;
    }
    for (int c = 0; c < 3; ++c) {
        for (size_t k = 0; k < nearest.channel[c].size(); ++k) {
            report.codesChanged += encoded->channel[c][k] != nearest.channel[c][k];
        }
    }
    report.rmsAfter = total();
    return report;
}
