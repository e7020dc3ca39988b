// SVG's basic shapes as outlines: <rect>, <circle>/<ellipse>, <polygon>/<polyline>.
#pragma once

#include <vector>

#include "tools/imagegen/geometry/Outline.h"

// A rectangle with corners rounded by quarter ellipses of radii rx and ry. A negative radius
// is "auto": the other one's value (0 when both are auto). Radii are clamped to half the
// width and height. Nothing is drawn when the width or height is not positive. Corners are
// cubic curves within `arcTolerance` of the ellipse.
void AddSvgRect(double x, double y, double width, double height, double rx, double ry,
                double arcTolerance, OutlineBuilder* builder);

// An ellipse of radii rx and ry about (cx, cy) (a circle when they are equal), drawn clockwise
// on screen from its rightmost point; nothing when a radius is not positive.
void AddSvgEllipse(double cx, double cy, double rx, double ry, double arcTolerance,
                   OutlineBuilder* builder);

// The points x0 y0 x1 y1 ... joined by lines and closed, as SVG fills both a polygon and a
// polyline; an odd last number is ignored, and fewer than two points draw nothing.
void AddSvgPolygon(const std::vector<double>& coordinates, OutlineBuilder* builder);
