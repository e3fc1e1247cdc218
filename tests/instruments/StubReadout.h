/*
 * Turns water speed records into two text fields and a needle angle, and logs each hook call in
 * public members that tests read. buildComponents() creates the fields and the needle handler, so
 * it has to run before the hooks that write to them. A reading goes through the one splitter into
 * the fields and then to the needle. When data ages, the speed part first blinks and later falls
 * back to hyphens, and a fresh record ends the blinking.
 */
#pragma once

// A small instrument on the instrument base, as the real ones are built: a
// read-out of the boat speed through the water ("digi1" with "digi_a" and
// "digi_b"), its minimum ("min" with its own two fields), and a needle on a
// partial scale (10 degrees a knot). It notes what reaches it.

#include "display/Quad.h"
#include "display/TextField.h"
#include "hub/LiveData.h"
#include "instruments/BaseInstrument.h"
#include "instruments/Blinker.h"
#include "instruments/ForgatHandler.h"
#include "instruments/Splitter.h"
#include "shell/ShellServices.h"
#include "ui/FontFactory.h"

#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace ulvar::test {

class StubReadout : public BaseInstrument {
  public:
    static inline const QString TYPE = QStringLiteral("components.instruments.digital.DigitalA");
    static inline const QString MIN_MAX_KEY = QStringLiteral("vhw.waterSpeed");

    // The lookup has to find waterSpeed, since its result is dereferenced at once. No part exists
    // yet at this point; the fields and the needle come with buildComponents().
    explicit StubReadout(const InstrumentContext& context)
        : BaseInstrument(context, context.assets.getInstrument(QStringLiteral("digital_a"))),
          speed_(*LiveData::field(RecordKey::vhw, QStringLiteral("waterSpeed"))) {
        calls << "constructor";
    }

    void updateDatas(const LiveData& datas, bool needTween) override {
        ++updates;
        lastNeedTween = needTween;
        const std::optional<double> v = datas.reading(speed_);
        // Tested before the reading itself, so a fresh record that carries no speed still stops
        // the blinking and then shows hyphens.
        if (datas.freshness(RecordKey::vhw) == Freshness::Fresh)
            context().blinker.removeObject(digi_.get());
        if (!v) {
            showPlaceholders();
            return;
        }
        // a3() has to come before b1(), because the fraction follows the integer getter's
        // overflow: 12.34 gives "12" and "3", while 1000 gives "---" and "-".
        setTextIfChanged(a_.get(), splitter_.withValue(*v).a3().view());
        setTextIfChanged(b_.get(), splitter_.b1().view());
        // A speed of 6.5 knots asks for an angle of 65 degrees, and the caller's tween wish is
        // passed on.
        needle_->forgat(*v * 10, {needTween});
    }
    void updateState(const QString& state) override {
        calls << "state " + state;
        state_ = state;
    }
    void dataInvalidated(RecordKey key) override {
        invalidated.push_back(key);
        // The key is noted above even when it is another record's, so tests can see every call,
        // but only vhw changes the display.
        if (key != RecordKey::vhw) return;
        context().blinker.removeObject(digi_.get());
        showPlaceholders();
        // Each min/max entry restarts in the unit class it already has.
        for (auto& [k, m] : *minMaxVars()) m->reset(m->unitClass());
    }
    void dataPreInvalidated(RecordKey key) override {
        preInvalidated.push_back(key);
        // The blinking lasts until updateDatas() sees a fresh vhw record or dataInvalidated() ends
        // it.
        if (key == RecordKey::vhw) context().blinker.addObject(digi_);
    }
    void unitChanged() override { ++unitChanges; }
    void minMaxChanged() override {
        ++minMaxChanges;
        // Relies on the entry that constructed() registered under this key.
        const auto& m = minMaxEntries().at(MIN_MAX_KEY);
        // NaN stands for no minimum so far and gets the same hyphens as a missing speed.
        if (std::isnan(m->min)) {
            setTextIfChanged(minA_.get(), QLatin1String("---"));
            setTextIfChanged(minB_.get(), QLatin1String("-"));
            return;
        }
        // The splitter is shared with the speed read-out. That works because each pair of fields
        // sets its own value first, which also clears an earlier overflow.
        setTextIfChanged(minA_.get(), splitter_.withValue(m->min).a3().view());
        setTextIfChanged(minB_.get(), splitter_.b1().view());
    }

    // A tap saves the next state.
    void tap() {
        // Whatever is not "digital", the empty initial state included, becomes "digital"; so the
        // first tap without a saved state gives "digital".
        state_ = state_ == QLatin1String("digital") ? QStringLiteral("analog")
                                                    : QStringLiteral("digital");
        context().services.states->setState(id(), state_);
    }

    const QString& state() const { return state_; }
    ForgatHandler& needle() { return *needle_; }

    QStringList calls;
    int updates = 0;
    bool lastNeedTween = false;
    int unitChanges = 0;
    int minMaxChanges = 0;
    std::vector<RecordKey> invalidated;
    std::vector<RecordKey> preInvalidated;

  protected:
    void buildComponents() override {
        calls << "buildComponents";
        digi_ = field(QStringLiteral("digi1"), a_, b_);
        minDigi_ = field(QStringLiteral("min"), minA_, minB_);
        auto needle = std::make_shared<Quad>(4, 40);
        needle->setName(QStringLiteral("needle"));
        addChild(needle);
        setPart(QStringLiteral("needle"), needle);
        // The member needle_ is the handler that turns the needle, while the local needle is the
        // drawn quad.
        needle_ = std::make_unique<ForgatHandler>(
            needle, *this, ForgatOptions{30.0, 210.0, 150.0, std::nullopt, std::nullopt});
    }
    void constructed() override {
        calls << "constructed";
        addMinMax(MIN_MAX_KEY);
        // Needs the fields and the needle handler, so this hook must run after buildComponents().
        showPlaceholders();
    }

  private:
    // Creates both text fields and hands them back through a and b. The names digi_a and digi_b
    // are set on the new part, not on the instrument, so "digi1" and "min" can both use them.
    std::shared_ptr<DynamicSprite> field(const QString& name, TextFieldPtr& a, TextFieldPtr& b) {
        auto part = std::make_shared<DynamicSprite>();
        a = context().fonts.getWhiteRightFont(40, 20, 16);
        b = context().fonts.getWhiteRightFont(20, 20, 16);
        part->addChild(a);
        part->addChild(b);
        part->setPart(QStringLiteral("digi_a"), a);
        part->setPart(QStringLiteral("digi_b"), b);
        addChild(part);
        setPart(name, part);
        return part;
    }
    // Covers the current speed only; the minimum's fields are written by minMaxChanged().
    void showPlaceholders() {
        setTextIfChanged(a_.get(), QLatin1String("---"));
        setTextIfChanged(b_.get(), QLatin1String("-"));
        needle_->forgat(std::nan(""));
    }

    FieldRef speed_;
    Splitter splitter_;
    // The speed part is kept as a member because the blinker hooks add and remove it later.
    std::shared_ptr<DynamicSprite> digi_, minDigi_;
    TextFieldPtr a_, b_, minA_, minB_;
    std::unique_ptr<ForgatHandler> needle_;
    QString state_;
};

}  // namespace ulvar::test
