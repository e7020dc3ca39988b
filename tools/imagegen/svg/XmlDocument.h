// The element tree of an XML document, as far as SVG files need it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

constexpr size_t kNoElement = static_cast<size_t>(-1);

// An attribute's value with its character and entity references replaced, and where in the
// document each of its bytes came from, so that errors inside it point into the file.
struct XmlAttribute {
    std::string name;
    std::string value;
    size_t start = 0;             // the raw value's first byte
    size_t end = 0;               // just past its last byte
    std::vector<size_t> origins;  // per byte of `value`; empty when `value` is the raw value

    // Where byte k of the value came from (the value's end for k past it).
    size_t SourceOffset(size_t k) const;
};

struct XmlElement {
    std::string name;   // as written, with any prefix ("svg", "sodipodi:namedview")
    size_t offset = 0;  // of its '<'
    size_t parent = kNoElement;
    std::vector<size_t> children;
    std::vector<XmlAttribute> attributes;
    std::string text;  // its character data and CDATA, raw, for style sheets

    // The attribute of that name, or null.
    const XmlAttribute* Find(std::string_view attribute) const;
};

struct XmlDocument {
    std::vector<XmlElement> elements;  // in document order; the root is elements[0]
    std::vector<size_t> lineStarts;    // offsets at which the document's lines start

    // The 1-based line that the byte at `offset` lies on.
    size_t LineOf(size_t offset) const;
    // " (line L, column C)" for the byte at `offset`.
    std::string Where(size_t offset) const;
};

// Reads `text` into *document. This is not a general XML reader: it takes elements, attributes
// in single or double quotes, comments, CDATA, processing instructions and a document type
// declaration whose internal subset may define general entities (<!ENTITY name "value">), and
// the predefined, numeric and defined references in attribute values. On failure *error says
// what is wrong and *errorOffset where (kNoElement when it has no place).
bool ReadXmlDocument(std::string_view text, XmlDocument* document, size_t* errorOffset,
                     std::string* error);
