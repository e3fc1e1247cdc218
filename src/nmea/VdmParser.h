#pragma once

#include "nmea/NmeaMessage.h"

#include <functional>
#include <string_view>

namespace ulvar {

// AIS sentences (VDM from other stations, VDO from the own station; one object
// each). They carry no record: the installed decoder reads them into the AIS
// target store, and the parser yields the key "vdm", which the hub drops.
class NmeaVdmMessage final : public NmeaMessage {
  public:
    // `text`: the sentence without start character and checksum; `fields` its
    // split (field 0 is the address, such as "AIVDO"). Both valid only during the call.
    using Decoder = std::function<void(std::string_view text, const NmeaFields& fields)>;

    // Installs the AIS decoder (an empty one removes it). Until one is installed the
    // sentences decode nothing.
    static void setDecoder(Decoder decoder);

    void parse(std::string_view text) override;
    std::optional<NmeaPair> process() const override;
    void resetRecord() override {}
    std::shared_ptr<BaseSailData> record() const override { return nullptr; }

  private:
    bool parsed_ = false;
};

}  // namespace ulvar
