#include "startup/ShellCloud.h"

#include "cloud/CloudClient.h"

namespace ulvar {

ShellCloud::ShellCloud(CloudClient& client)
    : client_(client), alive_(std::make_shared<bool>(true)) {}

ShellCloud::~ShellCloud() = default;

void ShellCloud::load() {
    std::weak_ptr<bool> alive = alive_;
    client_.cloud().load([this, alive] {
        if (!alive.expired()) loaded();
    });
}

void ShellCloud::loaded() {
    loaded_ = true;
    if (connectWaits_) client_.pushChannel().connect();
    if (openWaits_) client_.polarList().open();
    connectWaits_ = openWaits_ = false;
}

void ShellCloud::getPolars() {
    client_.cloud().getPolars();
}

void ShellCloud::connect() {
    if (loaded_)
        client_.pushChannel().connect();
    else
        connectWaits_ = true;
}

void ShellCloud::open() {
    if (loaded_)
        client_.polarList().open();
    else
        openWaits_ = true;
}

}  // namespace ulvar
