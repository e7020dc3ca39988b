#include "tools/imagegen/field/CodeFit.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <thread>

#include "tools/imagegen/field/DistanceField.h"
#include "tools/imagegen/field/ParallelRows.h"
#include "tools/imagegen/geometry/Flatten.h"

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

// A point whose interpolation a texel takes part in, and where in the point's footprint it
// stands: bit k of `fitted` set for texel k.
struct PointEntry {
    int point;
    unsigned fitted;
};

// The points along the outline and, for every texel, the points whose interpolation it takes
// part in, in the order of the points: those of texel t are entries[first[t], first[t + 1]).
struct FitPoints {
    std::vector<BilinearFootprint> footprints;
    std::vector<size_t> first;
    std::vector<PointEntry> entries;
};

// A point whose footprint holds the fitted texel once: each channel's sum as ChannelAt takes
// it, split at the fitted texel's term (the terms before it summed, those after it kept apart,
// so that adding them in turn repeats its arithmetic). A move changes the fitted texel's codes
// only, so this holds for every move tried at one visit.
struct SplitPoint {
    double weight;
    double before[3];
    double after[3][3];
    int afterCount;

    // Channel c of the point with the fitted texel's distance `moved`.
    double Value(int c, double moved) const {
        double value = before[c] + weight * moved;
        for (int k = 0; k < afterCount; ++k) value += after[c][k];
        return value;
    }
};

// A point whose footprint holds the fitted texel more than once (an edge texel, repeated):
// its weights, which of its texels is the fitted one, the distances of the others.
struct RepeatedPoint {
    double weights[4];
    unsigned fitted;
    double fixed[3][4];

    // Channel c of the point with the fitted texel's distance `moved`: ChannelAt's arithmetic.
    double Value(int c, double moved) const {
        double value = 0.0;
        for (int k = 0; k < 4; ++k) value += weights[k] * ((fitted >> k & 1) ? moved : fixed[c][k]);
        return value;
    }
};

// The median of one moving channel and the two others: it clamped between them.
double Clamp(double value, double low, double high) {
    return std::max(low, std::min(high, value));
}

// Tries the moves of one texel's codes at a time. Holds scratch space only; the codes it
// reads and writes belong to the caller.
class TexelFitter {
public:
    TexelFitter(EncodedField* encoded, const EncodedField& nearest, const CodeTable& table,
                const FitPoints& points, int maxSteps)
        : m_encoded(encoded),
          m_nearest(nearest),
          m_table(table),
          m_points(points),
          m_maxSteps(maxSteps) {}

    // Tries every move of the texel's codes (one channel at a time, then all three together)
    // and keeps each that lowers the sum of squares of the median at its points; returns how
    // many moves it kept.
    int Fit(size_t texel) {
        SplitPoints(texel);
        int kept = 0;
        ChannelsNow(texel);
        for (int c = 0; c <= 3; ++c) {
            if (!FitGroup(texel, c == 3 ? 0 : c, c == 3 ? 2 : c)) continue;
            ++kept;
            ChannelsNow(texel);
        }
        return kept;
    }

private:
    // The texel's points, split at its terms, into m_split (or m_repeated where m_isRepeated).
    void SplitPoints(size_t texel) {
        const size_t begin = m_points.first[texel];
        const size_t count = m_points.first[texel + 1] - begin;
        m_split.resize(count);
        m_isRepeated.assign(count, 0);
        m_repeated.clear();
        for (size_t i = 0; i < count; ++i) {
            const PointEntry& entry = m_points.entries[begin + i];
            const BilinearFootprint& f = m_points.footprints[static_cast<size_t>(entry.point)];
            auto distance = [&](int c, int k) {
                return m_table.distance[m_encoded->channel[c][static_cast<size_t>(f.texels[k])]];
            };
            if ((entry.fitted & (entry.fitted - 1)) != 0) {
                m_isRepeated[i] = 1;
                RepeatedPoint& p = m_repeated.emplace_back();
                p.fitted = entry.fitted;
                for (int k = 0; k < 4; ++k) p.weights[k] = f.weights[k];
                for (int c = 0; c < 3; ++c) {
                    for (int k = 0; k < 4; ++k) p.fixed[c][k] = distance(c, k);
                }
                continue;
            }
            SplitPoint& q = m_split[i];
            int at = 0;
            while (!(entry.fitted >> at & 1)) ++at;
            q.weight = f.weights[at];
            q.afterCount = 3 - at;
            for (int c = 0; c < 3; ++c) {
                q.before[c] = 0.0;
                for (int k = 0; k < at; ++k) q.before[c] += f.weights[k] * distance(c, k);
                for (int k = at + 1; k < 4; ++k)
                    q.after[c][k - at - 1] = f.weights[k] * distance(c, k);
            }
        }
    }

    // The channels at the texel's points as the codes are now, into m_values.
    void ChannelsNow(size_t texel) {
        const size_t count = m_split.size();
        m_values.resize(3 * count);
        double now[3];
        for (int c = 0; c < 3; ++c) now[c] = m_table.distance[m_encoded->channel[c][texel]];
        size_t repeated = 0;
        for (size_t i = 0; i < count; ++i) {
            for (int c = 0; c < 3; ++c) {
                m_values[3 * i + c] = m_isRepeated[i] ? m_repeated[repeated].Value(c, now[c])
                                                      : m_split[i].Value(c, now[c]);
            }
            repeated += m_isRepeated[i];
        }
    }

    // Channels first..last of the texel move together; true when a move was kept. m_values
    // holds the channels as the codes are.
    //
    // A point's interpolated median never falls as the codes rise, rounding included (the
    // weights are not negative, the decoding and the median are monotone), so a point whose
    // median is the same at both ends of the allowed moves keeps it for every move: its square
    // is added to every move's sum unmeasured. The sums come out as if every point were
    // measured for every move, the terms added point by point in the order of the points.
    bool FitGroup(size_t texel, int first, int last) {
        // The allowed moves form one run of deltas around 0: the codes stay within 0..255 and
        // within maxSteps of the nearest ones.
        int start[3];
        for (int c = 0; c < 3; ++c) start[c] = m_encoded->channel[c][texel];
        int lowest = -m_maxSteps;
        int highest = m_maxSteps;
        for (int c = first; c <= last; ++c) {
            const int nearest = m_nearest.channel[c][texel];
            lowest = std::max({lowest, -start[c], nearest - m_maxSteps - start[c]});
            highest = std::min({highest, 255 - start[c], nearest + m_maxSteps - start[c]});
        }
        if (lowest > highest) return false;
        lowest = std::min(lowest, 0);
        highest = std::max(highest, 0);
        if (lowest == highest) return false;
        // The moves, ascending, without 0; per channel, the fitted texel's distance for each.
        const int moves = highest - lowest;
        m_deltas.resize(static_cast<size_t>(moves));
        for (int m = 0; m < moves; ++m) m_deltas[m] = lowest + m + (lowest + m >= 0 ? 1 : 0);
        m_moved.resize(3 * static_cast<size_t>(moves));
        double atLowest[3] = {};
        double atHighest[3] = {};
        for (int c = first; c <= last; ++c) {
            for (int m = 0; m < moves; ++m) {
                m_moved[c * moves + m] = m_table.distance[start[c] + m_deltas[m]];
            }
            atLowest[c] = m_table.distance[start[c] + lowest];
            atHighest[c] = m_table.distance[start[c] + highest];
        }
        m_costs.resize(static_cast<size_t>(moves));

        const size_t count = m_split.size();
        double best = 0.0;
        // The sum of the terms before the first point whose median moves, the same for every
        // move; from that point on, the sums of all moves are taken side by side.
        double prefix = 0.0;
        bool moving = false;
        auto addToAll = [&](double term) {
            if (!moving) {
                prefix += term;
                return;
            }
            for (int m = 0; m < moves; ++m) m_costs[m] += term;
        };
        auto startMoving = [&] {
            if (moving) return;
            moving = true;
            std::fill(m_costs.begin(), m_costs.end(), prefix);
        };
        size_t repeated = 0;
        for (size_t i = 0; i < count; ++i) {
            const double* now = &m_values[3 * i];
            const double median = MedianOfThree(now[0], now[1], now[2]);
            best += median * median;
            if (m_isRepeated[i]) {
                const RepeatedPoint& p = m_repeated[repeated++];
                auto medianWith = [&](const double* moved, int stride) {
                    double v[3] = {now[0], now[1], now[2]};
                    for (int c = first; c <= last; ++c) v[c] = p.Value(c, moved[c * stride]);
                    return MedianOfThree(v[0], v[1], v[2]);
                };
                const double low = medianWith(atLowest, 1);
                if (low == medianWith(atHighest, 1)) {
                    addToAll(low * low);
                    continue;
                }
                startMoving();
                for (int m = 0; m < moves; ++m) {
                    const double value = medianWith(&m_moved[m], moves);
                    m_costs[m] += value * value;
                }
                continue;
            }
            const SplitPoint& q = m_split[i];
            if (first == last) {
                // The median is the moving channel clamped between the two others.
                const double a = now[first == 0 ? 1 : 0];
                const double b = now[first == 2 ? 1 : 2];
                const double low = std::min(a, b);
                const double high = std::max(a, b);
                const double atLow = Clamp(q.Value(first, atLowest[first]), low, high);
                if (atLow == Clamp(q.Value(first, atHighest[first]), low, high)) {
                    addToAll(atLow * atLow);
                    continue;
                }
                startMoving();
                AddSplitCosts<true>(q, first, low, high, moves);
                continue;
            }
            const double atLow = MedianOfThree(q.Value(0, atLowest[0]), q.Value(1, atLowest[1]),
                                               q.Value(2, atLowest[2]));
            const double atHigh = MedianOfThree(q.Value(0, atHighest[0]), q.Value(1, atHighest[1]),
                                                q.Value(2, atHighest[2]));
            if (atLow == atHigh) {
                addToAll(atLow * atLow);
                continue;
            }
            startMoving();
            AddSplitCosts<false>(q, first, 0.0, 0.0, moves);
        }
        // With no point's median moving, every move costs exactly what no move does.
        if (!moving) return false;
        int bestDelta = 0;
        for (int m = 0; m < moves; ++m) {
            // A clear gain only, so that ties cannot make the result depend on rounding noise.
            if (m_costs[m] < best - 1e-15) {
                best = m_costs[m];
                bestDelta = m_deltas[m];
            }
        }
        if (bestDelta == 0) return false;
        for (int c = first; c <= last; ++c) {
            m_encoded->channel[c][texel] = static_cast<uint8_t>(start[c] + bestDelta);
        }
        return true;
    }

    // Adds a SplitPoint's square to the cost of every move: one channel moving, clamped
    // between low and high, or all three.
    template <bool kOneChannel>
    void AddSplitCosts(const SplitPoint& q, int channel, double low, double high, int moves) {
        switch (q.afterCount) {
            case 0:
                AddSplitCosts<kOneChannel, 0>(q, channel, low, high, moves);
                break;
            case 1:
                AddSplitCosts<kOneChannel, 1>(q, channel, low, high, moves);
                break;
            case 2:
                AddSplitCosts<kOneChannel, 2>(q, channel, low, high, moves);
                break;
            default:
                AddSplitCosts<kOneChannel, 3>(q, channel, low, high, moves);
                break;
        }
    }

    // The same with the count of terms after the fitted one fixed, and the point's figures
    // held apart from the sums, so that the moves can be taken together.
    template <bool kOneChannel, int kAfter>
    void AddSplitCosts(const SplitPoint& q, int channel, double low, double high, int moves) {
        double* costs = m_costs.data();
        if (kOneChannel) {
            const double* moved = &m_moved[static_cast<size_t>(channel) * moves];
            const double before = q.before[channel];
            const double weight = q.weight;
            double after[3] = {};
            for (int k = 0; k < kAfter; ++k) after[k] = q.after[channel][k];
            for (int m = 0; m < moves; ++m) {
                double value = before + weight * moved[m];
                for (int k = 0; k < kAfter; ++k) value += after[k];
                const double median = Clamp(value, low, high);
                costs[m] += median * median;
            }
            return;
        }
        const SplitPoint p = q;
        const double* moved = m_moved.data();
        for (int m = 0; m < moves; ++m) {
            double v[3];
            for (int c = 0; c < 3; ++c) {
                v[c] = p.before[c] + p.weight * moved[c * moves + m];
                for (int k = 0; k < kAfter; ++k) v[c] += p.after[c][k];
            }
            const double median = MedianOfThree(v[0], v[1], v[2]);
            costs[m] += median * median;
        }
    }

    EncodedField* m_encoded;
    const EncodedField& m_nearest;
    const CodeTable& m_table;
    const FitPoints& m_points;
    int m_maxSteps;
    std::vector<SplitPoint> m_split;        // per point of the texel
    std::vector<char> m_isRepeated;         // per point: 1 where it is in m_repeated instead
    std::vector<RepeatedPoint> m_repeated;  // in the order of the points
    std::vector<double> m_values;           // per point, the three channels as the codes are
    std::vector<int> m_deltas;              // the moves allowed, ascending
    std::vector<double> m_moved;            // per channel, per move, the fitted texel's distance
    std::vector<double> m_costs;            // per move, the sum of squares
};

}  // namespace

CodeFitReport FitCodesToOutline(EncodedField* encoded, const Outline& outline, double spacing,
                                int maxSteps, int threads, int minTexelsPerThread) {
    CodeFitReport report;
    const int width = encoded->width;
    const int height = encoded->height;
    const CodeTable table(encoded->spread);
    const size_t texels = encoded->channel[0].size();
    const size_t most = static_cast<size_t>(kMostFitPointsPerTexel) * texels;
    FitPoints points;
    for (Vec2 p : OutlineSamples(outline, FitSpacing(outline, spacing, most))) {
        if (p.x < 0.0 || p.y < 0.0 || p.x > width || p.y > height) continue;
        points.footprints.push_back(FootprintAt(width, height, p));
    }
    // Per texel, its points in order (counted, then placed), with the texel's place in each.
    points.first.assign(texels + 1, 0);
    for (const BilinearFootprint& f : points.footprints) {
        for (int k = 0; k < 4; ++k) {
            if (std::find(f.texels, f.texels + k, f.texels[k]) == f.texels + k) {
                ++points.first[static_cast<size_t>(f.texels[k]) + 1];
            }
        }
    }
    for (size_t t = 0; t < texels; ++t) points.first[t + 1] += points.first[t];
    points.entries.resize(points.first[texels]);
    std::vector<size_t> next(points.first.begin(), points.first.end() - 1);
    for (size_t index = 0; index < points.footprints.size(); ++index) {
        const BilinearFootprint& f = points.footprints[index];
        for (int k = 0; k < 4; ++k) {
            const int texel = f.texels[k];
            if (std::find(f.texels, f.texels + k, texel) != f.texels + k) continue;
            unsigned fitted = 0;
            for (int l = 0; l < 4; ++l) {
                if (f.texels[l] == texel) fitted |= 1u << l;
            }
            points.entries[next[static_cast<size_t>(texel)]++] = {static_cast<int>(index), fitted};
        }
    }
    report.points = static_cast<int>(points.footprints.size());
    auto total = [&]() {
        double sum = 0.0;
        for (const BilinearFootprint& f : points.footprints) {
            sum += std::pow(MedianAt(*encoded, table, f), 2);
        }
        return points.footprints.empty() ? 0.0 : std::sqrt(sum / points.footprints.size());
    };
    report.rmsBefore = total();

    std::vector<std::vector<int>> columns(static_cast<size_t>(std::max(0, height)));
    size_t fitted = 0;
    for (size_t texel = 0; texel < texels; ++texel) {
        if (points.first[texel + 1] > points.first[texel]) {
            columns[texel / width].push_back(static_cast<int>(texel % width));
            ++fitted;
        }
    }
    // Rows worked on side by side wait for each other at every texel, which costs more than
    // it saves where there are few texels to share (and much more on a busy machine, where a
    // thread that the one below waits for may not be running).
    const size_t perThread = static_cast<size_t>(std::max(1, minTexelsPerThread));
    const int fitThreads = static_cast<int>(
        std::clamp<size_t>(fitted / perThread, 1, static_cast<size_t>(std::max(1, threads))));
    // Per texel, 1 while a visit might move its codes: at first, and after it or a texel next
    // to it has moved; a visit that keeps no move clears it. A texel's points blend only the
    // texels next to it, so one whose flag is clear would again keep no move and is passed
    // over: the result is that of trying it.
    std::vector<char> unsettled(texels, 1);
    auto unsettle = [&](int i, int j) {
        for (int y = std::max(0, j - 1); y <= std::min(height - 1, j + 1); ++y) {
            for (int x = std::max(0, i - 1); x <= std::min(width - 1, i + 1); ++x) {
                unsettled[static_cast<size_t>(y) * width + x] = 1;
            }
        }
    };

    const EncodedField nearest = *encoded;
    // A texel's points lie in the four texel squares around it, so it reads the codes of the
    // texels next to it only. Visiting texel (i, j) once texel (i + 1, j - 1) has been, before
    // row j + 1 passes column i - 2, gives every texel the codes it would see in the one-thread
    // order, top row first. The flags of a row's texels are likewise set by the rows next to it
    // only where that row has already passed or has yet to come.
    const std::unique_ptr<std::atomic<int>[]> done(new std::atomic<int>[std::max(1, height)]);
    std::vector<char> rowMoved(static_cast<size_t>(std::max(0, height)));
    // Coordinate descent: each pass tries every code of every texel the points touch; the
    // shipped outline settles within four passes.
    constexpr int kMaxPasses = 16;
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        for (int j = 0; j < height; ++j) done[j].store(0);
        std::fill(rowMoved.begin(), rowMoved.end(), 0);
        ForEachRow(height, fitThreads, [&](int j) {
            TexelFitter fitter(encoded, nearest, table, points, maxSteps);
            for (int i : columns[static_cast<size_t>(j)]) {
                done[j].store(i, std::memory_order_release);
                if (j > 0) {
                    const int needed = std::min(width, i + 2);
                    while (done[j - 1].load(std::memory_order_acquire) < needed) {
                        std::this_thread::yield();
                    }
                }
                const size_t texel = static_cast<size_t>(j) * width + i;
                if (!unsettled[texel]) continue;
                if (fitter.Fit(texel) > 0) {
                    rowMoved[static_cast<size_t>(j)] = 1;
                    unsettle(i, j);
                } else {
                    unsettled[texel] = 0;
                }
            }
            done[j].store(width, std::memory_order_release);
        });
        if (std::find(rowMoved.begin(), rowMoved.end(), 1) == rowMoved.end()) break;
    }
    for (int c = 0; c < 3; ++c) {
        for (size_t k = 0; k < nearest.channel[c].size(); ++k) {
            report.codesChanged += encoded->channel[c][k] != nearest.channel[c][k];
        }
    }
    report.rmsAfter = total();
    return report;
}
