/*
 * Turns the capture tool's arguments into CaptureOptions in two stages. First it collects each
 * option's raw value. Then it reads frames, every and quality according to whether --animation was
 * given. Without it, --frames is a comma list that is sorted and has repeats removed. With it,
 * --frames is an inclusive range stepped by --every. Every number goes through one strict bounded
 * decimal parser, and the first problem stops parsing with its message in *error.
 */
#include "tools/capture/CaptureOptions.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace {

// Frames are drawn one after another from the first, so a frame far out means a long run.
constexpr std::uint32_t kLastFrame = 100000;

// A whole decimal number from low to high, nothing else.
bool ParseNumber(const std::string& text, unsigned long low, unsigned long high,
                 unsigned long* value) {
    // Requiring a leading digit refuses empty text, leading spaces and signs, which strtoul would
    // otherwise accept ("-1" would wrap to a huge value).
    if (text.empty() || text[0] < '0' || text[0] > '9') return false;
    char* end = nullptr;
    // Reset so that an ERANGE seen afterwards comes from this call.
    errno = 0;
    *value = std::strtoul(text.c_str(), &end, 10);
    // *end == '\0' refuses trailing text such as "3x". *value may be written even when false is
    // returned.
    return *end == '\0' && errno == 0 && *value >= low && *value <= high;
}

bool ParseFrameList(const std::string& text, std::vector<std::uint32_t>* frames,
                    std::string* error) {
    size_t start = 0;
    // The loop leaves through the break at the last item. An empty item, as in "1,,2" or "1,",
    // fails in ParseNumber.
    while (start <= text.size()) {
        const size_t comma = text.find(',', start);
        const std::string item =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        unsigned long value = 0;
        if (!ParseNumber(item, 1, kLastFrame, &value)) {
            *error = "--frames wants frame numbers from 1 to " + std::to_string(kLastFrame) +
                     " separated by commas, not '" + item + "'";
            return false;
        }
        frames->push_back(static_cast<std::uint32_t>(value));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // Gives the ascending, repeat-free order CaptureOptions.frames promises: "471,1,157,1" becomes
    // 1, 157, 471.
    std::sort(frames->begin(), frames->end());
    frames->erase(std::unique(frames->begin(), frames->end()), frames->end());
    return true;
}

// "FIRST-LAST" with 1 <= FIRST <= LAST <= kLastFrame.
bool ParseFrameRange(const std::string& text, std::uint32_t* first, std::uint32_t* last,
                     std::string* error) {
    // The text is split at the first dash. "5-5" is a single frame, while "5-3" (b < a) and "-5"
    // (empty first part) are refused.
    const size_t dash = text.find('-');
    unsigned long a = 0, b = 0;
    if (dash == std::string::npos || !ParseNumber(text.substr(0, dash), 1, kLastFrame, &a) ||
        !ParseNumber(text.substr(dash + 1), 1, kLastFrame, &b) || b < a) {
        *error = "--frames with --animation wants a range FIRST-LAST of frames from 1 to " +
                 std::to_string(kLastFrame) + ", not '" + text + "'";
        return false;
    }
    *first = static_cast<std::uint32_t>(a);
    *last = static_cast<std::uint32_t>(b);
    return true;
}

bool ParseQuality(const std::string& text, AnimationEncoding* encoding, std::string* error) {
    unsigned long value = 0;
    // "lossless" leaves quality at its earlier value; a number switches to lossy at that quality.
    if (text == "lossless") {
        encoding->lossless = true;
    } else if (ParseNumber(text, 0, 100, &value)) {
        encoding->lossless = false;
        encoding->quality = static_cast<int>(value);
    } else {
        *error = "--quality wants a number from 0 to 100 or 'lossless', not '" + text + "'";
        return false;
    }
    return true;
}

}  // namespace

bool ParseCaptureOptions(const std::vector<std::string>& args, CaptureOptions* options,
                         std::string* error) {
    *options = CaptureOptions{};
    // The values as given; what they mean depends on whether an animation is asked for.
    std::string frames, every, quality;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Options whose meaning depends on the mode go into the locals declared above; the rest go
        // straight into *options.
        std::string* slot = arg == "--frames"      ? &frames
                            : arg == "--out"       ? &options->outDir
                            : arg == "--sheet"     ? &options->sheetPath
                            : arg == "--animation" ? &options->animationPath
                            : arg == "--every"     ? &every
                            : arg == "--quality"   ? &quality
                                                   : nullptr;
        if (slot == nullptr) {
            *error = "unknown argument '" + arg + "'";
            return false;
        }
        // An empty next argument counts as a missing value.
        if (i + 1 >= args.size() || args[i + 1].empty()) {
            *error = arg + " needs a value";
            return false;
        }
        // Frame lists given more than once add up; any other option takes its last value.
        if (slot == &frames && !frames.empty())
            frames += "," + args[++i];
        else
            *slot = args[++i];
    }

    // Still-image mode: PNG files per frame, with an optional contact sheet.
    if (options->animationPath.empty()) {
        if (!every.empty() || !quality.empty()) {
            *error = "--every and --quality go with --animation";
            return false;
        }
        if (frames.empty()) {
            *error = "--frames is required";
            return false;
        }
        if (!ParseFrameList(frames, &options->frames, error)) return false;
        if (options->outDir.empty()) {
            *error = "--out is required";
            return false;
        }
        return true;
    }

    // Animation mode from here on.
    if (!options->outDir.empty() || !options->sheetPath.empty()) {
        *error = "--out and --sheet write PNG files; they do not go with --animation";
        return false;
    }
    // Without --frames, one whole pulse: frames 1 to 628.
    std::uint32_t first = 1, last = kPulseFrames;
    if (!frames.empty() && !ParseFrameRange(frames, &first, &last, error)) return false;
    // Animation mode defaults to every second frame; still mode keeps the struct's default of 1.
    options->every = 2;
    if (!every.empty()) {
        unsigned long value = 0;
        if (!ParseNumber(every, 1, kLastFrame, &value)) {
            *error = "--every wants a number of frames from 1 to " + std::to_string(kLastFrame) +
                     ", not '" + every + "'";
            return false;
        }
        options->every = static_cast<std::uint32_t>(value);
    }
    if (!quality.empty() && !ParseQuality(quality, &options->encoding, error)) return false;
    // For 1-10 with every 4, this gives 1, 5, 9, so last is kept only when last - first is a
    // multiple of every. Both are at most kLastFrame, so n + every cannot wrap.
    for (std::uint32_t n = first; n <= last; n += options->every) options->frames.push_back(n);
    return true;
}
