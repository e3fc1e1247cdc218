/*
 * Reads the XML description of an instrument's picture sheet into a tree of records and builds
 * display objects from them. `DescriptionReader` walks the elements recursively, with `Attributes`
 * parsing and checking the values of one element and dividing pixel measures by the screen ratio.
 * Records are then found by dotted path through `resolve`, and the component builders cut their
 * regions out of a picture that the caller passes in with each call. A spoilt element is left out
 * with a warning, while malformed XML discards the whole tree and leaves the atlas not valid.
 */
#include "instruments/InstrumentAtlas.h"

#include "base/SystemLogger.h"
#include "shell/AppProperties.h"

#include <QImage>
#include <QStringList>
#include <QXmlStreamReader>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace ulvar {

namespace {

// No instrument picture comes near this many pixels on a side; a number beyond it
// is a broken file, and a text box of it would ask for more memory than there is.
constexpr double MAX_PIXELS = 16384;
// In picture pixels like the sizes in the description, so it is divided by the ratio too: at a
// ratio of 2 it comes to 6 points.
constexpr float DEFAULT_FONT_SIZE = 12;
// The largest 32-bit value; the check against it keeps the cast in `color` within range.
constexpr double MAX_COLOR = 4294967295.0;

// A higher number wins in `store`, whatever the order of the elements in the description.
int priority(InstrumentRecord::Kind kind) {
    // Of one name at one level the text field wins, then the animation.
    switch (kind) {
        case InstrumentRecord::Kind::Texture:
            return 0;
        case InstrumentRecord::Kind::Animation:
            return 1;
        case InstrumentRecord::Kind::TextField:
            return 2;
    }
    return 0;
}

// Null for a record that cannot have children or has none, which ends the walk in `resolve`. The
// casts rely on `kind` matching the record's real type.
const InstrumentTable* childrenOf(const InstrumentRecord& r) {
    switch (r.kind) {
        case InstrumentRecord::Kind::Texture:
            return static_cast<const InstrumentTextureInfo&>(r).children.get();
        case InstrumentRecord::Kind::Animation:
            return static_cast<const InstrumentAnimationInfo&>(r).children.get();
        case InstrumentRecord::Kind::TextField:
            return nullptr;
    }
    return nullptr;
}

// The values index both `ATTRIBUTE_NAMES` and `Attributes::values_`, so `Count` has to stay last.
enum class Attr {
    Name,
    X,
    Y,
    Width,
    Height,
    PivotX,
    PivotY,
    OriginX,
    OriginY,
    OriginWidth,
    OriginHeight,
    Visible,
    Font,
    Size,
    Bold,
    Italic,
    Color,
    DefaultText,
    Count
};

// Must follow the order of `Attr`, since the position of a name is its enum value. A name missing
// at the end would leave an empty entry without a compile error.
constexpr std::array<QLatin1StringView, static_cast<size_t>(Attr::Count)> ATTRIBUTE_NAMES = {
    QLatin1StringView("name"),
    QLatin1StringView("x"),
    QLatin1StringView("y"),
    QLatin1StringView("width"),
    QLatin1StringView("height"),
    QLatin1StringView("pivotX"),
    QLatin1StringView("pivotY"),
    QLatin1StringView("originX"),
    QLatin1StringView("originY"),
    QLatin1StringView("originWidth"),
    QLatin1StringView("originHeight"),
    QLatin1StringView("visible"),
    QLatin1StringView("font"),
    QLatin1StringView("size"),
    QLatin1StringView("bold"),
    QLatin1StringView("italic"),
    QLatin1StringView("color"),
    QLatin1StringView("defaultText")};

// The attributes of one element, each looked at once. Defaults of what is missing
// or empty: numbers 0, originWidth / originHeight the element's width / height
// (no scaling), a text field's font "Amble Bold" at 12 pixels in black; flags
// off, so a part without `visible` is hidden. A number that is not one (or is
// beyond any picture) spoils the element, which is then left out.
class Attributes {
  public:
    // Loops over the member, as the parameter has been moved from and the stored views must point
    // into strings that live as long as this object. Attributes with unknown names are ignored.
    Attributes(QXmlStreamAttributes a, float ratio) : a_(std::move(a)), ratio_(ratio) {
        for (const QXmlStreamAttribute& attribute : a_) {
            const QStringView name = attribute.name();
            for (size_t i = 0; i < ATTRIBUTE_NAMES.size(); ++i)
                if (name.size() == ATTRIBUTE_NAMES[i].size() && name == ATTRIBUTE_NAMES[i]) {
                    values_[i] = attribute.value();
                    break;
                }
        }
    }

    // Returned untrimmed. The fallback serves only a missing attribute: one that is present but
    // empty gives an empty string.
    QString text(Attr a, const QString& fallback = {}) const {
        const auto& v = value(a);
        return v ? v->toString() : fallback;
    }
    // Only "true" in any letter case counts, with surrounding blanks ignored; "1" or "yes" is off.
    bool flag(Attr a) const {
        return view(a).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    }
    // The number in picture pixels, or nothing when missing or empty.
    std::optional<double> pixels(Attr a) {
        const QStringView v = view(a);
        if (v.isEmpty()) return std::nullopt;
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok || !std::isfinite(d) || std::fabs(d) > MAX_PIXELS) {
            spoil(a, v);
            return std::nullopt;
        }
        return d;
    }
    // In logical points.
    float points(Attr a, double fallbackPixels = 0) { return points(pixels(a), fallbackPixels); }
    // The fallback is in pixels as well, so it goes through the same division: 100 pixels at a
    // ratio of 2 become 50 points.
    float points(std::optional<double> pixels, double fallbackPixels = 0) const {
        return static_cast<float>(pixels.value_or(fallbackPixels) / ratio_);
    }
    // Decimal, or hexadecimal after "0x"; within 32 bits.
    std::uint32_t color(Attr a) {
        // "0xFF8000" and "16744448" give the same colour. Hexadecimal digits are parsed at 64
        // bits, so a value too large for 32 bits is still seen as such and refused instead of
        // being cut down.
        const QStringView v = view(a);
        if (v.isEmpty()) return 0;
        bool ok = false;
        double d = 0;
        if (v.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
            d = static_cast<double>(v.mid(2).toULongLong(&ok, 16));
        else
            d = v.toDouble(&ok);
        if (!ok || !std::isfinite(d) || d < 0 || d > MAX_COLOR) {
            spoil(a, v);
            return 0;
        }
        return static_cast<std::uint32_t>(d);
    }
    // Filled in by `pixels` and `color` as they parse, so it means something only after all the
    // numbers of the element have been read.
    const QString& problem() const { return problem_; }

  private:
    const std::optional<QStringView>& value(Attr a) const {
        return values_[static_cast<size_t>(a)];
    }
    QStringView view(Attr a) const {
        const auto& v = value(a);
        return v ? v->trimmed() : QStringView();
    }
    // Keeps the first problem only, and at most 40 characters of the value, so that a broken file
    // cannot flood the log.
    void spoil(Attr a, QStringView v) {
        if (problem_.isEmpty())
            problem_ =
                QStringLiteral("%1 \"%2\" is not a usable number")
                    .arg(QString(ATTRIBUTE_NAMES[static_cast<size_t>(a)]), v.left(40).toString());
    }

    // The views point into the attributes kept here.
    const QXmlStreamAttributes a_;
    std::array<std::optional<QStringView>, static_cast<size_t>(Attr::Count)> values_;
    float ratio_;
    QString problem_;
};

class DescriptionReader {
  public:
    DescriptionReader(QXmlStreamReader& xml, float ratio, const QString& atlas)
        : xml_(xml), ratio_(ratio), atlas_(atlas) {}

    // The elements inside the current one; null when it has no child elements.
    std::unique_ptr<InstrumentTable> readLevel(const QString& path) {
        // Each branch has to consume its element up to the end tag, by a nested `readLevel` or by
        // `skipCurrentElement`. If one did not, the loop would take that element's children for
        // members of this level. An XML error merely ends the loop; the atlas constructor checks
        // for it afterwards.
        auto table = std::make_unique<InstrumentTable>();
        bool any = false;
        while (xml_.readNextStartElement()) {
            // Set for unknown elements too, so a level that holds nothing else gives an empty
            // table and not null.
            any = true;
            const QStringView tag = xml_.name();
            if (tag == QLatin1String("SubTexture"))
                readTexture(*table, path);
            else if (tag == QLatin1String("Animation"))
                readAnimation(*table, path);
            else if (tag == QLatin1String("TextField"))
                readTextField(*table, path);
            else
                xml_.skipCurrentElement();
        }
        return any ? std::move(table) : nullptr;
    }

  private:
    // Builds the dotted path that `refuse` reports; the tables themselves are keyed by the plain
    // name.
    static QString join(const QString& path, const QString& name) {
        return path.isEmpty() ? name : path + QLatin1Char('.') + name;
    }

    void refuse(const QString& what, const QString& path, const QString& why) {
        SystemLogger::Warn(
            QStringLiteral("instrument atlas %1: %2 %3 left out: %4").arg(atlas_, what, path, why));
    }

    static void store(InstrumentTable& table, const QString& name,
                      std::unique_ptr<const InstrumentRecord> record) {
        // On equal priority the later element replaces the earlier one. A text field stored first
        // stays when a texture of the same name follows, as 2 <= 0 fails.
        auto it = table.find(name);
        if (it == table.end())
            table.emplace(name, std::move(record));
        else if (priority(it->second->kind) <= priority(record->kind))
            it->second = std::move(record);
    }

    void readTexture(InstrumentTable& table, const QString& parent) {
        // Taken before the reader moves on, because the stream's current attributes change with
        // the next element.
        Attributes a(xml_.attributes(), ratio_);
        auto r = std::make_unique<InstrumentTextureInfo>();
        const QString name = a.text(Attr::Name);
        const QString path = join(parent, name);
        // Kept as raw pixels, since the -1 test below must see the values before they are divided
        // by the ratio.
        const auto x = a.pixels(Attr::X), y = a.pixels(Attr::Y);
        const auto width = a.pixels(Attr::Width), height = a.pixels(Attr::Height);
        r->region = {a.points(x), a.points(y), a.points(width), a.points(height)};
        // Only -1 in both marks a part without pixels. A missing coordinate is an empty optional,
        // which does not equal -1, and so counts as 0 with pixels.
        r->hasPixels = !(x == -1.0 && y == -1.0);
        r->pivot = {a.points(Attr::PivotX), a.points(Attr::PivotY)};
        // The sizes fall back to the region's, still in pixels. With a width of 80, no originWidth
        // and a ratio of 2, both widths are 40 and the scale is 1.
        r->origin = {a.points(Attr::OriginX), a.points(Attr::OriginY),
                     a.points(Attr::OriginWidth, width.value_or(0)),
                     a.points(Attr::OriginHeight, height.value_or(0))};
        r->visible = a.flag(Attr::Visible);
        // Comes after the last number is read and before the children are. A refused texture takes
        // its whole subtree with it, and skipping to its end tag puts the reader at the next
        // sibling.
        if (!a.problem().isEmpty()) {
            refuse(QStringLiteral("SubTexture"), path, a.problem());
            xml_.skipCurrentElement();
            return;
        }
        r->children = readLevel(path);
        store(table, name, std::move(r));
    }

    void readAnimation(InstrumentTable& table, const QString& parent) {
        Attributes a(xml_.attributes(), ratio_);
        auto r = std::make_unique<InstrumentAnimationInfo>();
        const QString name = a.text(Attr::Name);
        const QString path = join(parent, name);
        // Frames are children named by this prefix and a number from 0: an animation "fan" has
        // "fan_0", "fan_1" and so on.
        r->prefix = name + QLatin1Char('_');
        r->children = readLevel(path);
        // A gap would leave a frame out of the child indexes the instruments step through.
        const int n = r->frameCount();
        // With a count of 3, children 0, 1 and 2 must all be there and be textures.
        // `getComponentAsAnimatedSpriteWithParent` relies on both when it looks frames up and
        // casts them. Returning early needs no skip, as `readLevel` has already consumed the
        // element.
        for (int i = 0; i < n; ++i) {
            auto it = r->children->find(r->prefix + QString::number(i));
            if (it == r->children->end() || it->second->kind != InstrumentRecord::Kind::Texture) {
                refuse(QStringLiteral("Animation"), path,
                       QStringLiteral("its %1 frames are not %2 to %3")
                           .arg(n)
                           .arg(r->prefix + QLatin1Char('0'), r->prefix + QString::number(n - 1)));
                return;
            }
        }
        store(table, name, std::move(r));
    }

    void readTextField(InstrumentTable& table, const QString& parent) {
        Attributes a(xml_.attributes(), ratio_);
        auto r = std::make_unique<InstrumentTextFieldInfo>();
        const QString name = a.text(Attr::Name);
        r->font = a.text(Attr::Font);
        // Tested here and not passed as the fallback of `text`, so that an attribute present but
        // empty gets the default face as well.
        if (r->font.isEmpty()) r->font = InstrumentTextField::DEFAULT_FACE;
        r->region = {a.points(Attr::X), a.points(Attr::Y), a.points(Attr::Width),
                     a.points(Attr::Height)};
        r->pivot = {a.points(Attr::PivotX), a.points(Attr::PivotY)};
        r->size = a.points(Attr::Size, DEFAULT_FONT_SIZE);
        r->bold = a.flag(Attr::Bold);
        r->italic = a.flag(Attr::Italic);
        r->color = a.color(Attr::Color);
        r->defaultText = a.text(Attr::DefaultText);
        // Nothing inside a text field is read. The skip precedes the check so that both outcomes
        // leave the reader past the end tag.
        xml_.skipCurrentElement();
        if (!a.problem().isEmpty()) {
            refuse(QStringLiteral("TextField"), join(parent, name), a.problem());
            return;
        }
        store(table, name, std::move(r));
    }

    // The stream and the atlas name are borrowed, so a reader must not outlive the objects it was
    // given.
    QXmlStreamReader& xml_;
    float ratio_;
    const QString& atlas_;
};

// "dial.hand" gives "hand". Without a dot `lastIndexOf` returns -1, so the cut starts at 0 and the
// whole path is kept.
QString lastStep(const QString& path) {
    return path.mid(path.lastIndexOf(QLatin1Char('.')) + 1);
}

// Pivot and position come from the record in points. Without `withScaling` the object keeps the
// scale it has.
void place(DisplayObject& object, const InstrumentTextureInfo& info, bool withScaling) {
    object.setPivot(info.pivot.x, info.pivot.y);
    if (withScaling) {
        object.setScaleX(info.scaleX());
        object.setScaleY(info.scaleY());
    }
    object.setPosition(info.origin.x, info.origin.y);
    object.setVisible(info.visible);
}

template <class T>
std::shared_ptr<T> stored(std::shared_ptr<T> object, const QString& path, DynamicSprite& parent) {
    // Passing null through lets callers hand over a builder's result unchecked. The part is keyed
    // by the last step only, so two paths ending in the same name share one key in a parent.
    if (!object) return nullptr;
    parent.setPart(lastStep(path), object);
    parent.addChild(object);
    return object;
}

// Nothing to show, of a size: one transparent pixel inside a frame of that size.
TexturePtr blankOfSize(float width, float height) {
    QImage pixel(1, 1, QImage::Format_ARGB32_Premultiplied);
    pixel.fill(Qt::transparent);
    // The frame gives the blank its size, with negative sizes raised to 0.
    return Texture::fromTexture(Texture::fromImage(pixel), {0, 0, 1, 1},
                                Rect{0, 0, std::max(0.f, width), std::max(0.f, height)});
}

// The largest backdrop first, so the small ones (the decimal point) lie on it.
std::vector<std::pair<QString, const InstrumentTextureInfo*>> backdropsOf(
    const InstrumentTable& table) {
    // The pointers are borrowed from the table, so the result must not outlive it.
    std::vector<std::pair<QString, const InstrumentTextureInfo*>> out;
    for (const auto& [name, r] : table)
        if (r->kind == InstrumentRecord::Kind::Texture)
            out.emplace_back(name, static_cast<const InstrumentTextureInfo*>(r.get()));
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        // Compares the areas cut from the sheet, not the scaled ones on screen. The sort is
        // stable, so backdrops of equal area stay in table order.
        return a.second->region.width * a.second->region.height >
               b.second->region.width * b.second->region.height;
    });
    return out;
}

}  // namespace

float InstrumentTextureInfo::scaleX() const {
    // A region 80 wide with an origin width of 120 gives 1.5. A width of 0 or less gives 1, which
    // also avoids dividing by zero.
    return region.width > 0 ? origin.width / region.width : 1;
}

float InstrumentTextureInfo::scaleY() const {
    return region.height > 0 ? origin.height / region.height : 1;
}

InstrumentAtlas::InstrumentAtlas(const QString& description, float screenScaleRatio,
                                 FontFactory* fonts, const QString& name)
    : fonts_(fonts) {
    // Every measure is divided by this, so zero, a negative ratio or a value that is not finite is
    // replaced by 1.
    const float ratio =
        std::isfinite(screenScaleRatio) && screenScaleRatio > 0 ? screenScaleRatio : 1;
    QXmlStreamReader xml(description);
    // The root element is only entered: neither its name nor its attributes are looked at.
    if (!xml.readNextStartElement()) {
        SystemLogger::Warn(QStringLiteral("instrument atlas %1: no description").arg(name));
        return;
    }
    DescriptionReader reader(xml, ratio, name);
    std::unique_ptr<InstrumentTable> root = reader.readLevel({});
    // An error in the middle of the text ends the reading loops as quietly as a normal end, so it
    // has to be asked for here. What was read up to then is dropped.
    if (xml.hasError()) {
        SystemLogger::Warn(QStringLiteral("instrument atlas %1: unreadable at line %2: %3")
                               .arg(name)
                               .arg(xml.lineNumber())
                               .arg(xml.errorString()));
        return;
    }
    // A root without child elements still makes a valid atlas, with an empty table.
    if (root) root_ = std::move(*root);
    valid_ = true;
}

// For "a.b.c" it finds "a", goes into its children, finds "b" there, and looks up "c" in the last
// table. The result points to a record the atlas owns, so it must not be used after the atlas is
// gone.
const InstrumentRecord* InstrumentAtlas::resolve(const QString& path) const {
    const InstrumentTable* table = &root_;
    QString rest = path;
    while (table) {
        const qsizetype dot = rest.indexOf(QLatin1Char('.'));
        // No dot is left, or the rest begins with one; either way it is looked up whole as a name.
        if (dot <= 0) {
            auto it = table->find(rest);
            return it == table->end() ? nullptr : it->second.get();
        }
        auto it = table->find(rest.left(dot));
        if (it == table->end()) return nullptr;
        // Null for a text field or a record without children, so a path that goes on below one
        // ends the loop and finds nothing.
        table = childrenOf(*it->second);
        rest = rest.mid(dot + 1);
    }
    return nullptr;
}

// The kind is checked before the cast, so a path that names an animation or a text field gives
// null here. The two getters below work in the same way.
const InstrumentTextureInfo* InstrumentAtlas::getTextureInfo(const QString& path) const {
    const InstrumentRecord* r = resolve(path);
    return r && r->kind == InstrumentRecord::Kind::Texture
               ? static_cast<const InstrumentTextureInfo*>(r)
               : nullptr;
}

const InstrumentTextFieldInfo* InstrumentAtlas::getTextFieldInfo(const QString& path) const {
    const InstrumentRecord* r = resolve(path);
    return r && r->kind == InstrumentRecord::Kind::TextField
               ? static_cast<const InstrumentTextFieldInfo*>(r)
               : nullptr;
}

const InstrumentAnimationInfo* InstrumentAtlas::getAnimationInfo(const QString& path) const {
    const InstrumentRecord* r = resolve(path);
    return r && r->kind == InstrumentRecord::Kind::Animation
               ? static_cast<const InstrumentAnimationInfo*>(r)
               : nullptr;
}

// Cuts a part out of the sheet. The result keeps the region's full size even where the sheet does
// not cover it, so pivots and positions taken from the record still fit.
TexturePtr InstrumentAtlas::regionTexture(const TexturePtr& picture,
                                          const InstrumentTextureInfo& info) {
    const Rect& r = info.region;
    if (!picture || !info.hasPixels || r.isEmpty()) return blankOfSize(r.width, r.height);
    const Rect& sheet = picture->region();
    // Clips the region to the sheet, whose own edges are 0 and its width and height, since region
    // coordinates count from the sheet's top-left.
    const float left = std::max(r.x, 0.f), top = std::max(r.y, 0.f);
    const float right = std::min(r.right(), sheet.width),
                bottom = std::min(r.bottom(), sheet.height);
    if (right <= left || bottom <= top) return blankOfSize(r.width, r.height);
    const Rect on{left, top, right - left, bottom - top};
    if (on == r) return Texture::fromTexture(picture, r);
    // The frame restores what was clipped. A region at x = -5, 20 wide, is cut as 15 from x = 0
    // and framed at -5 with width 20.
    return Texture::fromTexture(picture, on, Rect{r.x - left, r.y - top, r.width, r.height});
}

void InstrumentAtlas::registerDigitalFace() const {
    // An atlas made without a font factory registers nothing. The text builders call this before
    // they create a field.
    if (fonts_) fonts_->registerDigitalFont();
}

ImagePtr InstrumentAtlas::getComponentAsImage(const TexturePtr& picture, const QString& path,
                                              bool withScaling) const {
    const InstrumentTextureInfo* info = getTextureInfo(path);
    if (!info) return nullptr;
    auto image = std::make_shared<Image>(regionTexture(picture, *info));
    place(*image, *info, withScaling);
    return image;
}

ImagePtr InstrumentAtlas::getComponentAsImageWithParent(const TexturePtr& picture,
                                                        const QString& path, DynamicSprite& parent,
                                                        bool withScaling) const {
    return stored(getComponentAsImage(picture, path, withScaling), path, parent);
}

namespace {

template <class T>
std::shared_ptr<T> containerOf(const TexturePtr& picture, const InstrumentTextureInfo& info,
                               bool withScaling, bool withPicture) {
    auto container = std::make_shared<T>();
    // The picture becomes the first child, so whatever is added later lies over it. Placement goes
    // on the container, and the picture inside moves and scales with it.
    if (withPicture)
        container->addChild(std::make_shared<Image>(InstrumentAtlas::regionTexture(picture, info)));
    place(*container, info, withScaling);
    return container;
}

}  // namespace

std::shared_ptr<Sprite> InstrumentAtlas::getComponentAsSpriteWithParent(const TexturePtr& picture,
                                                                        const QString& path,
                                                                        DynamicSprite& parent,
                                                                        bool withScaling,
                                                                        bool withPicture) const {
    const InstrumentTextureInfo* info = getTextureInfo(path);
    if (!info) return nullptr;
    return stored(containerOf<Sprite>(picture, *info, withScaling, withPicture), path, parent);
}

// The caller gets a sprite that belongs to no parent yet and has to add it itself.
DynamicSpritePtr InstrumentAtlas::getComponentAsDynamicSprite(const TexturePtr& picture,
                                                              const QString& path, bool withScaling,
                                                              bool withPicture) const {
    const InstrumentTextureInfo* info = getTextureInfo(path);
    if (!info) return nullptr;
    return containerOf<DynamicSprite>(picture, *info, withScaling, withPicture);
}

AnimatedSpritePtr InstrumentAtlas::getComponentAsAnimatedSpriteWithParent(const TexturePtr& picture,
                                                                          const QString& path,
                                                                          DynamicSprite& parent,
                                                                          bool withScaling) const {
    const InstrumentAnimationInfo* info = getAnimationInfo(path);
    if (!info) return nullptr;
    auto sprite = std::make_shared<AnimatedSprite>();
    // The reader let in only animations whose frames are numbered without a gap.
    for (int i = 0; i < info->frameCount(); ++i) {
        // Looked up by number, so child index i is frame i whatever the order of the table. `at`
        // would throw on a missing frame.
        const auto& frame = static_cast<const InstrumentTextureInfo&>(
            *info->children->at(info->prefix + QString::number(i)));
        auto image = std::make_shared<Image>(regionTexture(picture, frame));
        // Placement goes on the frames, as an animation record is read without a position of its
        // own.
        place(*image, frame, withScaling);
        sprite->addChildAt(image, i);
    }
    return stored(sprite, path, parent);
}

DynamicSpritePtr InstrumentAtlas::buildComponent(const TexturePtr& picture,
                                                 const InstrumentTextureInfo& info,
                                                 Sprite* backdrops, VAlign vAlign, HAlign hAlign,
                                                 float fontScale,
                                                 std::optional<Color> color) const {
    registerDigitalFace();
    auto component = std::make_shared<DynamicSprite>();
    place(*component, info, true);
    if (!info.children) return component;
    // Given a separate sprite, the pictures go there and the component holds only the text;
    // otherwise both share the component, with the pictures underneath.
    DisplayObjectContainer& pictures = backdrops ? *backdrops : *component;
    for (const auto& [name, r] : backdropsOf(*info.children)) {
        auto image = std::make_shared<Image>(regionTexture(picture, *r));
        image->setPivot(r->pivot.x, r->pivot.y);
        image->setPosition(r->origin.x, r->origin.y);
        image->setVisible(r->visible);
        // A given colour tints the backdrops and also replaces the text colour below. The mask
        // drops the top byte: 0xFF123456 becomes 0x123456.
        if (color) image->setColor(*color & 0xFFFFFF);
        pictures.addChild(image);
    }
    // The digits over their backdrops.
    for (const auto& [name, r] : *info.children) {
        if (r->kind != InstrumentRecord::Kind::TextField) continue;
        const auto& f = static_cast<const InstrumentTextFieldInfo&>(*r);
        // Field sizes are cut to whole points, so a width of 40.5 becomes 40, while the font size
        // keeps its fraction here.
        auto field = std::make_shared<TextField>(
            std::trunc(f.region.width), std::trunc(f.region.height), f.defaultText, f.font,
            f.size * fontScale, (color ? *color : f.color) & 0xFFFFFF, f.bold);
        field->setHAlign(hAlign);
        field->setVAlign(vAlign);
        field->setPivot(f.pivot.x, f.pivot.y);
        field->setPosition(f.region.x, f.region.y);
        // Registered under the field's own name, so the caller can reach the field through the
        // component and change its text.
        component->setPart(name, field);
        component->addChild(field);
    }
    return component;
}

DynamicSpritePtr InstrumentAtlas::getTextFieldComponentWithParent(
    const TexturePtr& picture, const QString& path, DynamicSprite& parent,
    DisplayObjectContainer* backdropParent, VAlign vAlign, HAlign hAlign, float fontScale,
    std::optional<Color> color) const {
    const InstrumentTextureInfo* info = getTextureInfo(path);
    if (!info) return nullptr;
    auto backdrops = std::make_shared<Sprite>();
    // Gets the same placement as the component, so backdrops and digits line up as long as both
    // parents share one coordinate space.
    place(*backdrops, *info, true);
    auto component =
        buildComponent(picture, *info, backdrops.get(), vAlign, hAlign, fontScale, color);
    // Only the component is registered as a part. With no `backdropParent` both go into `parent`,
    // backdrops first so that the digits are drawn over them.
    parent.setPart(lastStep(path), component);
    (backdropParent ? *backdropParent : parent).addChild(backdrops);
    parent.addChild(component);
    return component;
}

DynamicSpritePtr InstrumentAtlas::getTextFieldComponent(const TexturePtr& picture,
                                                        const QString& path, VAlign vAlign,
                                                        HAlign hAlign, float fontScale,
                                                        std::optional<Color> color) const {
    const InstrumentTextureInfo* info = getTextureInfo(path);
    if (!info) return nullptr;
    // Null for the backdrops keeps the pictures inside the component, which suits a caller that
    // wants one self-contained object.
    return buildComponent(picture, *info, nullptr, vAlign, hAlign, fontScale, color);
}

std::shared_ptr<InstrumentTextField> InstrumentAtlas::getComponentAsTextField(
    const QString& path, VAlign vAlign, HAlign hAlign, float fontScale) const {
    const InstrumentTextFieldInfo* f = getTextFieldInfo(path);
    if (!f) return nullptr;
    registerDigitalFace();
    // Unlike in `buildComponent`, the scaled font size is cut to a whole number too: 13 at a scale
    // of 1.5 gives 19.
    auto field = std::make_shared<InstrumentTextField>(
        std::trunc(f->region.width), std::trunc(f->region.height), f->defaultText, f->font,
        std::trunc(f->size * fontScale), f->color & 0xFFFFFF, f->bold);
    field->setHAlign(hAlign);
    field->setVAlign(vAlign);
    field->setPivot(f->pivot.x, f->pivot.y);
    field->setPosition(f->region.x, f->region.y);
    return field;
}

std::shared_ptr<InstrumentTextField> InstrumentAtlas::getComponentAsTextFieldWithParent(
    const QString& path, DynamicSprite& parent, VAlign vAlign, HAlign hAlign,
    float fontScale) const {
    return stored(getComponentAsTextField(path, vAlign, hAlign, fontScale), path, parent);
}

InstrumentAtlasReader instrumentAtlasReader(const AppProperties& properties, FontFactory& fonts) {
    // Both references are captured, and the atlases keep the font factory's address, so
    // `properties` must outlive the returned function and `fonts` the atlases as well. The screen
    // ratio is read at each call, so a later change affects only atlases read after it.
    return [&properties, &fonts](const QString& name,
                                 const QString& description) -> InstrumentAtlasPtr {
        auto atlas = std::make_shared<const InstrumentAtlas>(
            description, static_cast<float>(properties.screenScaleRatio()), &fonts, name);
        // Callers get null for a description that could not be read and never see a half-built
        // atlas.
        if (!atlas->isValid()) return nullptr;
        return atlas;
    };
}

}  // namespace ulvar
