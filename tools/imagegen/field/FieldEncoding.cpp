#include "tools/imagegen/field/FieldEncoding.h"

#include <algorithm>
#include <cmath>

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

double Decoded(const EncodedField& e, int c, int texel) {
    return DecodeDistance(e.channel[c][static_cast<size_t>(texel)], e.spread);
}

double MedianAt(const EncodedField& e, const BilinearFootprint& f) {
    double value[3];
    for (int c = 0; c < 3; ++c) {
        value[c] = 0.0;
        for (int k = 0; k < 4; ++k) value[c] += f.weights[k] * Decoded(e, c, f.texels[k]);
    }
    return MedianOfThree(value[0], value[1], value[2]);
}

}  // namespace

CodeFitReport FitCodesToOutline(EncodedField* encoded, const Outline& outline, double spacing,
                                int maxSteps) {
    CodeFitReport report;
    const std::vector<Vec2> points = OutlineSamples(outline, spacing);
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
        for (const BilinearFootprint& f : footprints) sum += std::pow(MedianAt(*encoded, f), 2);
        return footprints.empty() ? 0.0 : std::sqrt(sum / footprints.size());
    };
    report.rmsBefore = total();

    const EncodedField nearest = *encoded;
    auto localCost = [&](size_t texel) {
        double sum = 0.0;
        for (int i : pointsOf[texel]) sum += std::pow(MedianAt(*encoded, footprints[i]), 2);
        return sum;
    };
    // Coordinate descent: each pass tries every code of every texel the points touch; the
    // shipped outline settles within four passes.
    constexpr int kMaxPasses = 16;
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        bool improved = false;
        for (size_t texel = 0; texel < pointsOf.size(); ++texel) {
            if (pointsOf[texel].empty()) continue;
            // Moves of one channel, and of all three together: where two channels carry the
            // same edge the median moves only when both do.
            for (int c = 0; c <= 3; ++c) {
                const int first = c == 3 ? 0 : c;
                const int last = c == 3 ? 2 : c;
                uint8_t start[3];
                for (int k = 0; k < 3; ++k) start[k] = encoded->channel[k][texel];
                double best = localCost(texel);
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
                    const double cost = localCost(texel);
                    // A clear gain only, so that ties cannot make the result depend on
                    // rounding noise.
                    if (cost < best - 1e-15) {
                        best = cost;
                        bestDelta = delta;
                    }
                    for (int k = first; k <= last; ++k) encoded->channel[k][texel] = start[k];
                }
                for (int k = first; k <= last; ++k) {
                    encoded->channel[k][texel] = static_cast<uint8_t>(start[k] + bestDelta);
                }
                improved = improved || bestDelta != 0;
            }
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
