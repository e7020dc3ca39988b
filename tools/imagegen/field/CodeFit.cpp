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

// The points along the outline and, for every texel, the points whose interpolation it takes
// part in.
struct FitPoints {
    std::vector<BilinearFootprint> footprints;
    std::vector<std::vector<int>> of;
};

// A point whose median moves with the codes tried: its weights, which of its four texels is
// the one being fitted, the distances of the others in the channels that move, and the
// channels that stay.
struct MovingPoint {
    double weights[4];
    unsigned fitted;     // bit k: texel k of the footprint is the fitted one
    double fixed[3][4];  // per moving channel, the distances of the other texels
    double value[3];     // the channels that do not move
};

// The common case of a moving point, the fitted texel once in its footprint: per moving
// channel, the channel's sum before the fitted texel's term and the terms after it, that
// term's weight, and where one channel moves, the other two, between which the median clamps
// it.
struct SplitPoint {
    double weight;
    double before[3];
    double after[3][3];
    int afterCount;
    double low;
    double high;
};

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
    // The channels at the texel's points as the codes are now, into m_values.
    void ChannelsNow(size_t texel) {
        const std::vector<int>& own = m_points.of[texel];
        m_values.resize(3 * own.size());
        for (size_t i = 0; i < own.size(); ++i) {
            const BilinearFootprint& f = m_points.footprints[static_cast<size_t>(own[i])];
            for (int c = 0; c < 3; ++c) m_values[3 * i + c] = ChannelAt(*m_encoded, m_table, c, f);
        }
    }

    // Channels first..last of the texel move together; true when a move was kept. m_values
    // holds the channels as the codes are.
    bool FitGroup(size_t texel, int first, int last) {
        const std::vector<int>& own = m_points.of[texel];
        uint8_t start[3];
        for (int k = 0; k < 3; ++k) start[k] = m_encoded->channel[k][texel];
        auto allowed = [&](int delta) {
            bool ok = true;
            for (int k = first; k <= last; ++k) {
                const int code = start[k] + delta;
                ok = ok && code >= 0 && code <= 255 &&
                     std::abs(code - m_nearest.channel[k][texel]) <= m_maxSteps;
            }
            return ok;
        };
        auto setCodes = [&](int delta) {
            for (int k = first; k <= last; ++k) {
                m_encoded->channel[k][texel] = static_cast<uint8_t>(start[k] + delta);
            }
        };
        // A move changes only the channels of the group.
        auto medianNow = [&](size_t i) {
            const BilinearFootprint& f = m_points.footprints[static_cast<size_t>(own[i])];
            double v[3] = {m_values[3 * i], m_values[3 * i + 1], m_values[3 * i + 2]};
            for (int c = first; c <= last; ++c) v[c] = ChannelAt(*m_encoded, m_table, c, f);
            return MedianOfThree(v[0], v[1], v[2]);
        };
        // The allowed moves form one run of deltas around 0.
        int lowest = 0;
        int highest = 0;
        for (int delta = -m_maxSteps; delta <= m_maxSteps; ++delta) {
            if (delta == 0 || !allowed(delta)) continue;
            lowest = std::min(lowest, delta);
            highest = std::max(highest, delta);
        }
        if (lowest == highest) return false;

        // A point's interpolated median never falls as the codes rise, rounding included (the
        // weights are not negative, the decoding and the median are monotone), so a point
        // whose median is the same at both ends of the run keeps it for every move: its term
        // is taken once, in its place in the sums, which come out as if every point were
        // measured for every move.
        m_terms.resize(own.size());
        m_moving.assign(own.size(), 0);
        double best = 0.0;
        for (size_t i = 0; i < own.size(); ++i) {
            best += std::pow(
                MedianOfThree(m_values[3 * i], m_values[3 * i + 1], m_values[3 * i + 2]), 2);
        }
        setCodes(lowest);
        for (size_t i = 0; i < own.size(); ++i) m_terms[i] = medianNow(i);
        setCodes(highest);
        m_movingPoints.clear();
        for (size_t i = 0; i < own.size(); ++i) {
            m_moving[i] = medianNow(i) != m_terms[i];
            m_terms[i] = std::pow(m_terms[i], 2);
        }
        setCodes(0);
        m_splitPoints.clear();
        for (size_t i = 0; i < own.size(); ++i) {
            if (!m_moving[i]) continue;
            const BilinearFootprint& f = m_points.footprints[static_cast<size_t>(own[i])];
            unsigned fitted = 0;
            for (int k = 0; k < 4; ++k) {
                if (static_cast<size_t>(f.texels[k]) == texel) fitted |= 1u << k;
            }
            auto distance = [&](int c, int k) {
                return m_table.distance[m_encoded->channel[c][static_cast<size_t>(f.texels[k])]];
            };
            if ((fitted & (fitted - 1)) != 0) {
                // The fitted texel more than once (an edge texel, repeated).
                MovingPoint& p = m_movingPoints.emplace_back();
                p.fitted = fitted;
                for (int k = 0; k < 4; ++k) p.weights[k] = f.weights[k];
                for (int c = 0; c < 3; ++c) {
                    if (c >= first && c <= last) {
                        for (int k = 0; k < 4; ++k) p.fixed[c][k] = distance(c, k);
                    } else {
                        p.value[c] = m_values[3 * i + c];
                    }
                }
                continue;
            }
            m_moving[i] = 2;
            // The sums of ChannelAt split at the fitted texel's term.
            SplitPoint& q = m_splitPoints.emplace_back();
            int at = 0;
            while (!(fitted >> at & 1)) ++at;
            q.weight = f.weights[at];
            q.afterCount = 3 - at;
            for (int c = first; c <= last; ++c) {
                q.before[c] = 0.0;
                for (int k = 0; k < at; ++k) q.before[c] += f.weights[k] * distance(c, k);
                for (int k = at + 1; k < 4; ++k)
                    q.after[c][k - at - 1] = f.weights[k] * distance(c, k);
            }
            if (first == last) {
                const double a = m_values[3 * i + (first == 0 ? 1 : 0)];
                const double b = m_values[3 * i + (first == 2 ? 1 : 2)];
                q.low = std::min(a, b);
                q.high = std::max(a, b);
            }
        }
        // With no point's median moving, every move costs exactly what no move does.
        if (m_movingPoints.empty() && m_splitPoints.empty()) return false;

        // The sums of all moves side by side, each still taken point by point in order.
        m_deltas.clear();
        m_moved.clear();
        for (int delta = -m_maxSteps; delta <= m_maxSteps; ++delta) {
            if (delta == 0 || !allowed(delta)) continue;
            m_deltas.push_back(delta);
            for (int c = 0; c < 3; ++c) {
                m_moved.push_back(c >= first && c <= last ? m_table.distance[start[c] + delta]
                                                          : 0.0);
            }
        }
        const size_t moves = m_deltas.size();
        m_costs.assign(moves, 0.0);
        size_t next = 0;
        size_t nextSplit = 0;
        for (size_t i = 0; i < own.size(); ++i) {
            if (!m_moving[i]) {
                for (size_t d = 0; d < moves; ++d) m_costs[d] += m_terms[i];
                continue;
            }
            if (m_moving[i] == 2) {
                const SplitPoint& q = m_splitPoints[nextSplit++];
                if (first == last) {
                    AddSplitCosts<true>(q, first, moves);
                } else {
                    AddSplitCosts<false>(q, first, moves);
                }
                continue;
            }
            const MovingPoint& p = m_movingPoints[next++];
            for (size_t d = 0; d < moves; ++d) {
                double v[3] = {p.value[0], p.value[1], p.value[2]};
                // The arithmetic of ChannelAt, with the fitted texel's distance replaced.
                for (int c = first; c <= last; ++c) {
                    const double moved = m_moved[3 * d + c];
                    double value = 0.0;
                    for (int k = 0; k < 4; ++k) {
                        value += p.weights[k] * ((p.fitted >> k & 1) ? moved : p.fixed[c][k]);
                    }
                    v[c] = value;
                }
                m_costs[d] += std::pow(MedianOfThree(v[0], v[1], v[2]), 2);
            }
        }
        int bestDelta = 0;
        for (size_t d = 0; d < moves; ++d) {
            // A clear gain only, so that ties cannot make the result depend on rounding noise.
            if (m_costs[d] < best - 1e-15) {
                best = m_costs[d];
                bestDelta = m_deltas[d];
            }
        }
        if (bestDelta == 0) return false;
        setCodes(bestDelta);
        return true;
    }

    // Adds a SplitPoint's square to the cost of every move: one channel moving (the median of
    // it and the two others is it clamped between them, the same value) or all three.
    template <bool kOneChannel>
    void AddSplitCosts(const SplitPoint& q, int channel, size_t moves) {
        switch (q.afterCount) {
            case 0:
                AddSplitCosts<kOneChannel, 0>(q, channel, moves);
                break;
            case 1:
                AddSplitCosts<kOneChannel, 1>(q, channel, moves);
                break;
            case 2:
                AddSplitCosts<kOneChannel, 2>(q, channel, moves);
                break;
            default:
                AddSplitCosts<kOneChannel, 3>(q, channel, moves);
                break;
        }
    }

    // The same with the count of terms after the fitted one fixed, so that the moves can be
    // taken together.
    template <bool kOneChannel, int kAfter>
    void AddSplitCosts(const SplitPoint& q, int channel, size_t moves) {
        for (size_t d = 0; d < moves; ++d) {
            if (kOneChannel) {
                double value = q.before[channel] + q.weight * m_moved[3 * d + channel];
                for (int k = 0; k < kAfter; ++k) value += q.after[channel][k];
                const double median = std::max(q.low, std::min(q.high, value));
                m_costs[d] += std::pow(median, 2);
            } else {
                double v[3];
                for (int c = 0; c < 3; ++c) {
                    v[c] = q.before[c] + q.weight * m_moved[3 * d + c];
                    for (int k = 0; k < kAfter; ++k) v[c] += q.after[c][k];
                }
                m_costs[d] += std::pow(MedianOfThree(v[0], v[1], v[2]), 2);
            }
        }
    }

    EncodedField* m_encoded;
    const EncodedField& m_nearest;
    const CodeTable& m_table;
    const FitPoints& m_points;
    int m_maxSteps;
    std::vector<double> m_values;  // per point, the three channels before the move
    std::vector<double> m_terms;   // per point, its median's square where that stays
    std::vector<char> m_moving;    // per point: 0 its median stays, 1 it moves, 2 it moves as
                                   // a SplitPoint
    std::vector<MovingPoint> m_movingPoints;
    std::vector<SplitPoint> m_splitPoints;
    std::vector<int> m_deltas;    // the moves allowed, ascending
    std::vector<double> m_moved;  // per move, the fitted texel's distance in each channel
    std::vector<double> m_costs;  // per move, the sum of squares
};

}  // namespace

CodeFitReport FitCodesToOutline(EncodedField* encoded, const Outline& outline, double spacing,
                                int maxSteps, int threads) {
    CodeFitReport report;
    const int width = encoded->width;
    const int height = encoded->height;
    const CodeTable table(encoded->spread);
    const size_t texels = encoded->channel[0].size();
    const size_t most = static_cast<size_t>(kMostFitPointsPerTexel) * texels;
    FitPoints points;
    points.of.resize(texels);
    for (Vec2 p : OutlineSamples(outline, FitSpacing(outline, spacing, most))) {
        if (p.x < 0.0 || p.y < 0.0 || p.x > width || p.y > height) continue;
        const BilinearFootprint f = FootprintAt(width, height, p);
        const int index = static_cast<int>(points.footprints.size());
        for (int k = 0; k < 4; ++k) {
            std::vector<int>& list = points.of[static_cast<size_t>(f.texels[k])];
            if (list.empty() || list.back() != index) list.push_back(index);
        }
        points.footprints.push_back(f);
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
    for (size_t texel = 0; texel < texels; ++texel) {
        if (!points.of[texel].empty()) {
            columns[texel / width].push_back(static_cast<int>(texel % width));
        }
    }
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
        ForEachRow(height, threads, [&](int j) {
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
