/*
 * Turns a parsed XML tree into the filled outlines of an SvgDrawing. ReadSvgDocument parses the
 * text and hands the tree to DocumentReader. Read checks the root and its viewport, indexes ids
 * and style sheets, then walks the tree from element 0 through Render, which copies a Context per
 * element for inherited style, matrix, viewport and rectangular clip. Shapes become outlines
 * placed by that matrix and appended to the fills, and elements that are not drawn are tallied by
 * Reason for notes and failure messages. LoadSvgFile reads a file under a size cap and unpacks
 * gzip before parsing.
 */
#include "tools/imagegen/svg/SvgDocumentReader.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "tools/imagegen/geometry/BoxClip.h"
#include "tools/imagegen/geometry/Transform.h"
#include "tools/imagegen/svg/CssStyle.h"
#include "tools/imagegen/svg/Gunzip.h"
#include "tools/imagegen/svg/SvgPathReader.h"
#include "tools/imagegen/svg/SvgShapes.h"
#include "tools/imagegen/svg/SvgSpace.h"
#include "tools/imagegen/svg/SvgTransformReader.h"
#include "tools/imagegen/svg/XmlDocument.h"

namespace {

// Compared with the value of the root's xmlns binding for its prefix, so that a root written as
// "svg:svg" is read.
constexpr const char* kSvgNamespace = "http://www.w3.org/2000/svg";
// How deep <use> copies may nest (each one's drawing holds the next).
constexpr size_t kMaxUseDepth = 64;
// How many places a note lists before it stops.
constexpr size_t kPlacesShown = 4;

// An exact, case-sensitive comparison with each name in turn.
bool OneOf(std::string_view name, std::initializer_list<const char*> names) {
    for (const char* n : names) {
        if (name == n) return true;
    }
    return false;
}

// Elements whose content is drawn only where a <use> refers to it, and those that draw
// nothing themselves.
bool IsNotDrawnWhereItStands(std::string_view name) {
    // These are skipped with their content only when Render reaches them directly; a <use> can
    // still draw one of them through Render with direct false.
    return OneOf(name, {"defs",
                        "symbol",
                        "clipPath",
                        "mask",
                        "pattern",
                        "marker",
                        "linearGradient",
                        "radialGradient",
                        "filter",
                        "metadata",
                        "title",
                        "desc",
                        "style",
                        "script",
                        "font",
                        "font-face",
                        "cursor",
                        "view",
                        "animate",
                        "animateMotion",
                        "animateTransform",
                        "set",
                        "solidColor",
                        "hatch"});
}

// "line" is listed so that a <line> reaches RenderShape and is tallied as kLine instead of being
// passed over unseen.
bool IsShape(std::string_view name) {
    return OneOf(name, {"path", "rect", "circle", "ellipse", "polygon", "polyline", "line"});
}

// Why something that a browser may draw is not drawn here, or not drawn as it is there. The
// first ones are told only when nothing is drawn at all; the others always, in notes.
enum class Reason {
    // The order matters: kReasons is indexed by it, and WriteNotes and Found walk the reasons in
    // this order, so notes and message parts come out in it.
    kFillNone,
    kHidden,
    kNotDisplayed,
    kEmpty,
    kClippedAway,
    kLine,
    kLowOpacity,
    // Tallied in addition to whatever else happens to the shape; Found leaves it out of its
    // totals.
    kStroke,
    kText,
    kImage,
    kFilter,
    kMask,
    kClip,
    // Tallied for a <use> whose href does not lead to a known id.
    kMissingReference,
    // Sizes kReasons, TypeTally::counts and m_places.
    kCount
};

// One row per Reason. Only WriteNotes uses one and many, so they are empty for rows with a null
// note.
struct ReasonText {
    const char* brief;  // for "no filled shape: 3 <path> elements, all ..."
    const char* one;    // what is counted, one and several
    const char* many;
    const char* note;  // null: not worth a note when something is drawn
};

// The rows follow the order of Reason one for one, so a new reason needs its row at the same place
// or every later text shifts.
constexpr ReasonText kReasons[static_cast<int>(Reason::kCount)] = {
    {"with fill none", "", "", nullptr},
    {"hidden (visibility)", "", "", nullptr},
    {"not displayed (display:none)", "", "", nullptr},
    {"empty", "", "", nullptr},
    {"outside their clip path", "", "", nullptr},
    {"lines (a line has no area)", "", "", nullptr},
    {"with an effective opacity below one half", "element", "elements",
     "left out: effective opacity below one half"},
    {"stroked", "stroke", "strokes", "not drawn: strokes are outlines, only fills are read"},
    {"text", "text element", "text elements", "left out: text is not read (convert it to paths)"},
    {"images", "image", "images", "left out: raster images are not read"},
    {"filtered", "filter", "filters", "not applied: the elements are drawn without them"},
    {"masked", "mask", "masks", "not applied: the elements are drawn unmasked"},
    {"clipped", "clip path", "clip paths", "not applied: the elements are drawn unclipped"},
    {"referring to no element", "<use> element", "<use> elements",
     "left out: the element referred to is not in the file"},
};

// The properties the reader looks at, with their presentation attributes of the same name.
constexpr const char* kProperties[] = {"fill",      "fill-rule",  "fill-opacity", "opacity",
                                       "display",   "visibility", "stroke",       "stroke-width",
                                       "clip-path", "mask",       "filter"};
// Also the size of the per-element value arrays that Cascade fills.
constexpr size_t kPropertyCount = sizeof kProperties / sizeof kProperties[0];

// Used as the default stroke, so that only an explicit stroke paint makes a shape count as
// stroked.
SvgPaint NoPaint() {
    SvgPaint none;
    none.kind = SvgPaint::kNone;
    return none;
}

// The inherited properties as they apply to an element, and what its groups add.
struct Context {
    // Each transform is multiplied on the right, so a point goes through the innermost transform
    // first.
    Affine2 ctm;    // from the element's user space to the root's
    Vec2 viewport;  // the nearest viewport's size, for percentages
    SvgPaint fill;  // black by default
    // Changed only by the exact values "evenodd" and "nonzero"; any other value keeps the
    // inherited rule.
    FillRule rule = FillRule::kNonZero;
    double fillOpacity = 1.0;
    bool visible = true;
    SvgPaint stroke = NoPaint();
    double strokeWidth = 1.0;
    double opacity = 1.0;  // the product of the groups' opacity
    // The intersection of the rectangular clip paths of the element and its groups, in the
    // root's user space.
    bool clipped = false;
    // Has a meaning only while clipped is true.
    Bounds clip;
    // ApplyStyle sets it and ApplyClip clears it after use, so children do not apply a group's
    // clip reference again. They get the group's clip through clip and clipped instead.
    std::string clipReference;  // the element's own clip-path, until it is resolved
};

// One reader serves one Read call: the tallies, segment count and instance count only grow and are
// never reset.
class DocumentReader {
public:
    DocumentReader(const XmlDocument& document, const SvgReadOptions& options, SvgDrawing* drawing)
        : m_document(document), m_options(options), m_drawing(drawing) {}

    // The order of steps matters. The prefix comes first because LocalName depends on it, the
    // viewBox is read before m_fitScale is derived from it, and ids and sheets are collected
    // before Render looks them up.
    bool Read() {
        // Element 0 is the root; Render and RenderUse also treat index 0 as the root.
        const XmlElement& root = m_document.elements[0];
        const size_t colon = root.name.find(':');
        // Example: a root named "svg:svg" with xmlns:svg bound to the SVG namespace gives
        // m_svgPrefix "svg:". After that, prefixed elements are seen only when they carry that
        // prefix.
        if (colon != std::string::npos) {
            const XmlAttribute* binding = root.Find("xmlns:" + root.name.substr(0, colon));
            if (binding != nullptr && binding->value == kSvgNamespace) {
                m_svgPrefix = root.name.substr(0, colon + 1);
            }
        }
        if (LocalName(root) != "svg") {
            return Fail(root.offset, "the root element is <" + root.name + ">, not <svg>");
        }
        // Refused because Render never reads the transform of index 0.
        if (const XmlAttribute* t = root.Find("transform");
            t != nullptr && !TrimSvgSpace(t->value).empty()) {
            return Fail(root.offset,
                        "a transform on the root <svg> is not read: move it to a group inside");
        }
        if (!ReadRootViewport(root)) return false;
        CollectIdsAndStyleSheets();
        const SvgViewBox& box = m_drawing->viewBox;
        // The scale that fits the viewBox into the fit size while keeping its aspect. For example,
        // a 200x100 box in 64x64 gives min(0.32, 0.64) = 0.32. RenderShape uses it to size arc
        // tolerance.
        m_fitScale = std::min(m_options.fitWidth / box.width, m_options.fitHeight / box.height);
        Context context;
        context.viewport = {box.width, box.height};
        if (!Render(0, context, true)) return false;
        // The notes are written before the segment check, so they stay in the drawing even when
        // that check fails.
        WriteNotes();
        // RenderShape keeps counting segments after the cap while dropping fills, so this message
        // gives the full count.
        if (m_segments > kMaxSvgSegments) {
            m_drawing->fills.clear();
            return Fail(kNoElement, "the painted shapes have " + std::to_string(m_segments) +
                                        " segments, more than the " +
                                        std::to_string(kMaxSvgSegments) + " that are read");
        }
        // Found explains, per element type, why nothing was filled.
        if (m_drawing->fills.empty()) return Fail(kNoElement, "no filled shape: " + Found());
        return true;
    }

    size_t ErrorOffset() const { return m_errorAt; }
    const std::string& Error() const { return m_error; }

private:
    // The element's name without the prefix of the SVG namespace; empty for an element of
    // another namespace.
    std::string_view LocalName(const XmlElement& element) const {
        // Example: with m_svgPrefix "svg:", "svg:rect" gives "rect" and "xlink:foo" gives empty. A
        // name without a colon is returned as it stands.
        const std::string_view name = element.name;
        if (name.find(':') == std::string_view::npos) return name;
        if (!m_svgPrefix.empty() && name.substr(0, m_svgPrefix.size()) == m_svgPrefix) {
            return name.substr(m_svgPrefix.size());
        }
        return {};
    }

    // Used for the places listed in notes.
    size_t Line(const XmlElement& element) const { return m_document.LineOf(element.offset); }

    std::string Shown(const XmlElement& element) const {
        return "<" + std::string(LocalName(element)) + ">";
    }

    // A viewBox wins when present. Otherwise width and height must both be absolute positive
    // lengths, and they set only the box's width and height.
    bool ReadRootViewport(const XmlElement& root) {
        SvgViewBox& box = m_drawing->viewBox;
        if (const XmlAttribute* viewBox = root.Find("viewBox")) {
            if (!ReadSvgViewBox(viewBox->value, &box)) {
                return Fail(viewBox->start,
                            "viewBox needs four numbers (min-x min-y width height), the width "
                            "and height positive, not \"" +
                                viewBox->value + "\"");
            }
            return true;
        }
        const XmlAttribute* width = root.Find("width");
        const XmlAttribute* height = root.Find("height");
        if (width == nullptr || height == nullptr) {
            return Fail(root.offset, "the <svg> element has no viewBox, nor a width and height");
        }
        for (const XmlAttribute* a : {width, height}) {
            double length = 0.0;
            // Percentages are refused because the root has no outer viewport for them to refer to.
            if (TrimSvgSpace(a->value).find('%') != std::string_view::npos ||
                !ReadSvgLength(a->value, 0.0, &length)) {
                return Fail(a->start, "the <svg> element's " + a->name + " \"" + a->value +
                                          "\" is not an absolute length; give it a viewBox");
            }
            // Written negated so that NaN is rejected too.
            if (!(length > 0.0)) {
                return Fail(a->start, "the <svg> element's " + a->name + " must be positive");
            }
            (a == width ? box.width : box.height) = length;
        }
        return true;
    }

    void CollectIdsAndStyleSheets() {
        // Every element is visited in document order, including those inside <defs>. emplace keeps
        // an existing key, so the first element with a given id wins.
        for (size_t k = 0; k < m_document.elements.size(); ++k) {
            const XmlElement& e = m_document.elements[k];
            if (const XmlAttribute* id = e.Find("id")) m_ids.emplace(id->value, k);
            if (LocalName(e) == "style") {
                const XmlAttribute* type = e.Find("type");
                // A <style> with no type, an empty type or exactly "text/css" is read; any other
                // type is skipped.
                if (type == nullptr || TrimSvgSpace(type->value).empty() ||
                    type->value == "text/css") {
                    AddCssRules(e.text, &m_sheet);
                }
            }
        }
        // Each rule filed under its id, else its first class, else its type, else "*".
        for (size_t r = 0; r < m_sheet.rules.size(); ++r) {
            const CssSelector& selector = m_sheet.rules[r].selector;
            const std::string key = !selector.id.empty()        ? "#" + selector.id
                                    : !selector.classes.empty() ? "." + selector.classes[0]
                                    : !selector.type.empty()    ? selector.type
                                                                : "*";
            m_rulesByKey[key].push_back(r);
        }
        // One null slot per element; ApplyStyle fills each slot the first time it needs it.
        m_specified.resize(m_document.elements.size());
    }

    // The value of each property that the element specifies, by CSS's order: presentation
    // attributes, then style sheet rules by specificity and order, then the style attribute;
    // an !important declaration before any that is not.
    void Cascade(const XmlElement& e, std::string (&values)[kPropertyCount]) const {
        using Rank = std::tuple<int, int, size_t>;  // (important, origin, specificity/order)
        // An entry is read only where set is true.
        Rank ranks[kPropertyCount];
        bool set[kPropertyCount] = {};
        // Tuples compare element by element, so importance decides first, then origin, then
        // specificity and order. Example: fill="red", a rule .a{fill:blue} and style="fill:green"
        // give green, but .a{fill:blue !important} gives blue.
        auto offer = [&](std::string_view property, const std::string& value, const Rank& rank) {
            for (size_t k = 0; k < kPropertyCount; ++k) {
                if (property != kProperties[k]) continue;
                // With <=, a later offer wins an exact tie. So "fill:red; fill:blue" in one style
                // attribute leaves blue.
                if (!set[k] || ranks[k] <= rank) {
                    values[k] = value;
                    ranks[k] = rank;
                    set[k] = true;
                }
            }
        };
        // Presentation attributes rank lowest, so any sheet or style declaration of the same
        // property overrides them.
        for (size_t k = 0; k < kPropertyCount; ++k) {
            if (const XmlAttribute* a = e.Find(kProperties[k])) {
                offer(kProperties[k], std::string(TrimSvgSpace(a->value)), Rank{0, 0, 0});
            }
        }
        if (!m_sheet.rules.empty()) {
            const XmlAttribute* id = e.Find("id");
            const XmlAttribute* classes = e.Find("class");
            const std::string_view local = LocalName(e);
            // Only the rules filed under the element's type, id or classes can match it.
            std::vector<std::string> keys = {"*", std::string(local)};
            if (id != nullptr) keys.push_back("#" + id->value);
            if (classes != nullptr) {
                size_t p = 0;
                const std::string& list = classes->value;
                while (p < list.size()) {
                    while (p < list.size() && IsSvgSpace(list[p])) ++p;
                    const size_t start = p;
                    while (p < list.size() && !IsSvgSpace(list[p])) ++p;
                    // Classes are split on SVG whitespace. A class written twice adds its key
                    // twice, and its rules are offered again at the same rank with the same
                    // outcome.
                    if (p > start) keys.push_back("." + list.substr(start, p - start));
                }
            }
            for (const std::string& key : keys) {
                const auto filed = m_rulesByKey.find(key);
                if (filed == m_rulesByKey.end()) continue;
                for (size_t r : filed->second) {
                    const CssRule& rule = m_sheet.rules[r];
                    if (!rule.selector.Matches(local, id ? std::string_view(id->value) : "",
                                               classes ? std::string_view(classes->value) : "")) {
                        continue;
                    }
                    // Specificity outranks order while order stays below 1,000,000. Example: rule
                    // 7 of specificity 1 ranks 1000007, above every specificity-0 rule.
                    const size_t order =
                        static_cast<size_t>(rule.selector.Specificity()) * 1000000 + rule.order;
                    for (const CssDeclaration& d : rule.declarations) {
                        offer(d.property, d.value, Rank{d.important ? 1 : 0, 1, order});
                    }
                }
            }
        }
        // The style attribute ranks above sheet rules of the same importance, whatever their
        // specificity.
        if (const XmlAttribute* style = e.Find("style")) {
            for (const CssDeclaration& d : ReadCssDeclarations(style->value)) {
                offer(d.property, d.value, Rank{d.important ? 1 : 0, 2, 0});
            }
        }
    }

    // Applies the element's properties to *context; false when it is not displayed.
    bool ApplyStyle(size_t index, Context* context) {
        const XmlElement& e = m_document.elements[index];
        // The cascade depends on the element alone, so <use> copies share it.
        if (m_specified[index] == nullptr) {
            m_specified[index] = std::make_unique<Specified>();
            Cascade(e, m_specified[index]->values);
        }
        const std::string(&values)[kPropertyCount] = m_specified[index]->values;
        // Every call passes a name from kProperties, so the loop finds it.
        auto value = [&](const char* property) -> const std::string& {
            for (size_t k = 0; k < kPropertyCount; ++k) {
                if (std::strcmp(property, kProperties[k]) == 0) return values[k];
            }
            return values[0];
        };
        // Checked before anything else, so filters and masks on an element that is not displayed
        // are not tallied.
        if (value("display") == "none") return false;
        // Empty, "inherit" and unreadable values keep the parent's paint. currentColor becomes a
        // default-constructed SvgPaint.
        auto paint = [&](const std::string& text, SvgPaint* target) {
            if (text.empty() || text == "inherit") return;
            if (text == "currentColor" || text == "currentcolor") {
                *target = SvgPaint();
                return;
            }
            SvgPaint p;
            if (!ReadSvgPaint(text, &p)) return;
            // A reference to an existing id stays kReference; RenderShape then counts its alpha as
            // 1.0.
            if (p.kind == SvgPaint::kReference && m_ids.count(p.id) == 0) {
                // A reference that leads nowhere paints its fallback.
                p.kind = p.fallback;
                p.alpha = p.fallbackAlpha;
            }
            *target = p;
        };
        paint(value("fill"), &context->fill);
        paint(value("stroke"), &context->stroke);
        if (value("fill-rule") == "evenodd") context->rule = FillRule::kEvenOdd;
        if (value("fill-rule") == "nonzero") context->rule = FillRule::kNonZero;
        // fill-opacity replaces the inherited value, while opacity multiplies into it. For
        // example, a group at 0.8 around a shape at 0.5 gives 0.4.
        ReadSvgOpacity(value("fill-opacity"), &context->fillOpacity);
        double opacity = 1.0;
        if (ReadSvgOpacity(value("opacity"), &opacity)) context->opacity *= opacity;
        const std::string& visibility = value("visibility");
        // visibility is inherited, but a child may set "visible" again and be drawn inside a
        // hidden group.
        if (visibility == "hidden" || visibility == "collapse") context->visible = false;
        if (visibility == "visible") context->visible = true;
        const Vec2 v = context->viewport;
        // Percentages use the normalized diagonal sqrt((w² + h²) / 2). For example, a 300x400
        // viewport gives sqrt(125000), about 353.6.
        ReadSvgLength(value("stroke-width"), std::sqrt(0.5 * (v.x * v.x + v.y * v.y)),
                      &context->strokeWidth);
        // Cleared first, so only the element's own clip-path is left for ApplyClip.
        context->clipReference.clear();
        const std::string& clip = value("clip-path");
        if (!clip.empty() && clip != "none" && clip != "inherit") context->clipReference = clip;
        // Filters and masks are never applied, only tallied for notes.
        const std::pair<const char*, Reason> effects[] = {{"filter", Reason::kFilter},
                                                          {"mask", Reason::kMask}};
        for (const auto& [property, reason] : effects) {
            const std::string& text = value(property);
            if (!text.empty() && text != "none" && text != "inherit") Tally(index, reason);
        }
        return true;
    }

    // Draws element `index` and what it holds into the drawing. `direct` is false for the
    // target of a <use>, which is drawn whatever its kind of parent.
    bool Render(size_t index, const Context& parent, bool direct) {
        const XmlElement& e = m_document.elements[index];
        // Every element reached counts, including those skipped just below, so large or
        // many-times-copied trees stop here.
        if (++m_instances > kMaxSvgElementInstances) {
            return Fail(e.offset, "more than " + std::to_string(kMaxSvgElementInstances) +
                                      " elements to draw (each copy made by <use> counted)");
        }
        const std::string_view name = LocalName(e);
        // Elements of other namespaces are skipped with all their content. The not-drawn kinds are
        // skipped only when reached directly.
        if (name.empty() || (direct && IsNotDrawnWhereItStands(name))) return true;
        const bool root = index == 0;
        const bool container = OneOf(name, {"g", "a", "switch", "svg", "symbol"});
        const bool leftOut = OneOf(name, {"text", "flowRoot", "image", "foreignObject", "video"});
        // Any other element is skipped with its content and without a tally.
        if (!container && !leftOut && !IsShape(name) && name != "use") return true;
        Context context = parent;
        // Tested before leftOut, so text with display none is tallied as not displayed instead of
        // as text.
        if (!ApplyStyle(index, &context)) {
            Tally(index, Reason::kNotDisplayed);
            return true;
        }
        if (leftOut) {
            Tally(index, name == "image" || name == "video" ? Reason::kImage : Reason::kText);
            return true;
        }
        // Read has already refused a non-empty transform on the root.
        if (!root) {
            if (const XmlAttribute* t = e.Find("transform")) {
                Affine2 map;
                size_t at = 0;
                std::string message;
                if (!ReadSvgTransform(t->value, &map, &at, &message)) {
                    return Fail(t->SourceOffset(at),
                                "the transform of " + Shown(e) + ": " + message);
                }
                context.ctm = context.ctm * map;
            }
        }
        // Runs after the element's own transform, so the clip path is read in the element's user
        // space including that transform.
        if (!context.clipReference.empty()) ApplyClip(index, &context);
        // <use> and shapes return before the nested-viewport step; each reads its own x and y.
        if (name == "use") return RenderUse(index, context);
        if (IsShape(name)) return RenderShape(index, context);
        if (name == "svg" && !root) {
            // An empty nested viewport draws nothing and is not tallied.
            if (!EnterViewport(e, nullptr, &context)) return true;
        }
        // Only the first child that Chosen accepts is drawn, and its result is returned.
        if (name == "switch") {
            for (size_t child : e.children) {
                if (Chosen(m_document.elements[child])) return Render(child, context, true);
            }
            return true;
        }
        // Children are drawn in document order, so the fills keep their painting order; the first
        // failure ends the walk.
        for (size_t child : e.children) {
            if (!Render(child, context, true)) return false;
        }
        return true;
    }

    // Cuts the context to the element's clip path where that is a rectangle whose sides stay
    // parallel to the axes in the root's user space (the common clip of flags and icons to
    // their frame); other clip paths are not applied, with a note.
    void ApplyClip(size_t index, Context* context) {
        // The reference is read as a paint, so "url(#c)" gives the id "c".
        const std::string reference = context->clipReference;
        context->clipReference.clear();
        SvgPaint target;
        const auto found = ReadSvgPaint(reference, &target) && target.kind == SvgPaint::kReference
                               ? m_ids.find(target.id)
                               : m_ids.end();
        if (found == m_ids.end()) return;  // a reference to nothing does not clip
        const XmlElement& clipPath = m_document.elements[found->second];
        Bounds box;
        // The clipped element is tallied under kClip and drawn without the clip.
        if (!RectangleClip(clipPath, context->ctm, &box)) {
            Tally(index, Reason::kClip);
            return;
        }
        // Intersects with the inherited clip. For example, x ranges [0,10] and [5,20] give [5,10].
        if (context->clipped) {
            box.min = {std::max(box.min.x, context->clip.min.x),
                       std::max(box.min.y, context->clip.min.y)};
            box.max = {std::min(box.max.x, context->clip.max.x),
                       std::min(box.max.y, context->clip.max.y)};
        }
        context->clipped = true;
        context->clip = box;
    }

    // The box that a <clipPath> of one <rect> covers in the root's user space, when its sides
    // are parallel to the axes there.
    bool RectangleClip(const XmlElement& clipPath, const Affine2& ctm, Bounds* box) const {
        // A reference to anything other than a <clipPath> is declined and tallied as a clip.
        if (LocalName(clipPath) != "clipPath") return false;
        if (const XmlAttribute* units = clipPath.Find("clipPathUnits")) {
            if (TrimSvgSpace(units->value) == "objectBoundingBox") return false;
        }
        const XmlElement* rect = nullptr;
        // Exactly one <rect> is allowed. title, desc, metadata and other-namespace children are
        // ignored; any other child, or a second rect, declines.
        for (size_t child : clipPath.children) {
            const XmlElement& c = m_document.elements[child];
            const std::string_view name = LocalName(c);
            if (name == "title" || name == "desc" || name == "metadata" || name.empty()) continue;
            if (name != "rect" || rect != nullptr) return false;
            rect = &c;
        }
        if (rect == nullptr) return false;
        // The map is ctm, then the clipPath's transform, then the rect's. An unreadable transform
        // declines without failing the read.
        Affine2 map = ctm;
        for (const XmlElement* e : {&clipPath, rect}) {
            if (const XmlAttribute* t = e->Find("transform")) {
                Affine2 m;
                size_t at = 0;
                std::string message;
                if (!ReadSvgTransform(t->value, &m, &at, &message)) return false;
                map = map * m;
            }
        }
        // Accepted when b and c are near zero, or a and d are, relative to the largest stretch. In
        // the second case the axes swap, which the min and max of the two corners absorb.
        const double scale = map.MaxStretch();
        const bool straight =
            std::fabs(map.b) <= 1e-12 * scale && std::fabs(map.c) <= 1e-12 * scale;
        const bool turned = std::fabs(map.a) <= 1e-12 * scale && std::fabs(map.d) <= 1e-12 * scale;
        // A zero or NaN stretch declines as well.
        if (!(scale > 0.0) || (!straight && !turned)) return false;
        double v[4] = {0.0, 0.0, 0.0, 0.0};
        const char* names[4] = {"x", "y", "width", "height"};
        for (int k = 0; k < 4; ++k) {
            // A missing x, y, width or height stays 0.
            if (const XmlAttribute* a = rect->Find(names[k])) ReadSvgLength(a->value, 0.0, &v[k]);
        }
        // Any positive corner radius declines, since rounded corners are not a box.
        for (const char* radius : {"rx", "ry"}) {
            double r = 0.0;
            const XmlAttribute* a = rect->Find(radius);
            if (a != nullptr && ReadSvgLength(a->value, 0.0, &r) && r > 0.0) return false;
        }
        // A non-positive width or height gives a degenerate box at the origin.
        if (!(v[2] > 0.0 && v[3] > 0.0)) {
            *box = {{0.0, 0.0}, {0.0, 0.0}, true};  // clips everything away
            return true;
        }
        // Two opposite corners are enough because the map keeps sides parallel to the axes.
        const Vec2 p = map.Apply({v[0], v[1]});
        const Vec2 q = map.Apply({v[0] + v[2], v[1] + v[3]});
        *box = {{std::min(p.x, q.x), std::min(p.y, q.y)},
                {std::max(p.x, q.x), std::max(p.y, q.y)},
                true};
        return true;
    }

    // Whether a <switch> draws this child: the first one whose conditions hold.
    bool Chosen(const XmlElement& child) const {
        const std::string_view name = LocalName(child);
        if (name.empty() || IsNotDrawnWhereItStands(name)) return false;
        // Any non-empty requiredExtensions makes the child unsuitable.
        if (const XmlAttribute* extensions = child.Find("requiredExtensions")) {
            if (!TrimSvgSpace(extensions->value).empty()) return false;
        }
        if (const XmlAttribute* languages = child.Find("systemLanguage")) {
            // A substring test, so "en-US" and "fr, en" are chosen and "de" is not.
            return languages->value.find("en") != std::string::npos;
        }
        return true;
    }

    // A nested <svg> or a <symbol> (drawn by `use`, which may set its size): maps its viewBox
    // into its viewport. False when the viewport is empty.
    bool EnterViewport(const XmlElement& e, const XmlElement* use, Context* context) {
        const Vec2 outer = context->viewport;
        // An attribute on the <use> is taken before the same attribute on e.
        auto length = [&](const char* name, double base, double fallback) {
            double v = fallback;
            const XmlAttribute* a = use != nullptr ? use->Find(name) : nullptr;
            if (a == nullptr) a = e.Find(name);
            if (a != nullptr) ReadSvgLength(a->value, base, &v);
            return v;
        };
        const bool symbol = LocalName(e) == "symbol";
        // A <symbol> takes no x or y of its own here.
        const double x = symbol ? 0.0 : length("x", outer.x, 0.0);
        const double y = symbol ? 0.0 : length("y", outer.y, 0.0);
        // A missing width or height takes the outer viewport's. For example, a nested <svg> with
        // none inside a 200x100 viewport is 200x100.
        const double width = length("width", outer.x, outer.x);
        const double height = length("height", outer.y, outer.y);
        if (!(width > 0.0 && height > 0.0)) return false;
        SvgViewBox box;
        const XmlAttribute* viewBox = e.Find("viewBox");
        // An unreadable preserveAspectRatio keeps the default SvgAspect. Percentages inside then
        // refer to the viewBox size.
        if (viewBox != nullptr && ReadSvgViewBox(viewBox->value, &box)) {
            SvgAspect aspect;
            if (const XmlAttribute* a = e.Find("preserveAspectRatio")) {
                ReadSvgAspect(a->value, &aspect);
            }
            context->ctm = context->ctm * ViewBoxMap(box, x, y, width, height, aspect);
            context->viewport = {box.width, box.height};
        } else {
            // Without a usable viewBox, user units are kept and only the origin moves.
            context->ctm = context->ctm * Affine2::Translation(x, y);
            context->viewport = {width, height};
        }
        return true;
    }

    // context is taken by value because the x/y translation must stay local to this copy.
    bool RenderUse(size_t index, Context context) {
        const XmlElement& e = m_document.elements[index];
        // Looks for href first, then xlink:href, then the first attribute named "<prefix>:href"
        // with any other prefix.
        const XmlAttribute* href = e.Find("href");
        if (href == nullptr) href = e.Find("xlink:href");
        for (const XmlAttribute& a : e.attributes) {
            if (href == nullptr && a.name.size() > 5 &&
                a.name.compare(a.name.size() - 5, 5, ":href") == 0) {
                href = &a;
            }
        }
        const std::string_view target =
            href != nullptr ? TrimSvgSpace(href->value) : std::string_view();
        // Only same-document "#id" references are followed. "#" alone or "other.svg#a" is tallied
        // as missing.
        const auto found = target.size() > 1 && target[0] == '#'
                               ? m_ids.find(std::string(target.substr(1)))
                               : m_ids.end();
        if (found == m_ids.end()) {
            Tally(index, Reason::kMissingReference);
            return true;
        }
        const size_t referred = found->second;
        // Depth is checked before the cycle test.
        if (m_useStack.size() >= kMaxUseDepth) {
            return Fail(e.offset, "<use> elements nested more than " +
                                      std::to_string(kMaxUseDepth) + " deep");
        }
        // Example: <g id="a"><use href="#a"/></g> draws the g directly, then the use pushes a and
        // renders it again. The inner use finds a on the stack and fails.
        if (std::find(m_useStack.begin(), m_useStack.end(), referred) != m_useStack.end() ||
            referred == 0) {
            return Fail(e.offset, "<use> refers to " + std::string(target) +
                                      ", which contains it: the reference makes a cycle");
        }
        double x = 0.0;
        double y = 0.0;
        if (const XmlAttribute* a = e.Find("x")) ReadSvgLength(a->value, context.viewport.x, &x);
        if (const XmlAttribute* a = e.Find("y")) ReadSvgLength(a->value, context.viewport.y, &y);
        // Applied after the <use>'s own transform, which Render has already put into context.
        context.ctm = context.ctm * Affine2::Translation(x, y);
        const XmlElement& r = m_document.elements[referred];
        const std::string_view name = LocalName(r);
        m_useStack.push_back(referred);
        bool ok = true;
        // Handled here because Render skips a directly reached <symbol>, and because the viewport
        // must take the <use>'s width and height. The instance is counted by hand since Render is
        // not called for r itself.
        if (name == "symbol" || name == "svg") {
            // Its own style applies, and its size comes from the <use> where that gives one.
            Context inner = context;
            if (++m_instances > kMaxSvgElementInstances) {
                ok = Fail(e.offset, "more than " + std::to_string(kMaxSvgElementInstances) +
                                        " elements to draw (each copy made by <use> counted)");
            } else if (!ApplyStyle(referred, &inner)) {
                Tally(referred, Reason::kNotDisplayed);
            } else if (EnterViewport(r, &e, &inner)) {
                for (size_t child : r.children) {
                    // Once ok is false, the short-circuit skips the remaining children.
                    ok = ok && Render(child, inner, true);
                }
            }
        } else {
            // direct false lets a target inside <defs> be drawn. Its own children are direct
            // again, so defs-like elements among them are still skipped.
            ok = Render(referred, context, false);
        }
        // Popped on every path after the push, including failures.
        m_useStack.pop_back();
        return ok;
    }

    // The order of the tests decides which single reason a shape gets. A stroke is tallied in
    // addition, so a stroked path with fill none counts under both.
    bool RenderShape(size_t index, const Context& context) {
        const XmlElement& e = m_document.elements[index];
        const std::string_view name = LocalName(e);
        // Tested first, so a hidden shape's stroke is not tallied.
        if (!context.visible) return Tally(index, Reason::kHidden);
        if (context.stroke.kind != SvgPaint::kNone && context.stroke.alpha > 0.0 &&
            context.strokeWidth > 0.0) {
            Tally(index, Reason::kStroke);
        }
        if (name == "line") return Tally(index, Reason::kLine);
        if (context.fill.kind == SvgPaint::kNone) return Tally(index, Reason::kFillNone);
        // For example, opacity 0.8, fill-opacity 0.9 and colour alpha 0.6 give 0.432, and the
        // shape is left out. Reference paints count their alpha as 1.
        const double alpha = context.opacity * context.fillOpacity *
                             (context.fill.kind == SvgPaint::kColor ? context.fill.alpha : 1.0);
        if (alpha < 0.5) return Tally(index, Reason::kLowOpacity);
        const double stretch = context.ctm.MaxStretch();
        // A degenerate matrix such as scale(0), or a non-finite one, gives nothing to draw.
        if (!(stretch > 0.0) || !context.ctm.IsFinite()) return Tally(index, Reason::kEmpty);
        // Arcs are cut finely enough for the output's scale.
        const double tolerance = m_options.arcTolerance / (m_fitScale * stretch);
        if (m_segments > kMaxSvgSegments) {
            // Past the cap only the count is wanted: each element is read once more at most.
            const auto counted = m_segmentCounts.find(index);
            if (counted != m_segmentCounts.end()) {
                m_segments += counted->second;
                return true;
            }
        }
        OutlineBuilder builder;
        if (!BuildShape(e, name, context.viewport, tolerance, &builder)) return false;
        Outline outline = builder.Finish();
        if (outline.Empty()) return Tally(index, Reason::kEmpty);
        size_t segments = 0;
        for (const Contour& c : outline.contours) segments += c.size();
        m_segments += segments;
        // Crossing the cap drops every fill. Later shapes only add to the count, so Read can
        // report the total and fail.
        if (m_segments > kMaxSvgSegments) {
            m_drawing->fills.clear();
            m_segmentCounts[index] = segments;
            return true;
        }
        // Transformed before clipping, because the clip box is in the root's user space.
        Outline placed = TransformOutline(outline, context.ctm);
        if (context.clipped) {
            placed = ClipOutlineToBox(placed, context.clip);
            if (placed.Empty()) return Tally(index, Reason::kClippedAway);
        }
        m_drawing->fills.push_back({std::move(placed), context.rule});
        return true;
    }

    // The shape's outline in its own user space.
    bool BuildShape(const XmlElement& e, std::string_view name, Vec2 viewport, double tolerance,
                    OutlineBuilder* builder) {
        // Percentage radii of circles use the same normalized diagonal as stroke widths.
        const double diagonal =
            std::sqrt(0.5 * (viewport.x * viewport.x + viewport.y * viewport.y));
        // The geometry given as attributes, or as properties in the style attribute, which
        // take precedence.
        std::vector<CssDeclaration> styled;
        if (const XmlAttribute* style = e.Find("style")) styled = ReadCssDeclarations(style->value);
        // A style declaration overrides the attribute, and the last such declaration wins. For
        // example, width="10" with style="width:20" gives 20. Empty or "auto" keeps the fallback.
        auto length = [&](const char* attribute, double base, double fallback) {
            double v = fallback;
            std::string_view text;
            if (const XmlAttribute* a = e.Find(attribute)) text = a->value;
            for (const CssDeclaration& d : styled) {
                if (d.property == attribute) text = d.value;
            }
            if (!text.empty() && TrimSvgSpace(text) != "auto") ReadSvgLength(text, base, &v);
            return v;
        };
        if (name == "path") {
            const XmlAttribute* d = e.Find("d");
            // A path without d adds nothing to the builder.
            if (d == nullptr) return true;
            SvgSegmentBudget budget;
            SvgPathError error;
            if (!ReadSvgPathData(d->value, builder, &budget, &error, tolerance)) {
                // The error's offset inside d is mapped back to the source text.
                return Fail(d->SourceOffset(error.offset), "path data: " + error.message);
            }
        } else if (name == "rect") {
            // -1 marks a corner radius that is not given.
            AddSvgRect(length("x", viewport.x, 0.0), length("y", viewport.y, 0.0),
                       length("width", viewport.x, 0.0), length("height", viewport.y, 0.0),
                       length("rx", viewport.x, -1.0), length("ry", viewport.y, -1.0), tolerance,
                       builder);
        } else if (name == "circle") {
            const double r = length("r", diagonal, 0.0);
            AddSvgEllipse(length("cx", viewport.x, 0.0), length("cy", viewport.y, 0.0), r, r,
                          tolerance, builder);
        } else if (name == "ellipse") {
            double rx = length("rx", viewport.x, -1.0);
            double ry = length("ry", viewport.y, -1.0);
            // A missing radius takes the other one; for example, rx=5 alone gives 5 and 5. When
            // both are missing, both stay -1.
            if (rx < 0.0) rx = ry;
            if (ry < 0.0) ry = rx;
            AddSvgEllipse(length("cx", viewport.x, 0.0), length("cy", viewport.y, 0.0), rx, ry,
                          tolerance, builder);
        } else {
            // A list that goes wrong part way draws the points before the error, as SVG asks.
            std::vector<double> points;
            // <polygon> and <polyline> share this branch, since a fill closes an open polyline the
            // same way.
            if (const XmlAttribute* a = e.Find("points")) ReadSvgNumbers(a->value, &points);
            AddSvgPolygon(points, builder);
        }
        return true;
    }

    // Counts the element under `reason`; returns true for use in a return statement.
    bool Tally(size_t index, Reason reason) {
        // The per-type counts grow on every call, even for the same element.
        const std::string type(LocalName(m_document.elements[index]));
        auto byType = std::find_if(m_byType.begin(), m_byType.end(),
                                   [&](const TypeTally& t) { return t.type == type; });
        // Types keep the order in which they were first met, and Found's message follows it.
        if (byType == m_byType.end()) byType = m_byType.insert(m_byType.end(), {type, {}});
        ++byType->counts[static_cast<int>(reason)];
        std::vector<size_t>& places = m_places[static_cast<int>(reason)];
        // A filter on a group is told once, however many <use> copies draw it.
        if (std::find(places.begin(), places.end(), index) == places.end()) places.push_back(index);
        return true;
    }

    void WriteNotes() {
        for (int r = 0; r < static_cast<int>(Reason::kCount); ++r) {
            const ReasonText& text = kReasons[r];
            const std::vector<size_t>& places = m_places[r];
            if (text.note == nullptr || places.empty()) continue;
            std::string where;
            for (size_t k = 0; k < places.size() && k < kPlacesShown; ++k) {
                const XmlElement& e = m_document.elements[places[k]];
                where += (k > 0 ? ", " : "") + Shown(e) + " line " + std::to_string(Line(e));
            }
            if (places.size() > kPlacesShown) where += ", ...";
            m_drawing->notes.push_back(std::to_string(places.size()) + " " +
                                       (places.size() == 1 ? text.one : text.many) + " " +
                                       text.note + " (" + where + ")");
        }
        if (m_sheet.unreadSelectors > 0) {
            m_drawing->notes.push_back(
                std::to_string(m_sheet.unreadSelectors) +
                " style sheet selectors not read (only type, .class and #id selectors are)");
        }
    }

    // What the document holds that could have been drawn, for a failure message.
    std::string Found() const {
        std::string found;
        for (const TypeTally& t : m_byType) {
            int total = 0;
            int kinds = 0;
            int only = 0;
            for (int r = 0; r < static_cast<int>(Reason::kCount); ++r) {
                if (r == static_cast<int>(Reason::kStroke) || t.counts[r] == 0) continue;
                total += t.counts[r];
                ++kinds;
                only = r;
            }
            // A type tallied only for strokes is not mentioned.
            if (total == 0) continue;
            if (!found.empty()) found += "; ";
            found += std::to_string(total) + " <" + t.type + "> element" + (total == 1 ? "" : "s");
            if (kinds == 1) {
                found += std::string(total == 1 ? ", " : ", all ") + kReasons[only].brief;
                continue;
            }
            std::string parts;
            for (int r = 0; r < static_cast<int>(Reason::kCount); ++r) {
                if (r == static_cast<int>(Reason::kStroke) || t.counts[r] == 0) continue;
                parts += (parts.empty() ? ": " : ", ") + std::to_string(t.counts[r]) + " " +
                         kReasons[r].brief;
            }
            found += parts;
        }
        // Nothing else was tallied, so no drawable element was met.
        if (found.empty()) {
            return "the file has no <path>, <rect>, <circle>, <ellipse>, <polygon> or <polyline> "
                   "element";
        }
        return found;
    }

    // Each caller returns its false at once, so the first failure is what gets reported.
    bool Fail(size_t at, std::string message) {
        m_errorAt = at;
        m_error = std::move(message);
        return false;
    }

    struct TypeTally {
        std::string type;
        int counts[static_cast<int>(Reason::kCount)] = {};
    };

    const XmlDocument& m_document;
    const SvgReadOptions& m_options;
    SvgDrawing* m_drawing;
    std::string m_svgPrefix;  // "svg:" when the root is written so
    // Maps an id value to an element index; the first element with an id keeps it.
    std::unordered_map<std::string, size_t> m_ids;
    CssStyleSheet m_sheet;
    // Rule indexes filed under "#id", ".class", a type or "*", as built in
    // CollectIdsAndStyleSheets.
    std::unordered_map<std::string, std::vector<size_t>> m_rulesByKey;
    struct Specified {
        std::string values[kPropertyCount];
    };
    std::vector<std::unique_ptr<Specified>> m_specified;  // per element, once cascaded
    // Filled only when the segment cap is crossed, so that <use> copies are not built again.
    std::unordered_map<size_t, size_t> m_segmentCounts;   // per element, once over the cap
    double m_fitScale = 1.0;
    size_t m_segments = 0;
    // Counts every element visit, <use> copies included.
    size_t m_instances = 0;
    std::vector<size_t> m_useStack;  // elements being drawn through <use>
    std::vector<TypeTally> m_byType;
    // The distinct elements tallied under each reason, in the order first met.
    std::vector<size_t> m_places[static_cast<int>(Reason::kCount)];
    size_t m_errorAt = kNoElement;
    std::string m_error;
};

}  // namespace

// Parse errors and reader errors end the same way. The location is added when an offset is known,
// and fills are cleared on failure while notes written so far stay.
bool ReadSvgDocument(const std::string& text, SvgDrawing* drawing, std::string* error,
                     const SvgReadOptions& options) {
    *drawing = SvgDrawing();
    XmlDocument document;
    size_t at = kNoElement;
    std::string message;
    bool ok = ReadXmlDocument(text, &document, &at, &message);
    if (ok) {
        DocumentReader reader(document, options, drawing);
        ok = reader.Read();
        if (!ok) {
            at = reader.ErrorOffset();
            message = reader.Error();
        }
    }
    if (ok) return true;
    *error = at == kNoElement ? message : message + document.Where(at);
    drawing->fills.clear();
    return false;
}

bool LoadSvgFile(const std::string& path, SvgDrawing* drawing, std::string* error,
                 const SvgReadOptions& options) {
    *drawing = SvgDrawing();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        *error = path + ": cannot open: " + std::strerror(errno);
        return false;
    }
    std::string text;
    char chunk[65536];
    bool tooLarge = false;
    while (true) {
        // Reads in 64 KiB chunks and stops once the cap is passed, so at most one chunk beyond it
        // is held.
        const size_t got = std::fread(chunk, 1, sizeof chunk, file);
        text.append(chunk, got);
        if (text.size() > kMaxSvgFileBytes) {
            tooLarge = true;
            break;
        }
        // A short read means end of file or an error; ferror below tells which.
        if (got < sizeof chunk) break;
    }
    const bool failed = std::ferror(file) != 0;
    // Saved before fclose, which may change errno.
    const int readErrno = errno;
    std::fclose(file);
    if (failed) {
        *error = path + ": cannot read: " + std::strerror(readErrno);
        return false;
    }
    // The cap shown in MiB; for example, 16777216 bytes shows as "16 MiB".
    const std::string limit = std::to_string(kMaxSvgFileBytes >> 20) + " MiB";
    if (tooLarge) {
        *error = path + ": larger than " + limit + ", the most an SVG file may have here";
        return false;
    }
    // Data starting with the gzip magic bytes is unpacked, and the same cap applies to its output.
    if (text.compare(0, 2, "\x1F\x8B") == 0) {
        std::string unpacked;
        std::string message;
        switch (Gunzip(text, kMaxSvgFileBytes, &unpacked, &message)) {
            case GunzipResult::kDone:
                text = std::move(unpacked);
                break;
            case GunzipResult::kTooLarge:
                *error = path + ": unpacks to more than " + limit +
                         ", the most an SVG file may have here";
                return false;
            case GunzipResult::kCorrupt:
                *error = path + ": a damaged gzip (.svgz) file: " + message;
                return false;
        }
    }
    // A UTF-16 byte order mark is refused. The test comes after unpacking, so a gzipped UTF-16
    // file gets the same message.
    if (text.compare(0, 2, "\xFE\xFF") == 0 || text.compare(0, 2, "\xFF\xFE") == 0) {
        *error = path + ": UTF-16 text; save the file as UTF-8";
        return false;
    }
    std::string message;
    if (!ReadSvgDocument(text, drawing, &message, options)) {
        *error = path + ": " + message;
        return false;
    }
    return true;
}
