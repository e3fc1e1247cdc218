#pragma once

#include "display/DisplayObject.h"
#include "display/Image.h"
#include "display/RenderTexture.h"

#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace ulvar {

// Render textures by name, made on first request and kept for the run, and a
// running counter for names of their own. Everything that asks under one name
// shares one texture, of the size of the first request.
class RenderTextureContainer {
  public:
    // The texture under the name, or a new one of width x height points at the
    // display's pixel density (a side of 0 becomes 1). Nothing when the pixels
    // cannot be had.
    RenderTexturePtr getRenderTexture(const QString& name, float width, float height);
    bool contains(const QString& name) const { return textures_.count(name) != 0; }
    // 0, 1, 2, ... one number per call.
    std::uint32_t counter() { return counter_++; }

  private:
    std::map<QString, RenderTexturePtr> textures_;
    std::uint32_t counter_ = 0;
};

// A group of display objects drawn once into a render texture and shown as one
// image; it is drawn again only when its owner calls render(). The group itself
// is never on screen: the owner puts quadBatch() in its tree. Batchers of one
// name share their texture, so each render by any of them changes what all of
// them show.
class QuadBatcher {
  public:
    // Sizes are whole points (fractions dropped); an empty name takes a number
    // of its own from the container's counter. Throws std::runtime_error
    // "render texture can't be null" when the texture cannot be had.
    QuadBatcher(RenderTextureContainer& textures, float width, float height,
                const QString& name = {})
        : QuadBatcher(textures, width, height, name, true) {}
    virtual ~QuadBatcher();
    QuadBatcher(const QuadBatcher&) = delete;
    QuadBatcher& operator=(const QuadBatcher&) = delete;

    // Adds the object to the group and renders.
    void addDisplayObject(DisplayObjectPtr object);
    // Clears the texture and draws the group into it, its origin at the top-left.
    virtual void render();

    // The on-screen object: holds the image of the texture from the first render on.
    const std::shared_ptr<Sprite>& quadBatch() const { return quadBatch_; }
    const QString& name() const { return name_; }
    const RenderTexturePtr& texture() const { return texture_; }
    const std::vector<DisplayObjectPtr>& objects() const { return objects_; }

  protected:
    // Without `withTexture` it takes no texture from the container (an empty name
    // still takes a number): its subclass gives it one before it first draws.
    QuadBatcher(RenderTextureContainer& textures, float width, float height, const QString& name,
                bool withTexture);
    DisplayObjectContainer& group() { return *group_; }
    void setTexture(RenderTexturePtr texture) { texture_ = std::move(texture); }
    // The image shows the texture (made at the first call) and the quad batch holds it.
    void showTexture();

  private:
    QString name_;
    RenderTexturePtr texture_;
    std::shared_ptr<Sprite> group_;
    std::vector<DisplayObjectPtr> objects_;
    ImagePtr image_;
    std::shared_ptr<Sprite> quadBatch_;
};

}  // namespace ulvar
