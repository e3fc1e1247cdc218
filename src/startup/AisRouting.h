#pragma once

#include "hub/LinkServices.h"

namespace ulvar {

class AisContainer;
class AisInterpreter;

// The AIS side of the stream as the source connection hands it on: VDM and VDO
// sentences into the AIS decoder, and the boat's GPS fix into the AIS own ship
// (which the store uses only while no own-station report has arrived lately).
class AisRouting final : public IAisSink {
  public:
    AisRouting(AisInterpreter& decoder, AisContainer& store) : decoder_(decoder), store_(store) {}

    void aisSentence(std::string_view sentence) override;
    void gpsFix(const GpsFix& fix) override;

  private:
    AisInterpreter& decoder_;
    AisContainer& store_;
};

}  // namespace ulvar
