// The image generator's speed and memory: wall time and peak resident memory of whole
// processes, on one thread and on two.
//   imagegen_bench [SVG...]
// prints two tables:
//   1. dfimagegen as users run it (--font or --svg FILE --out-dir DIR, the image only) on the
//      shipped outline, the example art, an arch, 1 000 thin strips and any SVG files given;
//   2. the field of a generated closed shape of 10 to 100 000 segments (lines, quadratics and
//      cubics in turn) at 256 x 64, computed in a child process of this program (SVG input
//      stops at 5 000 segments).
// Each figure is the median wall time (and processor time, user and system, which a machine
// shared with other work shows more steadily) of three runs and the largest peak memory among
// them.
//
// For comparison, the peer generator that npm's msdf-bmfont-xml 2.7.0 ships for Linux
// (msdfgen 1.5, `msdf -size 256 64 -pxrange 2.84`, one thread, on the same outlines written by
// --reference-files, and on the strips file at -scale 0.5), measured on the same loaded
// two-core machine: shipped outline 0.26 s, examples/shapes.svg 1.76 s, arch 0.075 s,
// 1 000 thin strips 4.3 s; peak memory 4.3 to 4.7 MB.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/imagegen/pipeline/CorrectionSummary.h"
#include "tools/imagegen/pipeline/ImageAssets.h"
#include "tools/imagegen/pipeline/ShapeSource.h"

extern char** environ;

namespace {

constexpr int kRuns = 3;
constexpr double kPi = 3.14159265358979323846;

struct Measure {
    double seconds = 0.0;     // median wall time
    double cpuSeconds = 0.0;  // median user and system time
    double peakMb = 0.0;      // largest peak resident memory
    int exitCode = 0;         // of the last run
};

// Runs the command kRuns times as a child process.
Measure Run(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The tools' messages would interleave with the tables.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<double> times;
    std::vector<double> cpuTimes;
    Measure m;
    for (int run = 0; run < kRuns; ++run) {
        const auto start = std::chrono::steady_clock::now();
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            std::fprintf(stderr, "imagegen_bench: cannot run %s\n", argv[0]);
            std::exit(1);
        }
        int status = 0;
        struct rusage usage;
        wait4(pid, &status, 0, &usage);
        times.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        auto seconds = [](const timeval& t) { return t.tv_sec + 1e-6 * t.tv_usec; };
        cpuTimes.push_back(seconds(usage.ru_utime) + seconds(usage.ru_stime));
        m.peakMb = std::max(m.peakMb, usage.ru_maxrss / 1024.0);
        m.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    std::sort(times.begin(), times.end());
    std::sort(cpuTimes.begin(), cpuTimes.end());
    m.seconds = times[times.size() / 2];
    m.cpuSeconds = cpuTimes[cpuTimes.size() / 2];
    return m;
}

size_t SegmentCount(const Outline& outline) {
    size_t n = 0;
    for (const Contour& c : outline.contours) n += c.size();
    return n;
}

// A closed flower of `count` segments filling most of the 256 x 64 image: lines, quadratics
// and cubics in turn, each spanning an equal angle of the curve r = 1 + 0.1 sin 5θ.
Outline Flower(int count) {
    auto at = [](double angle) {
        const double r = 1.0 + 0.1 * std::sin(5.0 * angle);
        return Vec2{128.0 + 100.0 * r * std::cos(angle), 32.0 + 24.0 * r * std::sin(angle)};
    };
    const double step = 2.0 * kPi / count;
    OutlineBuilder b;
    b.MoveTo(at(0.0));
    for (int k = 0; k < count; ++k) {
        const double a0 = k * step;
        const double a1 = k + 1 == count ? 0.0 : (k + 1) * step;
        const Vec2 p0 = at(a0);
        const Vec2 p1 = at(a1);
        switch (k % 3) {
            case 0:
                b.LineTo(p1);
                break;
            case 1:
                // Through the curve's point halfway.
                b.QuadTo(at(a0 + 0.5 * step) * 2.0 - (p0 + p1) * 0.5, p1);
                break;
            default: {
                // Hermite tangents from nearby points, a third of the step long.
                const double h = 1e-3 * step;
                const Vec2 t0 = (at(a0 + h) - at(a0 - h)) * (step / (6.0 * h));
                const Vec2 t1 = (at(a0 + step + h) - at(a0 + step - h)) * (step / (6.0 * h));
                b.CubicTo(p0 + t0, p1 - t1, p1);
                break;
            }
        }
    }
    return b.Finish();
}

// The child's part: the field of a flower, as dfimagegen computes it; exits 1 when the
// correction leaves points beyond its tolerance.
int RunFlower(int segments, int threads) {
    FieldOptions options;
    options.threads = threads;
    const Outline flower = Flower(segments);
    const ImageChannels channels = ComputeImageChannels(flower, options);
    const CorrectionSummary summary = SummarizeCorrection(channels.correction, flower);
    if (!summary.message.empty()) std::fprintf(stderr, "%s\n", summary.message.c_str());
    return summary.failed ? 1 : 0;
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
}

std::string Result(const Measure& m) {
    return m.exitCode == 0 ? "written" : "refused (" + std::to_string(m.exitCode) + ")";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "--flower") == 0) {
        return RunFlower(std::atoi(argv[2]), std::atoi(argv[4]));
    }
    const std::filesystem::path work =
        std::filesystem::temp_directory_path() / ("imagegen_bench." + std::to_string(getpid()));
    std::filesystem::create_directories(work);
    const std::string out = (work / "out").string();
    std::filesystem::create_directories(out);

    std::string strips;
    for (int k = 0; k < 1000; ++k) {
        char part[64];
        std::snprintf(part, sizeof part, "M%.3f 4 h0.15 v120 h-0.15 z", 0.504 * k);
        strips += part;
    }
    WriteText((work / "strips.svg").string(),
              "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 512 128\"><path d=\"" +
                  strips + "\"/></svg>\n");
    WriteText((work / "arch.svg").string(),
              "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"1 7 100 40\">"
              "<path d=\"M10 45 C10 5 90 5 90 45 Z\"/></svg>\n");

    struct Input {
        std::string name;
        std::vector<std::string> shape;
    };
    std::vector<Input> inputs = {
        {"shipped outline", {"--font", DF_BENCH_FONT}},
        {"examples/shapes.svg", {"--svg", DF_BENCH_SVG_EXAMPLE}},
        {"arch", {"--svg", (work / "arch.svg").string()}},
        {"1000 thin strips", {"--svg", (work / "strips.svg").string()}},
    };
    for (int k = 1; k < argc; ++k) {
        inputs.push_back({std::filesystem::path(argv[k]).filename().string(), {"--svg", argv[k]}});
    }

    std::printf("dfimagegen, whole process (median of %d runs; peak resident memory)\n", kRuns);
    std::printf("%-24s %8s  %-27s  %-27s  %s\n", "", "", "1 thread", "2 threads", "");
    std::printf("%-24s %8s  %8s %8s %9s  %8s %8s %9s  %s\n", "input", "segments", "wall", "cpu",
                "peak", "wall", "cpu", "peak", "result");
    for (const Input& input : inputs) {
        // The segment count as the generator sees it.
        std::vector<char*> args = {argv[0]};
        for (const std::string& s : input.shape) args.push_back(const_cast<char*>(s.c_str()));
        ShapeOptions shape;
        std::string error;
        for (int k = 1; k < static_cast<int>(args.size()); ++k) {
            ParseShapeOption(static_cast<int>(args.size()), args.data(), &k, &shape, &error);
        }
        Outline outline;
        const bool built = BuildShapeOutline(shape, &outline, &error);
        Measure m[2];
        for (int threads : {1, 2}) {
            std::vector<std::string> command = {DF_BENCH_IMAGEGEN};
            command.insert(command.end(), input.shape.begin(), input.shape.end());
            command.insert(command.end(), {"--threads", std::to_string(threads), "--out-dir", out});
            m[threads - 1] = Run(command);
        }
        std::printf("%-24s %8zu  %6.3f s %6.3f s %6.1f MB  %6.3f s %6.3f s %6.1f MB  %s\n",
                    input.name.c_str(), built ? SegmentCount(outline) : 0, m[0].seconds,
                    m[0].cpuSeconds, m[0].peakMb, m[1].seconds, m[1].cpuSeconds, m[1].peakMb,
                    Result(m[1]).c_str());
    }

    std::printf("\ngenerated shape at 256 x 64, whole child process (median of %d runs)\n", kRuns);
    std::printf("%8s  %-27s  %-27s\n", "", "1 thread", "2 threads");
    std::printf("%8s  %8s %8s %9s  %8s %8s %9s  %12s\n", "segments", "wall", "cpu", "peak", "wall",
                "cpu", "peak", "cpu us/seg");
    const std::string self = std::filesystem::canonical("/proc/self/exe").string();
    for (int segments : {10, 100, 1000, 10000, 100000}) {
        Measure m[2];
        for (int threads : {1, 2}) {
            m[threads - 1] = Run(
                {self, "--flower", std::to_string(segments), "--threads", std::to_string(threads)});
        }
        std::printf("%8d  %6.3f s %6.3f s %6.1f MB  %6.3f s %6.3f s %6.1f MB  %12.2f%s\n", segments,
                    m[0].seconds, m[0].cpuSeconds, m[0].peakMb, m[1].seconds, m[1].cpuSeconds,
                    m[1].peakMb, 1e6 * m[0].cpuSeconds / segments,
                    m[0].exitCode == 0 ? "" : "  (correction failed)");
    }
    std::filesystem::remove_all(work);
    return 0;
}
