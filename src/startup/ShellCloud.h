#pragma once

#include "shell/ShellServices.h"

#include <memory>

namespace ulvar {

class CloudClient;

// The cloud client as the shell's start-up and life cycle call it: the stored
// sign-in, the push channel and the polar list, in that order. The sign-in
// comes back from the system's key store after a while; the push channel and
// the polar list asked for before it is in wait for it, so the list is never
// asked for without the account's headers.
class ShellCloud final : public ICloudSession, public IPushChannel, public IPolarList {
  public:
    explicit ShellCloud(CloudClient& client);
    ~ShellCloud() override;
    ShellCloud(const ShellCloud&) = delete;
    ShellCloud& operator=(const ShellCloud&) = delete;

    void load() override;
    void getPolars() override;
    void connect() override;
    void open() override;

  private:
    void loaded();

    CloudClient& client_;
    bool loaded_ = false;
    bool connectWaits_ = false;
    bool openWaits_ = false;
    std::shared_ptr<bool> alive_;
};

}  // namespace ulvar
