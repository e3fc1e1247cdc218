#pragma once

#include "gauges/DigitalDropdownList.h"
#include "instruments/BaseInstrument.h"
#include "instruments/Splitter.h"

#include <QString>

#include <memory>
#include <optional>

namespace ulvar {

class Image;
class InstrumentQuadBatcher;
class TextField;

// What tells the five read-outs apart: their atlas, the picture their digits
// are cut from, the colour of the value and of the minimum and maximum (none:
// as the atlas gives them) and the name of the render texture their static
// face is drawn into once, for every read-out of the variant.
struct DigitalLook {
    const char* atlas;
    const char* digitSheet;
    std::optional<Color> valueColor;
    std::optional<Color> minMaxColor;
    const char* batchName;
};

// The one-value instrument: a selector label at the top that opens the value
// catalogue, the chosen quantity in segment digits with one decimal, its unit
// (or a degree sign, with a side mark for the wind angles), and the smallest
// and largest value seen. The chosen catalogue index is the saved state.
//
// Missing, invalid and too wide values show "---" and "-". A stale value
// blinks until the next redraw from a fresh record.
class BaseDigital : public BaseInstrument {
  public:
    using CatalogueHolder = std::shared_ptr<DigitalDropdownList::Holder>;

    BaseDigital(const InstrumentContext& context, const DigitalLook& look,
                CatalogueHolder catalogue);
    ~BaseDigital() override;

    void updateDatas(const LiveData& datas, bool needTween = true) override;
    void updateState(const QString& state) override;
    void dataInvalidated(RecordKey key) override;
    void dataPreInvalidated(RecordKey key) override;
    void unitChanged() override;
    void minMaxChanged() override;

    // The catalogue index shown (0 to 26).
    int currentIndex() const { return current_; }
    const DigitalDropdownListItem& currentEntry() const { return entry(); }
    const QString& actualState() const { return actualState_; }
    bool hasValue() const { return hasValue_; }
    DigitalDropdown* dropdown() const { return dropdown_.get(); }
    // The selector box, in the read-out's own points.
    const Rect& selectorArea() const { return selector_; }
    // Picks catalogue entry `index` (kept in range) as a tap on its row does,
    // and saves it.
    void select(int index);

  protected:
    void buildComponents() override;
    void constructed() override;
    void initMinMax() override;

  private:
    const DigitalDropdownListItem& entry() const;
    void onTouch(const TouchEvent& event);
    // Shows the current entry's value from the last aggregate; `labelUnit`
    // sets the degree sign or unit text first.
    void showValue(bool labelUnit);
    void labelUnit();
    void showInvalid();
    void showMinMax();
    bool fourPlaces(double value) const;
    void writeDigits(TextField* a, TextField* b, double value, bool fourDigits = false);
    void stopBlinking();
    void startBlinking();
    std::shared_ptr<MinMax> tracker(const DigitalDropdownListItem& item) const;

    DigitalLook look_;
    CatalogueHolder holder_;
    DigitalDropdownList* catalogue_ = nullptr;
    int current_ = 0;
    QString actualState_;
    bool hasValue_ = false;
    const LiveData* datas_ = nullptr;
    Splitter splitter_;
    Rect selector_;

    std::shared_ptr<DynamicSprite> background_;
    std::shared_ptr<DynamicSprite> digital_;
    std::unique_ptr<InstrumentQuadBatcher> batcher_;
    std::shared_ptr<TextField> label_;
    std::shared_ptr<TextField> digiA_, digiB_, minA_, minB_, maxA_, maxB_;
    std::shared_ptr<DisplayObject> degree_, degreeS_, degreeP_;
    std::shared_ptr<TextField> unit_;
    std::shared_ptr<DigitalDropdown> dropdown_;
};

// The daylight read-out: black digits on a light face.
class DigitalA final : public BaseDigital {
  public:
    static const DigitalLook LOOK;
    DigitalA(const InstrumentContext& context, CatalogueHolder catalogue)
        : BaseDigital(context, LOOK, std::move(catalogue)) {}
};

class DigitalB final : public BaseDigital {
  public:
    static const DigitalLook LOOK;
    DigitalB(const InstrumentContext& context, CatalogueHolder catalogue)
        : BaseDigital(context, LOOK, std::move(catalogue)) {}
};

class DigitalC final : public BaseDigital {
  public:
    static const DigitalLook LOOK;
    DigitalC(const InstrumentContext& context, CatalogueHolder catalogue)
        : BaseDigital(context, LOOK, std::move(catalogue)) {}
};

class DigitalD final : public BaseDigital {
  public:
    static const DigitalLook LOOK;
    DigitalD(const InstrumentContext& context, CatalogueHolder catalogue)
        : BaseDigital(context, LOOK, std::move(catalogue)) {}
};

class DigitalE final : public BaseDigital {
  public:
    static const DigitalLook LOOK;
    DigitalE(const InstrumentContext& context, CatalogueHolder catalogue)
        : BaseDigital(context, LOOK, std::move(catalogue)) {}
};

}  // namespace ulvar
