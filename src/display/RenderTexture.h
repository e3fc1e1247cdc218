#pragma once

#include "display/Texture.h"

#include <memory>

namespace ulvar {

class DisplayObject;

// A texture of w x h points that display trees are drawn into. Every image that
// shows it shows the new pixels after each draw. The pixel density defaults to the
// display's content scale factor.
class RenderTexture : public Texture {
  public:
    // scale <= 0: the current display's content scale factor (1 without a display).
    static std::shared_ptr<RenderTexture> create(float width, float height, float scale = 0);

    // Fills every pixel with the colour at the alpha (fully transparent by default).
    void clear(Color color = BLACK, float alpha = 0);
    // Draws the object with its own origin at the texture's top-left (its own
    // position, scale and rotation left out, its alpha kept); what falls outside
    // the texture is cut off. Works for objects that are not on the stage.
    void draw(const DisplayObject& object);
    // Draws the object under an explicit matrix (object space -> texture points).
    void draw(const DisplayObject& object, const Matrix& matrix, float alpha = 1);

  private:
    RenderTexture() = default;
};

using RenderTexturePtr = std::shared_ptr<RenderTexture>;

}  // namespace ulvar
