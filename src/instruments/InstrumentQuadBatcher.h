#pragma once

#include "ui/QuadBatcher.h"

namespace ulvar {

// The batcher of an instrument's static artwork. Made with a size it is a plain
// QuadBatcher: its texture comes from the container by name, shared with every
// batcher of that name. Made without (a side below 0: not given), it takes no
// texture from the container and makes one of its own at its first render, of
// the side given or else the size of its content then, kept when the content
// later grows. While its content
// has no size yet it shows a texture of one point and measures again next time.
class InstrumentQuadBatcher : public QuadBatcher {
  public:
    explicit InstrumentQuadBatcher(RenderTextureContainer& textures, float width = -1,
                                   float height = -1, const QString& name = {});

    // Draws the objects added so far; an object that left the group since (taken
    // into another container) is put back first, every object in the order added.
    void render() override;

    // The texture's size once known; below 0 while not given nor measured.
    float width() const { return width_; }
    float height() const { return height_; }

  private:
    float width_;
    float height_;
};

using InstrumentQuadBatcherPtr = std::shared_ptr<InstrumentQuadBatcher>;

}  // namespace ulvar
