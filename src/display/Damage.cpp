/*
 * Turns the marks left on a display tree into a short list of device rectangles to repaint.
 * collect() takes over the areas of removed children, then either measures the whole tree or lets
 * visit() follow the childDirty_ marks down to the changed objects, where measure() handles the
 * entire subtree. Both store new painted_ bounds and clear the marks, so the next pass compares
 * against what this one saw. At the end merge() trades some extra pixels for fewer rectangles.
 */
#include "display/Damage.h"

#include "display/DisplayObject.h"
#include "display/Renderer.h"
#include "display/Stage.h"

#include <algorithm>
#include <limits>

namespace ulvar {

namespace {

// The renderer's own test: what fails it is not drawn at all.
bool drawn(const DisplayObject& o) {
    return o.visible() && o.alpha() > 0 && o.scaleX() != 0 && o.scaleY() != 0;
}

const DisplayObjectContainer* asContainer(const DisplayObject& o) {
    return dynamic_cast<const DisplayObjectContainer*>(&o);
}

// Two repaints cost more than one a little larger: rectangles this close are joined.
constexpr std::int64_t JOIN_SLACK = 64 * 64;

}  // namespace

void DamageTracker::clearMarks(DisplayObject& o) {
    if (o.childDirty_)
        if (const auto* c = asContainer(o))
            for (const auto& child : c->children())
                if (child->needsRepaint()) clearMarks(*child);
    o.selfDirty_ = o.childDirty_ = false;
}

// Walks the whole subtree, marked or not: when an ancestor moves, its descendants move too without
// carrying a mark of their own.
PixelRect DamageTracker::measure(DisplayObject& o, const Matrix& parent) {
    if (!drawn(o)) {
        clearMarks(o);
        return o.painted_ = {};
    }
    o.selfDirty_ = o.childDirty_ = false;
    const Matrix m = o.transformationMatrix().concat(parent);
    const auto* c = asContainer(o);
    if (!c) return o.painted_ = PixelRect::covering(m.transformRect(o.drawnBounds()), MARGIN);
    const auto& clip = c->clipRect();
    if (clip && clip->isEmpty()) {
        for (const auto& child : c->children()) clearMarks(*child);
        return o.painted_ = {};
    }
    PixelRect r;
    for (const auto& child : c->children()) r = r.united(measure(*child, m));
    if (clip) r = r.intersected(PixelRect::covering(m.transformRect(*clip), MARGIN));
    return o.painted_ = r;
}

void DamageTracker::visit(DisplayObject& o, const Matrix& parent, std::vector<PixelRect>& out) {
    if (o.selfDirty_) {
        // Read before measure() overwrites it. An object that was just hidden yields only this old
        // area, a new one only the area of now.
        const PixelRect before = o.painted_;
        const PixelRect now = measure(o, parent);
        if (!before.isEmpty()) out.push_back(before);
        if (!now.isEmpty()) out.push_back(now);
        return;
    }
    if (!o.childDirty_) return;
    const auto* c = asContainer(o);
    // Changes inside something not drawn show nothing.
    if (!c || !drawn(o) || (c->clipRect() && c->clipRect()->isEmpty())) {
        // A mark left behind would make markAncestors() stop here later, and the stage would not
        // hear of new changes.
        clearMarks(o);
        return;
    }
    o.childDirty_ = false;
    const Matrix m = o.transformationMatrix().concat(parent);
    PixelRect r;
    for (const auto& child : c->children()) {
        visit(*child, m, out);
        // Unmarked children add their stored bounds, so the union covers every child although only
        // marked ones were walked.
        r = r.united(child->painted_);
    }
    if (c->clipRect())
        r = r.intersected(PixelRect::covering(m.transformRect(*c->clipRect()), MARGIN));
    o.painted_ = r;
}

std::vector<PixelRect> DamageTracker::collect(Stage& stage, int pixelWidth, int pixelHeight) {
    const PixelRect view{0, 0, pixelWidth, pixelHeight};
    std::vector<PixelRect> out = std::move(stage.removedDamage_);
    stage.removedDamage_.clear();
    // The stage's own transform is the mapping to the target itself.
    const Matrix base = Renderer::stageMatrix(stage, pixelWidth, pixelHeight);
    if (stage.selfDirty_) {
        // Size, colour or clip of the stage: everything.
        for (const auto& child : stage.children()) measure(*child, base);
        // The full view replaces the removal areas too. The children were still measured, to
        // refresh their bounds and clear their marks.
        out = {view};
    } else if (stage.childDirty_) {
        for (const auto& child : stage.children()) visit(*child, base, out);
    }
    stage.selfDirty_ = stage.childDirty_ = false;
    for (PixelRect& r : out) r = r.intersected(view);
    return merge(std::move(out));
}

std::vector<PixelRect> DamageTracker::merge(std::vector<PixelRect> rects, int maxRects) {
    std::erase_if(rects, [](const PixelRect& r) { return r.isEmpty(); });
    const size_t limit = static_cast<size_t>(std::max(1, maxRects));
    // Hundreds of scattered changes: one rectangle, not a long search.
    if (rects.size() > limit * 8) {
        PixelRect all;
        for (const PixelRect& r : rects) all = all.united(r);
        return {all};
    }
    // A joined rectangle has grown and may now be close to one it was compared with before, so
    // passes repeat until nothing joins.
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size();) {
                const PixelRect u = rects[i].united(rects[j]);
                // Two 100 x 100 squares 20 apart have a union of 22000, within 20000 + 4096, and
                // join; 50 apart it is 25000 and they stay separate.
                if (u.area() <= rects[i].area() + rects[j].area() + JOIN_SLACK) {
                    rects[i] = u;
                    // The last rectangle fills the gap, so j stays put to test it next. The order
                    // of the list is not kept.
                    rects[j] = rects.back();
                    rects.pop_back();
                    joined = true;
                } else {
                    ++j;
                }
            }
    }
    while (rects.size() > limit) {
        size_t bi = 0, bj = 1;
        std::int64_t best = std::numeric_limits<std::int64_t>::max();
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                const std::int64_t cost =
                    rects[i].united(rects[j]).area() - rects[i].area() - rects[j].area();
                if (cost < best) best = cost, bi = i, bj = j;
            }
        rects[bi] = rects[bi].united(rects[bj]);
        rects[bj] = rects.back();
        rects.pop_back();
    }
    return rects;
}

}  // namespace ulvar
