#pragma once

#include "ui/UlvarStage.h"

#include <QString>

#include <memory>

namespace ulvar {

// The six instrument pages: pages of the page base with fixed ids and titles,
// each built from its layout file ("stage1" ... of the screen ratio's folder).
// Activation and deactivation are the page base's.
template <int N>
class InstrumentStage final : public UlvarStage {
  public:
    static inline const QString ID = QStringLiteral("stage%1").arg(N);

    explicit InstrumentStage(const Context& context) : UlvarStage(context, ID, title(context)) {
        buildFromFile();
    }

  private:
    // On the tablet flagged junk pages 4 and 6 are not made, so the polar
    // page is the fourth.
    static QString title(const Context& context);
};

using Stage1 = InstrumentStage<1>;
using Stage2 = InstrumentStage<2>;
using Stage3 = InstrumentStage<3>;
using Stage4 = InstrumentStage<4>;
using Stage5 = InstrumentStage<5>;
using Stage6 = InstrumentStage<6>;

// The instrument page of that number (1 to 6), or nothing for another number.
std::shared_ptr<UlvarStage> makeInstrumentStage(const UlvarStage::Context& context, int number);

}  // namespace ulvar
