#pragma once

#include "nmea/NmeaMessage.h"

#include <string_view>

namespace ulvar {

// AIS sentences (VDM from other stations, VDO from the own station; one object
// each). They carry no record: the parser yields the key "vdm" with the
// sentence, which the source connection hands to the AIS decoder; the hub
// drops the pair.
class NmeaVdmMessage final : public NmeaMessage {
  public:
    void parse(std::string_view text) override;
    std::optional<NmeaPair> process() const override;
    void resetRecord() override {}
    std::shared_ptr<BaseSailData> record() const override { return nullptr; }

  private:
    // The sentence last parsed; the framer's buffer holds it during the callback.
    std::string_view text_;
    bool parsed_ = false;
};

}  // namespace ulvar
