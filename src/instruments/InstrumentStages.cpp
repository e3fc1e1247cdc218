/*
 * Titles the numbered pages and makes a page from its number. The title is worked out while the
 * base class is still being constructed, so it may read only the context.
 */
#include "instruments/InstrumentStages.h"

#include "shell/AppProperties.h"

namespace ulvar {

template <int N>
QString InstrumentStage<N>::title(const Context& context) {
    // With the flag set, page 5 is titled "Page 4" but keeps the ID "stage5".
    const int shown = N == 5 && context.properties.isJunkIpad() ? 4 : N;
    return QStringLiteral("Page %1").arg(shown);
}

// The body of title is visible only in this file, so a further page number needs its own line
// here.
template class InstrumentStage<1>;
template class InstrumentStage<2>;
template class InstrumentStage<3>;
template class InstrumentStage<4>;
template class InstrumentStage<5>;
template class InstrumentStage<6>;

std::shared_ptr<UlvarStage> makeInstrumentStage(const UlvarStage::Context& context, int number) {
    switch (number) {
        case 1:
            return std::make_shared<Stage1>(context);
        case 2:
            return std::make_shared<Stage2>(context);
        case 3:
            return std::make_shared<Stage3>(context);
        case 4:
            return std::make_shared<Stage4>(context);
        case 5:
            return std::make_shared<Stage5>(context);
        case 6:
            return std::make_shared<Stage6>(context);
        default:
            return nullptr;
    }
}

}  // namespace ulvar
