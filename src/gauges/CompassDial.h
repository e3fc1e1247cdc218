#pragma once

#include "gauges/WindDialParts.h"
#include "hub/LiveData.h"
#include "instruments/BaseInstrument.h"
#include "instruments/ForgatHandler.h"
#include "instruments/Splitter.h"

#include <QString>

#include <memory>

namespace ulvar {

// The heading and the course over ground on a round dial with an analog and a
// digital face. The compass keeps its card still and turns a heading pointer;
// the heading dial turns its card so the bow stays at the top.
class CompassDial : public BaseInstrument {
  public:
    ~CompassDial() override;

    void updateDatas(const LiveData& datas, bool needTween = true) override;
    void updateState(const QString& stateType) override;
    void dataInvalidated(RecordKey key) override;
    void dataPreInvalidated(RecordKey key) override;
    void unitChanged() override {}
    void minMaxChanged() override {}

    bool analogShown() const { return analog_ && analog_->visible(); }
    const QString& actualState() const { return actualState_; }
    void digitalis();

  protected:
    CompassDial(const InstrumentContext& context, bool headingUp);
    void buildComponents() override;
    void constructed() override;

  private:
    void showAnalog(bool analog);
    void headingInvalid();
    void cogInvalid();

    const bool headingUp_;
    FieldRef headingField_, cogField_;
    Splitter splitter_;
    QString actualState_;
    // Heading dial: the heading or the COG is drawn and not stale.
    bool headingShown_ = false;
    bool cogShown_ = false;

    DynamicSpritePtr analog_, centerGroup_, centerDigits_, digitalGroup_, digital_;
    std::shared_ptr<InstrumentQuadBatcher> analogBackgroundBatch_, centerBatch_,
        digitalBackgroundBatch_;
    // The compass's heading pointer, or the heading dial's card; the COG pointer.
    DisplayObjectPtr headingPart_, cogPointer_;
    TextFieldPtr centre_;
    dials::DigitPair digi1_, digi2_;
    std::unique_ptr<ForgatHandler> headingRotator_, cogRotator_;
};

class Compass final : public CompassDial {
  public:
    explicit Compass(const InstrumentContext& context) : CompassDial(context, false) {}
};

// The record of the same name is the boat's heading; this is its dial.
class HeadingDial final : public CompassDial {
  public:
    explicit HeadingDial(const InstrumentContext& context) : CompassDial(context, true) {}
};

}  // namespace ulvar
