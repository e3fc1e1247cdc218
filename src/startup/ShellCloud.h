#pragma once

#include "shell/CloudAccount.h"
#include "shell/ShellServices.h"

#include <map>
#include <memory>

namespace ulvar {

class CloudClient;
class CloudHandler;
class PolarFileHandler;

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

// The cloud client as the menu's sign-in and log sections see it: its
// sign-in state and events, and the polar list's state and events.
class ShellCloudAccount final : public CloudAccount {
  public:
    ShellCloudAccount(CloudHandler& cloud, PolarFileHandler& polarList);
    ~ShellCloudAccount() override;
    ShellCloudAccount(const ShellCloudAccount&) = delete;
    ShellCloudAccount& operator=(const ShellCloudAccount&) = delete;

    std::optional<QString> email() const override;
    bool hasToken() const override;
    void signIn(const QString& email, const QString& password) override;
    void signOut() override;
    int polarListStatus() const override;
    ListenerId addListener(Listener listener) override;
    void removeListener(ListenerId id) override;

  private:
    template <class F>
    void each(F call);

    CloudHandler& cloud_;
    PolarFileHandler& polarList_;
    std::map<ListenerId, Listener> listeners_;
    ListenerId next_ = 1;
};

}  // namespace ulvar
