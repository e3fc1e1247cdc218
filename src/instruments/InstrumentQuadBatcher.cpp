/*
 * Redraws a group of display objects into one texture: it clears the old picture, restores the
 * group, settles the texture size if that is still open, then draws and shows the result.
 */
#include "instruments/InstrumentQuadBatcher.h"

namespace ulvar {

namespace {

bool given(float width, float height) {
    return width >= 0 && height >= 0;
}

}  // namespace

InstrumentQuadBatcher::InstrumentQuadBatcher(RenderTextureContainer& textures, float width,
                                             float height, const QString& name)
    : QuadBatcher(textures, width, height, name, given(width, height)),
      width_(width >= 0 ? width : -1),
      height_(height >= 0 ? height : -1) {}

void InstrumentQuadBatcher::render() {
    if (texture()) texture()->clear();
    quadBatch()->removeChildren();
    DisplayObjectContainer& g = group();
    // A differing child count reveals that an object has left. Emptying the group first restores
    // the order, since addChild alone would put the returned object last.
    if (g.numChildren() != static_cast<int>(objects().size())) {
        g.removeChildren();
        for (const DisplayObjectPtr& o : objects()) g.addChild(o);
    }
    if (!texture() || width_ < 0 || height_ < 0) {
        const Rect content = g.bounds();
        // With width 200, no height and content of 180 x 90, the texture becomes 200 x 90.
        const float w = width_ > 0 ? width_ : content.width;
        const float h = height_ > 0 ? height_ : content.height;
        if (w > 0 && h > 0) {
            setTexture(RenderTexture::create(w, h));
            width_ = w;
            height_ = h;
        } else {
            // Nothing to measure yet: a point stands in, and the next render measures again.
            setTexture(RenderTexture::create(1, 1));
        }
    }
    texture()->draw(g);
    showTexture();
}

}  // namespace ulvar
