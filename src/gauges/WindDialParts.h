#pragma once

// Small pieces the round dials (wind angle, ground wind, compass, heading and
// the tactical compass) share: a read-out of two digit fields, a static group
// drawn once into a named render texture, blinking that leaves hidden parts
// hidden, and angles kept on one turn.

#include "core/Unit.h"
#include "display/DisplayObject.h"
#include "display/TextField.h"
#include "instruments/BaseInstrument.h"
#include "instruments/Blinker.h"
#include "instruments/DynamicSprite.h"
#include "instruments/InstrumentAtlas.h"
#include "instruments/InstrumentQuadBatcher.h"
#include "instruments/Splitter.h"

#include <QLatin1String>
#include <QString>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <optional>

namespace ulvar::dials {

inline void setText(const TextFieldPtr& field, QLatin1String text) {
    if (field && field->text() != text) field->setText(QString(text));
}
inline void setText(const TextFieldPtr& field, const QString& text) {
    if (field && field->text() != text) field->setText(text);
}

// The two live fields of a digit component: the integer part and its tenths.
struct DigitPair {
    DynamicSpritePtr part;
    TextFieldPtr a;
    TextFieldPtr b;

    static DigitPair of(const DynamicSpritePtr& component) {
        DigitPair p;
        p.part = component;
        if (component) {
            p.a = component->partAs<TextField>(QStringLiteral("digi_a"));
            p.b = component->partAs<TextField>(QStringLiteral("digi_b"));
        }
        return p;
    }
    // Integer part in at most three places (zero-filled to three when asked)
    // and one decimal digit; hyphens when it does not fit.
    void show(Splitter& splitter, double value, bool zeroFilled = false) const {
        splitter.withValue(value);
        setText(a, (zeroFilled ? splitter.a03() : splitter.a3()).view());
        setText(b, splitter.b1().view());
    }
    // A speed in the user's current unit, or the placeholders.
    void show(Splitter& splitter, const Unit& unit) const {
        if (unit.isValidValue() && std::isfinite(unit.value()))
            show(splitter, unit.value());
        else
            placeholder();
    }
    void placeholder() const {
        setText(a, QLatin1String("---"));
        setText(b, QLatin1String("-"));
    }
};

// Degrees clockwise on the screen.
inline void setDegrees(DisplayObject& object, double degrees) {
    object.setRotation(static_cast<float>(degrees * std::numbers::pi / 180));
}

// An angle brought into [0, 360): 360 reads as 0. Not a number stays so.
inline double foldTurn(double degrees) {
    if (!std::isfinite(degrees)) return std::nan("");
    double d = std::fmod(degrees, 360.0);
    if (d < 0) d += 360;
    if (d >= 360) d = 0;
    return d;
}

// The blink of a part that shows a stale value: only a part on screen joins it.
inline void startBlink(Blinker& blinker, const DisplayObjectPtr& part) {
    if (part && part->visible()) blinker.addObject(part);
}
// Leaving the blink makes a part visible, so a hidden one is hidden again.
inline void stopBlink(Blinker& blinker, const DisplayObjectPtr& part) {
    if (!part || !blinker.containsObject(part.get())) return;
    blinker.removeObject(part.get());
}

// The six read-outs of a wind-style digital face: the value and the speed,
// each with its minimum and maximum (those tinted), their backdrops laid into
// `backdrops` to be drawn once, the live fields into `layer`.
struct WindDigitalPairs {
    static constexpr Color MIN_MAX_TINT = 0xFFEEA3;

    DigitPair digi1, digi2, digimin1, digimax1, digimin2, digimax2;

    WindDigitalPairs() = default;
    WindDigitalPairs(const InstrumentAtlas& atlas, const TexturePtr& picture, DynamicSprite& layer,
                     DynamicSprite& backdrops) {
        const auto pair = [&](const char* path, bool tinted) {
            return DigitPair::of(atlas.getTextFieldComponentWithParent(
                picture, QString::fromLatin1(path), layer, &backdrops, VAlign::Center,
                HAlign::Right, 1, tinted ? std::optional<Color>(MIN_MAX_TINT) : std::nullopt));
        };
        digi1 = pair("digital.digi1", false);
        digi2 = pair("digital.digi2", false);
        digimin1 = pair("digital.digimin1", true);
        digimax1 = pair("digital.digimax1", true);
        digimin2 = pair("digital.digimin2", true);
        digimax2 = pair("digital.digimax2", true);
    }
    // The speed's minimum and maximum from the tracker's entry: both numbers,
    // or both placeholders.
    void showSpeedRange(const MinMaxVars& entries, const QString& key, Splitter& splitter) const {
        const auto it = entries.find(key);
        if (it == entries.end()) return;
        const MinMax& m = *it->second;
        if (std::isfinite(m.min) && std::isfinite(m.max)) {
            digimin2.show(splitter, m.min);
            digimax2.show(splitter, m.max);
        } else {
            digimin2.placeholder();
            digimax2.placeholder();
        }
    }
};

// A static group drawn once into the shared render texture `name`, its image
// put at `fit` into `parent` under `partName`. The batcher keeps the group.
inline std::shared_ptr<InstrumentQuadBatcher> batchInto(
    RenderTextureContainer& textures, DynamicSprite& parent, const QString& partName,
    const DisplayObjectPtr& group, const QString& name, BaseInstrument::Fit fit = {}) {
    const Rect b = group->bounds();
    const float w = std::ceil(std::max(1.f, b.x + b.width));
    const float h = std::ceil(std::max(1.f, b.y + b.height));
    auto batcher = std::make_shared<InstrumentQuadBatcher>(textures, w, h, name);
    batcher->addDisplayObject(group);
    const auto& image = batcher->quadBatch();
    image->setPosition(fit.position.x, fit.position.y);
    image->setPivot(fit.pivot.x, fit.pivot.y);
    image->setTouchable(false);
    parent.addChild(image);
    parent.setPart(partName, image);
    return batcher;
}

// The analog face's backdrop of a round dial, drawn once into the shared
// render texture `name`: the dial's own ring under the scale `scalePath` of
// the common artwork.
inline std::shared_ptr<InstrumentQuadBatcher> batchAnalogBackground(
    BaseInstrument& dial, const InstrumentAtlas& atlas, const TexturePtr& own,
    const TexturePtr& basic, const QString& scalePath, const QString& name) {
    auto group = std::make_shared<DynamicSprite>();
    atlas.getComponentAsImageWithParent(own, QStringLiteral("analog.instance2"), *group);
    atlas.getComponentAsImageWithParent(basic, scalePath, *group);
    return batchInto(dial.context().textures, dial, QStringLiteral("analogBackground"), group,
                     name);
}

// The faces the wind-style dials share: an analog layer with the needle and
// the swept range's two markers, a centre read-out of the speed over a hub
// drawn once, and a digital face of six read-outs over a backdrop drawn once.
// Nothing is built (`analog` stays null) when the dial has no artwork.
struct WindFaces {
    DynamicSpritePtr analog, analogi, centerGroup, digitalGroup, digital;
    std::shared_ptr<InstrumentQuadBatcher> analogBackgroundBatch, centerBatch,
        digitalBackgroundBatch;
    DisplayObjectPtr needle, minMarker, maxMarker;
    TextFieldPtr analogUnit, digitalUnit;
    DigitPair analogDigits;
    WindDigitalPairs pairs;

    // The analog layer and the one above the hub, empty: the dial lays its
    // pointers into `analog`.
    void startAnalog() {
        analog = std::make_shared<DynamicSprite>();
        analogi = std::make_shared<DynamicSprite>();
    }
    // The range markers over the pointers, and the layer onto the dial.
    void finishAnalog(BaseInstrument& dial, const InstrumentAtlas& atlas, const TexturePtr& basic) {
        maxMarker =
            atlas.getComponentAsImageWithParent(basic, QStringLiteral("analog.max"), *analog);
        minMarker =
            atlas.getComponentAsImageWithParent(basic, QStringLiteral("analog.min"), *analog);
        dial.addChild(analog);
        dial.setPart(QStringLiteral("analog"), analog);
    }
    // The hub `hubPath` of `hubPicture` with the unit label and the backdrop
    // of the speed read-out `digitsPath`, drawn once where `fit` puts it; the
    // read-out's live fields on the layer above.
    void buildCentre(BaseInstrument& dial, const InstrumentAtlas& atlas,
                     const TexturePtr& hubPicture, const QString& hubPath, const TexturePtr& basic,
                     const QString& digitsPath,
                     BaseInstrument::Fit (*fit)(DisplayObjectContainer&)) {
        centerGroup = std::make_shared<DynamicSprite>();
        atlas.getComponentAsImageWithParent(hubPicture, hubPath, *centerGroup);
        analogUnit =
            atlas.getComponentAsTextFieldWithParent(QStringLiteral("analog.ulabel"), *centerGroup);
        analogDigits = DigitPair::of(atlas.getTextFieldComponentWithParent(
            basic, digitsPath, *analogi, centerGroup.get(), VAlign::Top, HAlign::Right, 0.9f));
        const BaseInstrument::Fit centerFit = fit(*centerGroup);
        centerBatch = batchInto(dial.context().textures, dial, QStringLiteral("center"),
                                centerGroup, QStringLiteral("windAnalogCenter"), centerFit);
        dial.setPart(QStringLiteral("centerParts"), centerGroup);
        dial.addChild(analogi);
        dial.setPart(QStringLiteral("analogi"), analogi);
    }
    // The backdrop `backdropPath` of `own` with the six read-outs, whatever
    // labels `addLabels` lays on it, and the unit label, drawn once into the
    // render texture `name`; the live fields on the digital face.
    void buildDigital(BaseInstrument& dial, const InstrumentAtlas& atlas, const TexturePtr& own,
                      const QString& backdropPath, const TexturePtr& basic, const QString& name,
                      const std::function<void(DynamicSprite&)>& addLabels = {}) {
        digitalGroup = std::make_shared<DynamicSprite>();
        digital = std::make_shared<DynamicSprite>();
        atlas.getComponentAsImageWithParent(own, backdropPath, *digitalGroup);
        pairs = WindDigitalPairs(atlas, basic, *digital, *digitalGroup);
        if (addLabels) addLabels(*digitalGroup);
        digitalUnit = atlas.getComponentAsTextFieldWithParent(QStringLiteral("digital.ulabel"),
                                                              *digitalGroup);
        digitalBackgroundBatch = batchInto(dial.context().textures, dial,
                                           QStringLiteral("digitalBackground"), digitalGroup, name);
        dial.setPart(QStringLiteral("digitalParts"), digitalGroup);
        dial.addChild(digital);
        dial.setPart(QStringLiteral("digital"), digital);
    }

    bool analogShown() const { return analog && analog->visible(); }
    void showAnalog(bool shown) const {
        analog->setVisible(shown);
        analogi->setVisible(shown);
        centerBatch->quadBatch()->setVisible(shown);
        digitalBackgroundBatch->quadBatch()->setVisible(!shown);
        digital->setVisible(!shown);
    }

    // The parts that show the main wind blink while it is stale.
    void startBlinks(Blinker& blinker) const {
        for (const DisplayObjectPtr& p : mainParts()) startBlink(blinker, p);
    }
    void stopBlinks(Blinker& blinker) const {
        for (const DisplayObjectPtr& p : mainParts()) stopBlink(blinker, p);
    }

    // The speed in the centre and on the digital face.
    void showSpeed(Splitter& splitter, std::optional<double> speed) const {
        if (speed) {
            analogDigits.show(splitter, *speed);
            pairs.digi2.show(splitter, *speed);
        } else {
            analogDigits.placeholder();
            pairs.digi2.placeholder();
        }
    }
    void showSpeed(Splitter& splitter, const Unit& speed) const {
        analogDigits.show(splitter, speed);
        pairs.digi2.show(splitter, speed);
    }

    // No reading: no range markers, placeholders in every read-out.
    void clear() const {
        if (minMarker) minMarker->setVisible(false);
        if (maxMarker) maxMarker->setVisible(false);
        for (const DigitPair* p : {&analogDigits, &pairs.digi1, &pairs.digi2, &pairs.digimin1,
                                   &pairs.digimax1, &pairs.digimin2, &pairs.digimax2})
            p->placeholder();
    }

    // The speed unit on both faces, and the two pictures that print it anew.
    void writeUnit(const QString& unit) const {
        setText(analogUnit, unit);
        setText(digitalUnit, unit);
        centerBatch->render();
        digitalBackgroundBatch->render();
    }

  private:
    std::array<DisplayObjectPtr, 4> mainParts() const {
        return {needle, analogDigits.part, pairs.digi1.part, pairs.digi2.part};
    }
};

}  // namespace ulvar::dials
