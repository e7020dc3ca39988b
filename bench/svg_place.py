#!/usr/bin/python3
"""Rewrites an SVG file so that a renderer draws it at a given placement, for svg_corpus.sh.

    svg_place.py IN OUT SCALE OFFSET_X OFFSET_Y [--keep-strokes]

OUT draws the root's user space mapped by  image = SCALE * user + (OFFSET_X, OFFSET_Y)  into an
image of 256 x 64 units: the root <svg> start tag gets width="256" height="64",
viewBox="-X/S -Y/S 256/S 64/S" and preserveAspectRatio="none" in place of its own. Unless
--keep-strokes is given, a style sheet `*{stroke:none !important}` is put first inside the root,
so that only fills are drawn. Everything else stays byte for byte as it was. A gzip-compressed
file (.svgz) is decompressed first.
"""

import gzip
import re
import sys

WIDTH = 256
HEIGHT = 64
REPLACED = {"width", "height", "viewBox", "preserveAspectRatio"}


class PlacementError(Exception):
    pass


def skip_prolog(text):
    """Index of the root element's '<', past the XML declaration, processing instructions,
    comments, white space and a document type declaration (with any internal subset)."""
    i = 0
    while True:
        while i < len(text) and text[i] in " \t\r\n\ufeff":
            i += 1
        if text.startswith("<?", i):
            end = text.find("?>", i)
            if end < 0:
                raise PlacementError("unterminated processing instruction")
            i = end + 2
        elif text.startswith("<!--", i):
            end = text.find("-->", i)
            if end < 0:
                raise PlacementError("unterminated comment")
            i = end + 3
        elif text.startswith("<!DOCTYPE", i):
            depth, quote, j = 0, None, i + 2
            while j < len(text):
                c = text[j]
                if quote:
                    quote = None if c == quote else quote
                elif c in "\"'":
                    quote = c
                elif c == "[":
                    depth += 1
                elif c == "]":
                    depth -= 1
                elif c == ">" and depth == 0:
                    break
                j += 1
            else:
                raise PlacementError("unterminated document type declaration")
            i = j + 1
        elif text.startswith("<", i):
            return i
        else:
            raise PlacementError("no root element")


def place(text, scale, ox, oy, keep_strokes):
    start = skip_prolog(text)
    m = re.compile(r"<((?:[\w.-]+:)?)svg(?=[\s/>])").match(text, start)
    if not m:
        raise PlacementError("the root element is not <svg>")
    prefix = m.group(1)
    attribute = re.compile(r"""(\s+)([\w:.-]+)(\s*=\s*)("[^"]*"|'[^']*')""")
    i = m.end()
    kept = []
    while True:
        a = attribute.match(text, i)
        if not a:
            break
        if a.group(2) not in REPLACED:
            kept.append(a.group(0))
        i = a.end()
    tail = re.compile(r"\s*(/?)>").match(text, i)
    if not tail:
        raise PlacementError("cannot read the root <svg> start tag")
    box = (-ox / scale, -oy / scale, WIDTH / scale, HEIGHT / scale)
    tag = "<%ssvg%s" % (prefix, "".join(kept))
    tag += ' width="%d" height="%d" viewBox="%r %r %r %r" preserveAspectRatio="none">' % (
        (WIDTH, HEIGHT) + box)
    style = "" if keep_strokes else (
        "<%sstyle type=\"text/css\">*{stroke:none !important}</%sstyle>" % (prefix, prefix))
    close = "</%ssvg>" % prefix if tail.group(1) else ""
    return text[:start] + tag + style + close + text[tail.end():]


def main(argv):
    args = [a for a in argv[1:] if a != "--keep-strokes"]
    if len(args) != 5:
        sys.stderr.write(__doc__)
        return 2
    source, target = args[0], args[1]
    scale, ox, oy = (float(v) for v in args[2:5])
    if not scale > 0:
        sys.stderr.write("svg_place.py: the scale must be positive\n")
        return 2
    with open(source, "rb") as f:
        data = f.read()
    if data[:2] == b"\x1f\x8b":
        data = gzip.decompress(data)
    # Latin-1 maps every byte to one character and back, so the bytes outside the root's start
    # tag come out exactly as they went in, whatever the file's encoding.
    text = data.decode("latin-1")
    try:
        out = place(text, scale, ox, oy, "--keep-strokes" in argv)
    except PlacementError as e:
        sys.stderr.write("svg_place.py: %s: %s\n" % (source, e))
        return 1
    with open(target, "wb") as f:
        f.write(out.encode("latin-1"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
