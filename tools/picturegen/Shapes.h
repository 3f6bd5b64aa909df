#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "tools/picturegen/PictureCanvas.h"

// Signed distances, in pixels, of the shapes the pictures are built from (negative inside).
namespace picturegen::shapes {

using Distance = PictureCanvas::Distance;
using glm::vec2;

inline Distance Circle(vec2 centre, float radius) {
    return [=](vec2 p) { return glm::length(p - centre) - radius; };
}

inline Distance Ellipse(vec2 centre, vec2 radii) {
    // Close to the true distance near the edge, which is all the antialiasing needs.
    return [=](vec2 p) {
        const vec2 q = (p - centre) / radii;
        const float k = glm::length(q);
        if (k == 0.0f) return -std::min(radii.x, radii.y);
        const vec2 gradient = q / (radii * k);
        return (k - 1.0f) / glm::length(gradient);
    };
}

inline Distance RoundRect(vec2 min, vec2 max, float radius) {
    return [=](vec2 p) {
        const vec2 centre = (min + max) * 0.5f;
        const vec2 half = (max - min) * 0.5f - vec2(radius);
        const vec2 q = glm::abs(p - centre) - half;
        return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
    };
}

// A line from a to b with round ends, `width` across.
inline Distance Capsule(vec2 a, vec2 b, float width) {
    return [=](vec2 p) {
        const vec2 ab = b - a;
        const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
        return glm::length(p - (a + ab * t)) - width * 0.5f;
    };
}

// A stroke along the circle from angle `from` to `to` (degrees, clockwise on screen as y points
// down: 90 is straight down), `width` across, with round ends.
inline Distance Arc(vec2 centre, float radius, float from, float to, float width) {
    constexpr float kToRadians = std::numbers::pi_v<float> / 180.0f;
    const vec2 start = centre + radius * vec2(std::cos(from * kToRadians), std::sin(from * kToRadians));
    const vec2 end = centre + radius * vec2(std::cos(to * kToRadians), std::sin(to * kToRadians));
    return [=](vec2 p) {
        const vec2 d = p - centre;
        float angle = std::atan2(d.y, d.x) / kToRadians;
        while (angle < from) angle += 360.0f;
        if (angle <= to) return std::abs(glm::length(d) - radius) - width * 0.5f;
        return std::min(glm::length(p - start), glm::length(p - end)) - width * 0.5f;
    };
}

// A closed polygon through the points, in either winding.
inline Distance Polygon(std::vector<vec2> points) {
    return [points = std::move(points)](vec2 p) {
        float best = glm::dot(p - points[0], p - points[0]);
        bool inside = false;
        for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const vec2 e = points[j] - points[i];
            const vec2 w = p - points[i];
            const vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
            best = std::min(best, glm::dot(b, b));
            const bool up = p.y >= points[i].y;
            const bool down = p.y < points[j].y;
            const bool left = e.x * w.y > e.y * w.x;
            if ((up && down && left) || (!up && !down && !left)) inside = !inside;
        }
        return (inside ? -1.0f : 1.0f) * std::sqrt(best);
    };
}

inline Distance Union(Distance a, Distance b) {
    return [=](vec2 p) { return std::min(a(p), b(p)); };
}

// A union with the seam rounded over about k pixels.
inline Distance SmoothUnion(Distance a, Distance b, float k) {
    return [=](vec2 p) {
        const float da = a(p);
        const float db = b(p);
        const float h = std::clamp(0.5f + 0.5f * (db - da) / k, 0.0f, 1.0f);
        return db + (da - db) * h - k * h * (1.0f - h);
    };
}

inline Distance Intersect(Distance a, Distance b) {
    return [=](vec2 p) { return std::max(a(p), b(p)); };
}

inline Distance Subtract(Distance a, Distance cut) {
    return [=](vec2 p) { return std::max(a(p), -cut(p)); };
}

// The band `width` wide centred on the shape's edge.
inline Distance Outline(Distance shape, float width) {
    return [=](vec2 p) { return std::abs(shape(p)) - width * 0.5f; };
}

// The shape grown (positive) or shrunk (negative) by that many pixels.
inline Distance Grow(Distance shape, float by) {
    return [=](vec2 p) { return shape(p) - by; };
}

inline Distance Moved(Distance shape, vec2 by) {
    return [=](vec2 p) { return shape(p - by); };
}

// Everything below the horizontal line y (towards larger y).
inline Distance Below(float y) {
    return [=](vec2 p) { return y - p.y; };
}

}  // namespace picturegen::shapes
