#pragma once

#include "display/Geometry.h"

#include <vector>

namespace ulvar {

class DisplayObject;
class Stage;

// Finds the device pixels of a stage that changed since it was last measured.
// Changes only mark the objects (and the path to the stage); measuring walks the
// marked paths alone, so an unchanged page costs nothing. A changed object damages
// the area it covered when last measured and the area it covers now.
class DamageTracker {
  public:
    // Pixels of padding around every drawn area, for filtering and for text that
    // snaps to whole pixels.
    static constexpr int MARGIN = 2;
    static constexpr int MAX_RECTS = 8;

    // The changed pixels of a target of pixelWidth x pixelHeight, merged into at
    // most MAX_RECTS rectangles inside the target. Brings every drawn object's
    // painted bounds up to date and clears every mark.
    static std::vector<PixelRect> collect(Stage& stage, int pixelWidth, int pixelHeight);

    // Joins rectangles whose union costs little more than the two apart, then the
    // cheapest pairs until at most `maxRects` remain. Empty rectangles go.
    static std::vector<PixelRect> merge(std::vector<PixelRect> rects, int maxRects = MAX_RECTS);

    DamageTracker() = delete;

  private:
    static void visit(DisplayObject& o, const Matrix& parent, std::vector<PixelRect>& out);
    static PixelRect measure(DisplayObject& o, const Matrix& parent);
    static void clearMarks(DisplayObject& o);
};

}  // namespace ulvar
