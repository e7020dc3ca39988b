// Where the program's effect takes screen-space derivatives. GLSL defines dFdx, dFdy, fwidth
// and the level that texture() picks only where the four pixels of a 2 × 2 quad run the same
// code; a GPU may draw wrong pixels where one is taken under a branch that differs between
// neighbours, while software rasterizers happen not to, so no frame read back shows the
// fault. The effect therefore takes them in a pixel shader's main before anything that
// branches, and this test holds it to that.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/d3dx9/d3dx9_effect_parser.h"

namespace d3dx9 {
namespace {

// The text with its comments blanked out, newlines and positions kept.
std::string WithoutComments(std::string text) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '/' && text[i + 1] == '/') {
            while (i < text.size() && text[i] != '\n') text[i++] = ' ';
        } else if (text[i] == '/' && text[i + 1] == '*') {
            const size_t end = text.find("*/", i + 2);
            const size_t stop = end == std::string::npos ? text.size() : end + 2;
            for (; i < stop; ++i)
                if (text[i] != '\n') text[i] = ' ';
            --i;
        }
    }
    return text;
}

struct DerivativeScan {
    int calls = 0;                      // derivative-taking calls found
    std::vector<std::string> problems;  // those not in main before its first branch
};

// Scans GLSL written at effect line `line`; `pixelMain` is false for text that holds no pixel
// shader's main (the shared GLSL, vertex shaders), where no derivative may be taken at all.
void ScanDerivatives(const std::string& name, const EffectGlsl& glsl, bool pixelMain,
                     DerivativeScan* scan) {
    const std::string text = WithoutComments(glsl.text);
    static const std::regex kDerivative(
        R"(\b(dFdx|dFdy|fwidth|dFdxFine|dFdyFine|fwidthFine|dFdxCoarse|dFdyCoarse|fwidthCoarse|)"
        R"(texture|textureOffset|textureProj|textureProjOffset)\s*\()");
    // Anything after which not every pixel of a quad need run the same code.
    static const std::regex kBranch(R"(\b(if|for|while|do|switch|return|discard)\b|\?|&&|\|\|)");
    static const std::regex kMain(R"(\bvoid\s+main\s*\(\s*\)\s*\{)");

    size_t mainBegin = std::string::npos, firstBranch = std::string::npos;
    std::smatch main;
    if (pixelMain && std::regex_search(text, main, kMain)) {
        mainBegin = static_cast<size_t>(main.position(0) + main.length(0));
        size_t mainEnd = mainBegin;
        for (int depth = 1; mainEnd < text.size() && depth > 0; ++mainEnd)
            depth += text[mainEnd] == '{' ? 1 : text[mainEnd] == '}' ? -1 : 0;
        std::smatch branch;
        const std::string body = text.substr(mainBegin, mainEnd - mainBegin);
        firstBranch = std::regex_search(body, branch, kBranch)
                          ? mainBegin + static_cast<size_t>(branch.position(0))
                          : mainEnd;
    }
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kDerivative);
         it != std::sregex_iterator(); ++it) {
        ++scan->calls;
        const size_t at = static_cast<size_t>(it->position(0));
        if (mainBegin != std::string::npos && at >= mainBegin && at < firstBranch) continue;
        const int line =
            glsl.line + static_cast<int>(std::count(text.begin(), text.begin() + at, '\n'));
        scan->problems.push_back(name + ": " + (*it)[1].str() + " on line " + std::to_string(line) +
                                 (mainBegin != std::string::npos && at > mainBegin
                                      ? " after a branch in main"
                                      : " outside a pixel shader's main"));
    }
}

DerivativeScan ScanEffect(const std::string& text) {
    DerivativeScan scan;
    EffectDescription d;
    EffectTextError error;
    if (ParseEffectText(text.data(), text.size(), &d, &error) != EffectTextResult::Parsed) {
        scan.problems.push_back("not an effect: " + FormatEffectTextError(error));
        return scan;
    }
    for (const EffectGlsl& shared : d.sharedGlsl)
        ScanDerivatives("glsl block", shared, false, &scan);
    for (const EffectShader& shader : d.shaders)
        ScanDerivatives(shader.name, shader.body, shader.stage == EffectShaderStage::Pixel, &scan);
    return scan;
}

TEST(EffectDerivativesTest, TheScanFindsDerivativesTakenUnderABranch) {
    const struct {
        const char* name;
        const char* pixelShader;
        int problems;
    } cases[] = {
        {"taken first, used under the branch",
         "in vec2 uv; uniform sampler2D s;\n"
         "void main() { vec2 d = dFdx(uv); vec4 c = texture(s, uv);\n"
         "  if (c.r > 0.5) fragColor = vec4(d, 0.0, 1.0); else fragColor = c; }",
         0},
        {"dFdx inside an if",
         "in vec2 uv;\n"
         "void main() { fragColor = vec4(0.0);\n"
         "  if (uv.x > 0.5) fragColor = vec4(dFdx(uv), 0.0, 1.0); }",
         1},
        {"dFdy and fwidth after a ternary and a short-circuit",
         "in vec2 uv;\n"
         "void main() { float a = uv.x > 0.5 ? 1.0 : 0.0; bool b = a > 0.0 && uv.y > 0.0;\n"
         "  fragColor = vec4(dFdy(uv), fwidth(a), 1.0); }",
         2},
        {"texture in a helper function",
         "in vec2 uv; uniform sampler2D s;\n"
         "vec4 Look() { return texture(s, uv); }\n"
         "void main() { fragColor = Look(); }",
         1},
        {"explicit-level lookups and a derivative in a comment under a branch",
         "in vec2 uv; uniform sampler2D s;\n"
         "void main() { fragColor = vec4(0.0);\n"
         "  if (uv.x > 0.5) fragColor = texelFetch(s, ivec2(0), 0) + textureLod(s, uv, 0.0)\n"
         "    + textureGrad(s, uv, vec2(0.0), vec2(0.0)); // not dFdx(uv)\n"
         "}",
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string effect =
            std::string("vertexshader V { void main() {} }\n") + "pixelshader P {\n" +
            c.pixelShader +
            "\n}\n"
            "technique T { pass 0 { VertexShader = V; PixelShader = P; } }\n";
        const DerivativeScan scan = ScanEffect(effect);
        EXPECT_EQ(static_cast<int>(scan.problems.size()), c.problems)
            << ::testing::PrintToString(scan.problems);
    }
}

TEST(EffectDerivativesTest, TheProgramsEffectTakesThemInMainBeforeAnyBranch) {
    std::ifstream file(DF_EFFECT_SOURCE, std::ios::binary);
    ASSERT_TRUE(file) << DF_EFFECT_SOURCE;
    std::stringstream text;
    text << file.rdbuf();
    const DerivativeScan scan = ScanEffect(text.str());
    // The texture lookups of four passes and the two derivatives of the distance-field pass.
    EXPECT_GE(scan.calls, 6);
    EXPECT_TRUE(scan.problems.empty()) << ::testing::PrintToString(scan.problems);
}

}  // namespace
}  // namespace d3dx9
