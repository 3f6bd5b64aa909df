/*
 * Appends world-space triangles for rectangles and images, and computes where a block of text sits
 * in its area. AppendImage picks the shape: a full or partly filled strip goes through AppendRect,
 * a radial fill through AppendRadial. Both work in local space and transform each corner as they
 * emit it. Output is added to the caller's vector, which is never cleared here, so several
 * graphics can share one.
 */
#include "engine/ui/UiGeometry.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Image.h"

namespace engine {

namespace {

// Brings any origin index into 0..count-1. The % operator keeps the sign of the value, so -1 with
// count 4 gives -1 and then 3. The count must be positive.
int Wrap(int value, int count) noexcept {
    const int r = value % count;
    return r < 0 ? r + count : r;
}

Vector3 ToWorld(const Matrix4x4& localToWorld, Vector2 local) {
    return Vector3(localToWorld * Vector4(local, 0.0f, 1.0f));
}

// The uv of a local point of the rectangle: the sprite stretches over it.
Vector2 UvOf(const Rect& rect, Vector2 local) noexcept {
    // Divides by the size, so the rectangle must not be empty; AppendImage rejects such rectangles
    // before a radial fill gets here.
    return {(local.x - rect.x) / rect.width, (local.y - rect.y) / rect.height};
}

// The point where a ray from the centre at this angle leaves the square [-1, 1]².
Vector2 OnSquare(double degrees) {
    const double a = degrees * (Mathf::PI / 180.0);
    const double c = std::cos(a);
    const double s = std::sin(a);
    // The larger of the two is at least about 0.707, so the division is safe from zero. At 45
    // degrees the result is (1, 1); at 30 degrees it is about (1, 0.577).
    const double m = std::max(std::abs(c), std::abs(s));
    return {static_cast<float>(c / m), static_cast<float>(s / m)};
}

// A pie from the fill origin, in the fill direction, fill * 360 degrees round. Between two
// multiples of 45 degrees the square's edge is straight, so one triangle per such step covers the
// pie exactly.
void AppendRadial(const Rect& rect, float fill, int origin, bool clockwise, const Matrix4x4& localToWorld,
                  const Color& color, std::vector<UiVertex>& out) {
    static constexpr double kOriginAngle[] = {270.0, 0.0, 90.0, 180.0};  // bottom, right, top, left
    const double start = kOriginAngle[Wrap(origin, 4)];
    const double sweep = static_cast<double>(fill) * 360.0;
    const double end = clockwise ? start - sweep : start + sweep;
    const Vector2 center = rect.center();
    const Vector2 half = rect.size() * 0.5f;
    const auto vertex = [&](Vector2 local) {
        return UiVertex{ToWorld(localToWorld, local), UvOf(rect, local), color};
    };
    const UiVertex c = vertex(center);

    double from = start;
    while (clockwise ? from > end : from < end) {
        // The next multiple of 45 strictly past from. The extra step of one matters when from
        // already sits on a multiple, where the loop would otherwise never advance. Origin 0,
        // clockwise, fill 0.25 runs from 270 to 180 with a stop at 225, giving two triangles.
        double to =
            clockwise ? (std::ceil(from / 45.0) - 1.0) * 45.0 : (std::floor(from / 45.0) + 1.0) * 45.0;
        // Cuts the last step short at the end of the sweep, which also ends the loop.
        to = clockwise ? std::max(to, end) : std::min(to, end);
        out.push_back(c);
        out.push_back(vertex(center + OnSquare(from) * half));
        out.push_back(vertex(center + OnSquare(to) * half));
        from = to;
    }
}

}  // namespace

void UiGeometry::AppendRect(const Rect& rect, const Rect& uv, const Matrix4x4& localToWorld,
                            const Color& color, std::vector<UiVertex>& out) {
    const UiVertex bottomLeft{ToWorld(localToWorld, rect.min()), uv.min(), color};
    const UiVertex bottomRight{ToWorld(localToWorld, {rect.xMax(), rect.y}), {uv.xMax(), uv.y}, color};
    const UiVertex topRight{ToWorld(localToWorld, rect.max()), uv.max(), color};
    const UiVertex topLeft{ToWorld(localToWorld, {rect.x, rect.yMax()}), {uv.x, uv.yMax()}, color};
    // The two triangles share the diagonal from bottom-left to top-right, and both run
    // counter-clockwise in local space.
    out.insert(out.end(), {bottomLeft, bottomRight, topRight, bottomLeft, topRight, topLeft});
}

void UiGeometry::AppendImage(const Image& image, const Matrix4x4& localToWorld, const Color& color,
                             std::vector<UiVertex>& out) {
    const Rect rect = image.GetDrawRect();
    // Written as a negated test so that a NaN size is rejected too.
    if (!(rect.width > 0.0f && rect.height > 0.0f)) return;
    const Rect whole{0.0f, 0.0f, 1.0f, 1.0f};
    const float fill = image.fillAmount();
    if (image.type() != Image::Type::Filled || fill >= 1.0f) {
        AppendRect(rect, whole, localToWorld, color, out);
        return;
    }
    if (fill <= 0.0f) return;

    switch (image.fillMethod()) {
        case Image::FillMethod::Horizontal: {
            const bool fromLeft = Wrap(image.fillOrigin(), 2) == 0;
            Rect part = rect;
            part.width = rect.width * fill;
            if (!fromLeft) part.x = rect.xMax() - part.width;
            // The uv is cut by the same fraction as the rectangle, so the picture is uncovered
            // rather than squeezed. With fill 0.25 from the right and a rectangle 200 wide at x =
            // 0, the strip starts at 150, is 50 wide and shows u from 0.75 to 1.
            const Rect uv{fromLeft ? 0.0f : 1.0f - fill, 0.0f, fill, 1.0f};
            AppendRect(part, uv, localToWorld, color, out);
            break;
        }
        case Image::FillMethod::Vertical: {
            const bool fromBottom = Wrap(image.fillOrigin(), 2) == 0;
            Rect part = rect;
            part.height = rect.height * fill;
            if (!fromBottom) part.y = rect.yMax() - part.height;
            const Rect uv{0.0f, fromBottom ? 0.0f : 1.0f - fill, 1.0f, fill};
            AppendRect(part, uv, localToWorld, color, out);
            break;
        }
        case Image::FillMethod::Radial360:
            AppendRadial(rect, fill, image.fillOrigin(), image.fillClockwise(), localToWorld, color, out);
            break;
    }
}

Rect UiGeometry::PlaceText(const Rect& area, Vector2 size, Text::Alignment alignment) noexcept {
    // Relies on the order of the Alignment enumerators: three per row, rows from upper to lower.
    // LowerCenter is 7, so column 1 and row 2.
    const int index = static_cast<int>(alignment);
    const int column = index % 3;  // left, centre, right
    const int row = index / 3;     // upper, middle, lower
    float x = area.x;
    if (column == 1) x = area.x + (area.width - size.x) * 0.5f;
    if (column == 2) x = area.xMax() - size.x;
    // The y axis points up, so the upper row hangs the block from yMax.
    float y = area.yMax() - size.y;
    if (row == 1) y = area.y + (area.height - size.y) * 0.5f;
    if (row == 2) y = area.y;
    return {x, y, size.x, size.y};
}

}  // namespace engine
