/*
 * Shows one quantity chosen from a catalogue, with its unit mark and extremes. The index current_
 * decides everything: entry() turns it into the catalogue item whose record, field and mark the
 * other methods use. updateDatas() remembers the live aggregate, so a new choice or unit can be
 * drawn at once from the same data. hasValue_ links the drawing steps: while it is false, the next
 * value also sets the unit label again. The choice arrives either from saved state through
 * updateState() or from the dropdown through select(), which also saves it.
 */
#include "gauges/Digital.h"

#include "core/BaseSailData.h"
#include "display/Image.h"
#include "display/TextField.h"
#include "display/Touch.h"
#include "hub/LiveData.h"
#include "instruments/Blinker.h"
#include "instruments/InstrumentAtlas.h"
#include "instruments/InstrumentQuadBatcher.h"
#include "shell/ShellServices.h"

#include <cmath>

namespace ulvar {

namespace {

const QString COMMON = QStringLiteral("digital_common");

// The leading decimal integer of a state text (blanks first, then an optional
// sign); nothing when it has no leading digits.
std::optional<long long> leadingInteger(const QString& text) {
    int i = 0;
    const int n = static_cast<int>(text.size());
    while (i < n && text.at(i).isSpace()) ++i;
    bool negative = false;
    if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        negative = text.at(i++) == QLatin1Char('-');
    long long value = 0;
    int digits = 0;
    for (; i < n && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'); ++i) {
        // Beyond any index: the size no longer matters.
        if (value < 1000000) value = value * 10 + (text.at(i).unicode() - '0');
        ++digits;
    }
    if (digits == 0) return std::nullopt;
    return negative ? -value : value;
}

// Accepts null because the marks and the unit field are not created when there is no atlas.
void setShown(const std::shared_ptr<DisplayObject>& object, bool shown) {
    if (object) object->setVisible(shown);
}

}  // namespace

// The colour slots are the value first, then the extremes. D, for instance, leaves the value as
// the atlas has it and tints only the minimum and maximum.
const DigitalLook DigitalA::LOOK{"digital_a", "basic_common", Color{0x000000}, Color{0x000000},
                                 "digitalBackgroundA"};
const DigitalLook DigitalB::LOOK{"digital_b", "digital_common", std::nullopt, std::nullopt,
                                 "digitalBackgroundB"};
const DigitalLook DigitalC::LOOK{"digital_c", "basic_common", Color{0x000000}, Color{0x000000},
                                 "digitalBackgroundC"};
const DigitalLook DigitalD::LOOK{"digital_d", "basic_common", std::nullopt, Color{0xFFEEA3},
                                 "digitalBackgroundD"};
const DigitalLook DigitalE::LOOK{"digital_e", "digital_common", std::nullopt, std::nullopt,
                                 "digitalBackgroundE"};

// The base class is built before look_, so the atlas name has to be read from the parameter and
// not from the member.
BaseDigital::BaseDigital(const InstrumentContext& context, const DigitalLook& look,
                         CatalogueHolder catalogue)
    : BaseInstrument(context, context.assets.getInstrument(QString::fromLatin1(look.atlas))),
      look_(look),
      holder_(std::move(catalogue)) {}

// The touch listener captures this and is registered with this as its owner, which is the key it
// is removed by.
BaseDigital::~BaseDigital() {
    removeEventListenersOf(this);
}

void BaseDigital::buildComponents() {
    background_ = std::make_shared<DynamicSprite>();
    digital_ = std::make_shared<DynamicSprite>();
    const InstrumentAtlasPtr& atlas = instrumentAtlas();
    const TexturePtr common = context().assets.getAtlas(COMMON);
    const TexturePtr digits = context().assets.getAtlas(QString::fromLatin1(look_.digitSheet));
    std::shared_ptr<Image> selector;
    if (atlas) {
        atlas->getComponentAsImageWithParent(common, QStringLiteral("digital.instance2"),
                                             *background_);
        atlas->getComponentAsImageWithParent(common, QStringLiteral("digital.instance14"),
                                             *background_);
        selector = atlas->getComponentAsImageWithParent(common, QStringLiteral("digital.selector"),
                                                        *background_);
        label_ = atlas->getComponentAsTextFieldWithParent(QStringLiteral("digital.label1"),
                                                          *digital_, VAlign::Center, HAlign::Left);
        // Each digit field is a part with two texts, digi_a for the whole number and digi_b for
        // the decimal. The output pointers are references to members, so one call fills a pair.
        const auto digitField = [&](const char* path, std::optional<Color> color,
                                    std::shared_ptr<TextField>& a, std::shared_ptr<TextField>& b) {
            const DynamicSpritePtr part = atlas->getTextFieldComponentWithParent(
                digits, QString::fromLatin1(path), *digital_, background_.get(), VAlign::Center,
                HAlign::Right, 1, color);
            a = partOf<TextField>(part.get(), QStringLiteral("digi_a"));
            b = partOf<TextField>(part.get(), QStringLiteral("digi_b"));
        };
        digitField("digital.digi1", look_.valueColor, digiA_, digiB_);
        digitField("digital.digimin1", look_.minMaxColor, minA_, minB_);
        digitField("digital.digimax1", look_.minMaxColor, maxA_, maxB_);
        degree_ = atlas->getComponentAsImageWithParent(common, QStringLiteral("digital.degree"),
                                                       *digital_);
        degreeS_ = atlas->getComponentAsImageWithParent(common, QStringLiteral("digital.degree_s"),
                                                        *digital_);
        degreeP_ = atlas->getComponentAsImageWithParent(common, QStringLiteral("digital.degree_p"),
                                                        *digital_);
        unit_ = atlas->getComponentAsTextFieldWithParent(QStringLiteral("digital.unit"), *digital_);
    }
    // Four places (the air pressure) are drawn smaller to fit the field made
    // for three; fewer never change size.
    for (const auto& f : {digiA_, minA_, maxA_})
        if (f) f->setAutoScale(true);
    for (const auto& mark : {degree_, degreeS_, degreeP_}) setShown(mark, false);
    // The selector's box is measured in the background's coordinates. It later places the dropdown
    // and decides which taps open it; without a selector picture it keeps its default value.
    if (selector) selector_ = selector->getBounds(background_.get());
    if (label_ && selector_.height > 0) label_->setHeight(std::trunc(selector_.height));

    const Rect face = background_->localBounds();
    // The size reaches to the right and bottom edges of the content, so a face starting at x 4
    // with width 100 needs 104. At least 1 by 1 is asked for, even when the background is empty.
    batcher_ = std::make_unique<InstrumentQuadBatcher>(
        context().textures, std::max(1.0f, face.x + face.width),
        std::max(1.0f, face.y + face.height), QString::fromLatin1(look_.batchName));
    batcher_->addDisplayObject(background_);
    addChild(batcher_->quadBatch());
    addChild(digital_);
    setPart(QStringLiteral("background"), batcher_->quadBatch());
    setPart(QStringLiteral("digital"), digital_);

    // catalogue_ is a plain pointer to an object obtained from the holder; holder_ is kept as a
    // member so that the holder lives as long as this read-out.
    catalogue_ = &holder_->getInstance(selector_.width);
    // The callback turns the height of a tap into a row through the catalogue and passes it to
    // select(). Without a selector width, the catalogue's own width is used.
    dropdown_ = std::make_shared<DigitalDropdown>(
        *catalogue_, selector_.width > 0 ? selector_.width : catalogue_->w(),
        [this](float y) { select(catalogue_->indexAt(y)); });
    // The list opens directly under the selector box.
    dropdown_->setPosition(selector_.x, selector_.y + selector_.height);
    digital_->addChild(dropdown_);
    digital_->setPart(QStringLiteral("dropdown"), dropdown_);
}

// The trackers are registered before the first drawing because showInvalid() looks one up. No
// aggregate has been remembered by this method, so unitChanged() has a value to draw only if
// updateDatas() ran earlier.
void BaseDigital::constructed() {
    addEventListener(
        TouchEvent::TOUCH, [this](Event& e) { onTouch(static_cast<TouchEvent&>(e)); }, this);
    current_ = 0;
    initMinMax();
    showInvalid();
    unitChanged();
}

// Registers the extremes of each catalogue entry that has them, not just the chosen one, so an
// entry picked later can already have a minimum and maximum.
void BaseDigital::initMinMax() {
    for (int i = 0; i < DigitalDropdownList::ITEM_COUNT; ++i) {
        const DigitalDropdownListItem& item = catalogue_->getItem(i);
        if (item.hasMinMax()) addMinMax(item.minMaxKey());
    }
}

const DigitalDropdownListItem& BaseDigital::entry() const {
    return catalogue_->getItem(current_);
}

// Null means that the entry keeps no extremes or that its key is not registered; callers check for
// it.
std::shared_ptr<MinMax> BaseDigital::tracker(const DigitalDropdownListItem& item) const {
    if (!item.hasMinMax()) return nullptr;
    const auto it = minMaxEntries().find(item.minMaxKey());
    return it == minMaxEntries().end() ? nullptr : it->second;
}

void BaseDigital::updateDatas(const LiveData& datas, bool needTween) {
    (void)needTween;
    // Stored before the early return, so select() and unitChanged() can use the aggregate even if
    // the current record is invalid. Only the address is kept, so the aggregate must outlive its
    // use here.
    datas_ = &datas;
    const DigitalDropdownListItem& item = entry();
    if (!item.recordKey() || datas.freshness(*item.recordKey()) == Freshness::Invalid) return;
    // The unit label is redone only when dashes were showing; ordinary updates rewrite just the
    // digits and the side mark.
    showValue(!hasValue_);
}

// Ends any blinking first, so a caller that draws a stale value has to start it again afterwards,
// as unitChanged() and select() do.
void BaseDigital::showValue(bool withUnit) {
    stopBlinking();
    const DigitalDropdownListItem& item = entry();
    const std::optional<double> value =
        datas_ && item.field() ? datas_->reading(*item.field()) : std::nullopt;
    if (!value) {
        showInvalid();
        return;
    }
    if (withUnit || !hasValue_) labelUnit();
    if (item.mark() == DigitalMark::DegreeWithSide) {
        // The sign moves into the side mark and the digits show the size: -35 lights the port mark
        // beside 35. Zero counts as port.
        const bool starboard = *value > 0;
        setShown(degreeS_, starboard);
        setShown(degreeP_, !starboard);
        writeDigits(digiA_.get(), digiB_.get(), std::fabs(*value));
    } else {
        writeDigits(digiA_.get(), digiB_.get(), *value, fourPlaces(*value));
    }
    hasValue_ = true;
}

void BaseDigital::labelUnit() {
    const DigitalDropdownListItem& item = entry();
    // Everything is hidden first because the previous entry may have used a different mark.
    for (const auto& mark : {degree_, degreeS_, degreeP_}) setShown(mark, false);
    setShown(unit_, false);
    // The record's own unit object is what this entry shows from now on.
    std::shared_ptr<Unit> unit;
    if (datas_ && item.recordKey()) {
        const BaseSailData& record = datas_->record(*item.recordKey());
        if (const FieldDescriptor* d = record.fieldDescriptor(item.data()))
            unit = unitOf(d->get(record));
    }
    // entry() gives read-only access, so the item is fetched again to be written. The catalogue
    // comes from a shared holder, so the new unit can be seen by other read-outs that use the same
    // instance.
    DigitalDropdownListItem& shared = catalogue_->getItem(current_);
    if (unit) {
        // With no unit in the record, a specific unit left from earlier is replaced by a plain
        // one. An item that is empty or already plain is left alone, which avoids a new object on
        // each call.
        shared.setValue(unit);
    } else if (shared.value() && shared.value()->kind() != UnitKind::Unit) {
        shared.setValue(std::make_shared<Unit>());
    }
    switch (item.mark()) {
        case DigitalMark::Degree:
            setShown(degree_, true);
            break;
        case DigitalMark::DegreeWithSide:
            break;  // the side mark, with its degree sign, follows the value
        case DigitalMark::Unit:
            setTextIfChanged(unit_.get(), unit ? unit->getUnitShortString() : QString());
            setShown(unit_, true);
            break;
        case DigitalMark::None:
            // The field is emptied as well as shown, since it may still hold the unit of an
            // earlier entry.
            setTextIfChanged(unit_.get(), QString());
            setShown(unit_, true);
            break;
    }
}

bool BaseDigital::fourPlaces(double value) const {
    // The air pressure lies above 999 hPa most of the time: its whole number
    // is shown in four places rather than as a placeholder.
    const std::optional<FieldRef>& field = entry().field();
    // A pressure of 1013.2 qualifies and is written as 1013 and 2. The test uses the current
    // entry's field, so it also holds for the extremes, which belong to that entry.
    return field && field->descriptor().unitKind == UnitKind::Pressure && value >= 1000 &&
           value < 10000;
}

void BaseDigital::writeDigits(TextField* a, TextField* b, double value, bool fourDigits) {
    splitter_.withValue(value);
    setTextIfChanged(a, (fourDigits ? splitter_.a4() : splitter_.a3()).view());
    setTextIfChanged(b, splitter_.b1().view());
}

void BaseDigital::showInvalid() {
    const std::shared_ptr<MinMax> m = tracker(entry());
    // The extremes turn to dashes only if their tracker has been reset. When just the present
    // reading is missing, the ones already seen stay on display.
    if (m && m->reseted) {
        for (TextField* f : {minA_.get(), maxA_.get()}) setTextIfChanged(f, QLatin1String("---"));
        for (TextField* f : {minB_.get(), maxB_.get()}) setTextIfChanged(f, QLatin1String("-"));
    }
    setTextIfChanged(digiA_.get(), QLatin1String("---"));
    setTextIfChanged(digiB_.get(), QLatin1String("-"));
    for (const auto& mark : {degree_, degreeS_, degreeP_}) setShown(mark, false);
    setShown(unit_, false);
    // Makes the next valid value run labelUnit() again, as the marks were hidden above.
    hasValue_ = false;
}

void BaseDigital::showMinMax() {
    const std::shared_ptr<MinMax> m = tracker(entry());
    // Both ends must be finite; if either is not, both fields show dashes.
    if (m && std::isfinite(m->min) && std::isfinite(m->max)) {
        writeDigits(minA_.get(), minB_.get(), m->min, fourPlaces(m->min));
        writeDigits(maxA_.get(), maxB_.get(), m->max, fourPlaces(m->max));
        return;
    }
    for (TextField* f : {minA_.get(), maxA_.get()}) setTextIfChanged(f, QLatin1String("---"));
    for (TextField* f : {minB_.get(), maxB_.get()}) setTextIfChanged(f, QLatin1String("-"));
}

void BaseDigital::minMaxChanged() {
    showMinMax();
}

void BaseDigital::stopBlinking() {
    context().blinker.removeObject(digiA_.get());
    context().blinker.removeObject(digiB_.get());
}

// Only the value's digits blink; the unit and the extremes stay steady.
void BaseDigital::startBlinking() {
    if (digiA_) context().blinker.addObject(digiA_);
    if (digiB_) context().blinker.addObject(digiB_);
}

void BaseDigital::updateState(const QString& state) {
    actualState_ = state;
    const std::optional<long long> index = leadingInteger(state);
    // A saved index outside the catalogue falls back to entry 0, unlike in select(), which moves
    // it to the nearest end. The text itself is kept unchanged in actualState_.
    current_ = index && *index >= 0 && *index < DigitalDropdownList::ITEM_COUNT
                   ? static_cast<int>(*index)
                   : 0;
    setTextIfChanged(label_.get(), entry().label());
    showMinMax();
}

void BaseDigital::dataPreInvalidated(RecordKey key) {
    // An entry without a record key never equals the key, and dashes are not made to blink.
    if (entry().recordKey() == key && hasValue_) startBlinking();
}

void BaseDigital::dataInvalidated(RecordKey key) {
    // Several entries may draw on the same record, so each match is reset, whether it is on
    // display or not. This comes before showInvalid(), which reads the tracker's reset flag to
    // decide about the extremes.
    for (int i = 0; i < DigitalDropdownList::ITEM_COUNT; ++i) {
        DigitalDropdownListItem& item = catalogue_->getItem(i);
        if (item.recordKey() != key) continue;
        item.setValue(std::make_shared<Unit>());
        if (const std::shared_ptr<MinMax> m = tracker(item)) m->reset(m->unitClass());
    }
    if (entry().recordKey() != key) return;
    stopBlinking();
    showInvalid();
}

void BaseDigital::unitChanged() {
    const DigitalDropdownListItem& item = entry();
    if (datas_ && item.recordKey() && datas_->freshness(*item.recordKey()) != Freshness::Invalid) {
        // Read again from the live aggregate, in the new unit.
        showValue(true);
        // showValue() has just stopped the blinking, so a record that is still stale needs it
        // started again.
        if (hasValue_ && datas_->freshness(*item.recordKey()) == Freshness::Stale) startBlinking();
        return;
    }
    showInvalid();
}

void BaseDigital::onTouch(const TouchEvent& event) {
    const Touch* began = event.getTouch(this, TouchPhase::Began);
    // A new touch outside the list clears the mark left by the touch that closed it. If the mark
    // is still set when a touch ends, the list is not opened, so closing it does not reopen it at
    // once.
    if (began && dropdown_ && !began->isTouching(dropdown_.get()))
        dropdown_->clearHiddenByLastTouch();
    const Touch* ended = touchIsEnd(event);
    if (!ended || !dropdown_ || ended->isTouching(dropdown_.get())) return;
    if (dropdown_->hiddenByLastTouch() || dropdown_->visible()) return;
    const Point p = ended->getLocation(this);
    if (p.x >= selector_.x && p.x <= selector_.x + selector_.width && p.y >= selector_.y &&
        p.y <= selector_.y + selector_.height)
        dropdown_->show();
}

void BaseDigital::select(int index) {
    // An index of -3 becomes 0, and one past the end becomes the last entry.
    current_ = index < 0                                  ? 0
               : index >= DigitalDropdownList::ITEM_COUNT ? DigitalDropdownList::ITEM_COUNT - 1
                                                          : index;
    const DigitalDropdownListItem& item = entry();
    if (dropdown_) {
        // Rows have equal height, so row 5 starts at five times itemHeight().
        dropdown_->scrollToPosition(static_cast<float>(current_) * catalogue_->itemHeight());
        dropdown_->hide();
    }
    setTextIfChanged(label_.get(), item.label());
    if (datas_) {
        showValue(true);
        const Freshness f =
            item.recordKey() ? datas_->freshness(*item.recordKey()) : Freshness::Invalid;
        // The aggregate may still give a reading for an invalid record, so whatever showValue()
        // drew is replaced by dashes. An entry without a record is treated the same way.
        if (f == Freshness::Invalid) {
            showInvalid();
        } else if (f == Freshness::Stale && hasValue_) {
            startBlinking();
        }
    }
    // Runs after showInvalid(), so the new entry's own extremes are shown even when it has no
    // present value.
    showMinMax();
    actualState_ = QString::number(current_);
    // The state store is optional; without it the choice lives only in this object.
    if (context().services.states) context().services.states->setState(id(), actualState_);
}

}  // namespace ulvar
