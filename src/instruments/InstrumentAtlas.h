#pragma once

#include "display/Geometry.h"
#include "display/Image.h"
#include "display/TextField.h"
#include "display/Texture.h"
#include "instruments/AnimatedSprite.h"
#include "instruments/DynamicSprite.h"
#include "ui/Assets.h"
#include "ui/FontFactory.h"

#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

namespace ulvar {

class AppProperties;
class DisplayObjectContainer;

// One element of an instrument atlas description. Every number is in logical
// points: the picture pixels of the file divided by the screen scale ratio.
struct InstrumentRecord {
    enum class Kind { Texture, Animation, TextField };
    explicit InstrumentRecord(Kind k) : kind(k) {}
    virtual ~InstrumentRecord() = default;
    const Kind kind;
};

// One level of the description: its elements by name.
using InstrumentTable = std::map<QString, std::unique_ptr<const InstrumentRecord>>;

// A `SubTexture`: a picture, a container or a digit component.
struct InstrumentTextureInfo final : InstrumentRecord {
    InstrumentTextureInfo() : InstrumentRecord(Kind::Texture) {}
    // Where the pixels lie in the instrument picture (for a container: its design area).
    Rect region;
    // False when the file gives x = y = -1: no pixels of its own.
    bool hasPixels = true;
    // The anchor, from the element's own top-left.
    Point pivot;
    // Where the anchor lies in the enclosing element's frame, and the size the
    // element is placed at (scaled to it when asked).
    Rect origin;
    bool visible = false;
    // Null when the element has no child elements.
    std::unique_ptr<const InstrumentTable> children;

    float scaleX() const;
    float scaleY() const;
};

// An `Animation`: its frames prefix + "0", prefix + "1", ... in `children`.
struct InstrumentAnimationInfo final : InstrumentRecord {
    InstrumentAnimationInfo() : InstrumentRecord(Kind::Animation) {}
    QString prefix;
    std::unique_ptr<const InstrumentTable> children;
    int frameCount() const { return children ? static_cast<int>(children->size()) : 0; }
};

// A `TextField`.
struct InstrumentTextFieldInfo final : InstrumentRecord {
    InstrumentTextFieldInfo() : InstrumentRecord(Kind::TextField) {}
    QString font;
    // The box; x and y are where the anchor lies in the enclosing frame.
    Rect region;
    Point pivot;
    float size = 0;
    bool bold = false;
    // Kept, never applied.
    bool italic = false;
    // 0xRRGGBB (the top byte is kept as read).
    std::uint32_t color = 0;
    QString defaultText;
};

// The parsed description of one instrument type, assets/instruments/<name>.xml,
// addressed by dotted paths ("analog.boat.boatc"), and the builder of display
// objects from its records. Read once at start and shared, unchanged, by every
// instrument of its type.
//
// The builder places every object by its own record only: pivot, position (the
// origin), visibility and, when asked, the scale originWidth / width and
// originHeight / height. The operations ending in WithParent also store the
// object in the parent under the path's last step and add it on top. A path that
// does not lead to a record of the kind asked for builds nothing.
//
// Descriptions are read defensively: a missing attribute takes its default (see
// InstrumentAtlas.cpp), an element with a number that is not one is left out
// with a log line, so is an animation whose frames are not numbered 0 to n - 1
// without a gap, and a region that reaches beyond its picture shows only what
// lies on the picture (the rest transparent, the size kept).
class InstrumentAtlas {
  public:
    // "center" and "right": the digits of a read-out.
    static constexpr VAlign COMPONENT_VALIGN = VAlign::Center;
    static constexpr HAlign COMPONENT_HALIGN = HAlign::Right;

    // `screenScaleRatio` divides every number; `fonts` registers the read-out
    // face before the first digit field is made (none: it is left as it is);
    // `name` names the atlas in log lines.
    InstrumentAtlas(const QString& description, float screenScaleRatio,
                    FontFactory* fonts = nullptr, const QString& name = {});
    InstrumentAtlas(const InstrumentAtlas&) = delete;
    InstrumentAtlas& operator=(const InstrumentAtlas&) = delete;

    // False when the description was not XML with a root element.
    bool isValid() const { return valid_; }
    // The root's elements.
    const InstrumentTable& records() const { return root_; }

    const InstrumentTextureInfo* getTextureInfo(const QString& path) const;
    const InstrumentTextFieldInfo* getTextFieldInfo(const QString& path) const;
    const InstrumentAnimationInfo* getAnimationInfo(const QString& path) const;

    // The record's region of the picture as a texture of the region's size: what
    // lies off the picture (or all of it, for a record without pixels or without
    // a picture) is transparent.
    static TexturePtr regionTexture(const TexturePtr& picture, const InstrumentTextureInfo& info);

    ImagePtr getComponentAsImage(const TexturePtr& picture, const QString& path,
                                 bool withScaling = false) const;
    ImagePtr getComponentAsImageWithParent(const TexturePtr& picture, const QString& path,
                                           DynamicSprite& parent, bool withScaling = false) const;
    // A plain container placed like the element, holding the region's image at its
    // own (0, 0) unless `withPicture` is false.
    std::shared_ptr<Sprite> getComponentAsSpriteWithParent(const TexturePtr& picture,
                                                           const QString& path,
                                                           DynamicSprite& parent,
                                                           bool withScaling = false,
                                                           bool withPicture = true) const;
    DynamicSpritePtr getComponentAsDynamicSprite(const TexturePtr& picture, const QString& path,
                                                 bool withScaling = false,
                                                 bool withPicture = true) const;
    // The animation's frames, frame i (record prefix + i) at child index i.
    AnimatedSpritePtr getComponentAsAnimatedSpriteWithParent(const TexturePtr& picture,
                                                             const QString& path,
                                                             DynamicSprite& parent,
                                                             bool withScaling = false) const;
    // A read-out from a `SubTexture` record: its text fields (font size x
    // `fontScale`) in a DynamicSprite stored in and added to the parent, its
    // backdrop pictures in a container added to `backdropParent` (to the parent
    // when there is none), both placed and scaled like the element. A colour
    // tints the backdrops and colours the text.
    DynamicSpritePtr getTextFieldComponentWithParent(
        const TexturePtr& picture, const QString& path, DynamicSprite& parent,
        DisplayObjectContainer* backdropParent, VAlign vAlign = COMPONENT_VALIGN,
        HAlign hAlign = COMPONENT_HALIGN, float fontScale = 1,
        std::optional<Color> color = std::nullopt) const;
    // The same with backdrops and text fields in one DynamicSprite, stored nowhere.
    DynamicSpritePtr getTextFieldComponent(const TexturePtr& picture, const QString& path,
                                           VAlign vAlign = COMPONENT_VALIGN,
                                           HAlign hAlign = COMPONENT_HALIGN, float fontScale = 1,
                                           std::optional<Color> color = std::nullopt) const;
    // A label from a `TextField` record, its font size the whole part of size x
    // `fontScale`.
    std::shared_ptr<InstrumentTextField> getComponentAsTextField(const QString& path,
                                                                 VAlign vAlign = VAlign::Center,
                                                                 HAlign hAlign = HAlign::Center,
                                                                 float fontScale = 1) const;
    std::shared_ptr<InstrumentTextField> getComponentAsTextFieldWithParent(
        const QString& path, DynamicSprite& parent, VAlign vAlign = VAlign::Center,
        HAlign hAlign = HAlign::Center, float fontScale = 1) const;

  private:
    const InstrumentRecord* resolve(const QString& path) const;
    void registerDigitalFace() const;
    DynamicSpritePtr buildComponent(const TexturePtr& picture, const InstrumentTextureInfo& info,
                                    Sprite* backdrops, VAlign vAlign, HAlign hAlign,
                                    float fontScale, std::optional<Color> color) const;

    InstrumentTable root_;
    bool valid_ = false;
    FontFactory* fonts_;
};

// What the asset loader builds the instrument atlases with: the screen scale
// ratio at the time of reading and the app's fonts.
InstrumentAtlasReader instrumentAtlasReader(const AppProperties& properties, FontFactory& fonts);

}  // namespace ulvar
