#pragma once

#include "core/RecordKey.h"
#include "core/Unit.h"
#include "display/DisplayObject.h"
#include "display/Texture.h"
#include "hub/LiveData.h"
#include "ui/GestureEvents.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace ulvar {

class AppProperties;
class FontFactory;
class Image;
class Quad;
class Stage;
class Touch;
class TouchEvent;

// How a read-out labels the value of a catalogue entry.
enum class DigitalMark {
    // The degree sign, and the port or starboard mark by the sign of the value
    // (the digits then show its magnitude): the wind angles.
    DegreeWithSide,
    // The degree sign alone; the digits keep the sign.
    Degree,
    // The value's short unit text.
    Unit,
    // A plain number: an empty unit text.
    None
};

// One quantity a digital read-out can show: a field of a record of the live
// aggregate, the label of the selector and of its catalogue row, and whether
// read-outs keep its minimum and maximum (under "record.field").
class DigitalDropdownListItem {
  public:
    DigitalDropdownListItem(const QString& key, const QString& data, const QString& label,
                            DigitalMark mark, bool hasMinMax = true);

    const QString& key() const { return key_; }
    const QString& data() const { return data_; }
    const QString& label() const { return label_; }
    bool hasMinMax() const { return hasMinMax_; }
    DigitalMark mark() const { return mark_; }
    const QString& minMaxKey() const { return minMaxKey_; }
    // The record key, and the field looked up once; none when the record
    // class has no such number (nothing is ever shown for it then).
    std::optional<RecordKey> recordKey() const { return recordKey_; }
    const std::optional<FieldRef>& field() const { return field_; }

    // The value object last shown for this entry by any read-out: the
    // record's own unit object, or a plain holder (raw number, no unit text)
    // before a read-out has shown it and after its record went invalid.
    const std::shared_ptr<Unit>& value() const { return value_; }
    void setValue(std::shared_ptr<Unit> value) { value_ = std::move(value); }

  private:
    QString key_;
    QString data_;
    QString label_;
    bool hasMinMax_;
    DigitalMark mark_;
    QString minMaxKey_;
    std::optional<RecordKey> recordKey_;
    std::optional<FieldRef> field_;
    std::shared_ptr<Unit> value_;
};

// The fixed catalogue of the 27 quantities of the digital read-outs, shared by
// all of them, with one picture of all their labels that every read-out's
// drop-down shows as a single row: the entry is found from where the picture
// was touched. The catalogue index is what a read-out saves as its state.
class DigitalDropdownList {
  public:
    static constexpr int ITEM_COUNT = 27;
    static constexpr Color COLOR = 0xC9C9C9;

    // One row is one finger (44 pixels) tall on every screen. The picture is
    // `width` points wide (0: the screen's width).
    DigitalDropdownList(const FontFactory& fonts, const AppProperties& properties, float width);

    // 44 / the screen scale ratio.
    float itemHeight() const { return itemHeight_; }
    DigitalDropdownListItem& getItem(int index) { return *items_.at(clampIndex(index)); }
    const DigitalDropdownListItem& getItem(int index) const {
        return *items_.at(clampIndex(index));
    }
    // -1 for an entry of no catalogue.
    int getItemIndex(const DigitalDropdownListItem& item) const;
    // The entry under a point `y` points down the picture; a point above the
    // first row or below the last picks that row.
    int indexAt(float y) const;

    const TexturePtr& texture() const { return texture_; }
    float w() const { return w_; }
    // ITEM_COUNT rows, cut to whole points.
    float h() const { return h_; }

    // Made on the first request, at the width then given, and kept for the
    // run: every read-out of a registration shares it.
    class Holder {
      public:
        Holder(const FontFactory& fonts, const AppProperties& properties)
            : fonts_(fonts), properties_(properties) {}
        DigitalDropdownList& getInstance(float width = 0);

      private:
        const FontFactory& fonts_;
        const AppProperties& properties_;
        std::unique_ptr<DigitalDropdownList> list_;
    };

  private:
    static std::size_t clampIndex(int index) {
        return static_cast<std::size_t>(index < 0             ? 0
                                        : index >= ITEM_COUNT ? ITEM_COUNT - 1
                                                              : index);
    }
    void drawPicture(const FontFactory& fonts, double screenScaleRatio);

    std::array<std::unique_ptr<DigitalDropdownListItem>, ITEM_COUNT> items_;
    float itemHeight_;
    float w_;
    float h_;
    TexturePtr texture_;
};

// The open catalogue of one read-out: three rows of the catalogue picture at a
// time on an opaque grey, scrolled by dragging it, with a scroll bar; a tap on
// it picks the entry under the finger. While it is shown, a touch that begins
// anywhere else on the stage hides it. Starts hidden.
class DigitalDropdown : public Sprite, public GestureListTarget {
  public:
    static constexpr int VISIBLE_ITEM_COUNT = 3;
    static constexpr float SCROLL_BAR_WIDTH = 6;
    static constexpr Color SCROLL_BAR_COLOR = 0x6E6E6E;
    // A tap ends no farther than this from where it began, in x and in y.
    static constexpr float TAP_REACH = 22;

    // `onPick` gets the touched point's y in the catalogue picture.
    DigitalDropdown(const DigitalDropdownList& catalogue, float width,
                    std::function<void(float)> onPick);
    ~DigitalDropdown() override;

    void show();
    void hide();
    // Scrolls so that the picture's point `y` is at the top (kept in range).
    void scrollToPosition(float y);
    float scrollPosition() const { return scroll_; }
    float viewHeight() const { return viewHeight_; }
    // Whether the touch that began last (on the stage) hid it; the owner
    // clears it when a touch begins on the owner, which hears it first.
    bool hiddenByLastTouch() const { return hiddenByLastTouch_; }
    void clearHiddenByLastTouch() { hiddenByLastTouch_ = false; }

  private:
    void onTouch(const TouchEvent& event);
    void onStageTouch(const TouchEvent& event);
    bool farFromStart(const Touch& touch) const;

    const DigitalDropdownList& catalogue_;
    std::function<void(float)> onPick_;
    float viewHeight_;
    float scroll_ = 0;
    std::shared_ptr<Sprite> view_;
    std::shared_ptr<Image> picture_;
    std::shared_ptr<Quad> bar_;
    Stage* listening_ = nullptr;
    std::optional<Point> touchStart_;
    bool dragged_ = false;
    bool hiddenByLastTouch_ = false;
};

}  // namespace ulvar
