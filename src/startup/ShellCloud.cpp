/*
 * Puts the cloud client behind the interfaces the shell calls. One class holds the push channel
 * and the polar list back until the stored sign-in has loaded, remembering early requests as
 * flags. The other passes account calls through and turns events of the cloud handler and the
 * polar list into callbacks for its registered listeners.
 */
#include "startup/ShellCloud.h"

#include "cloud/CloudClient.h"
#include "cloud/CloudEvent.h"

#include <vector>

namespace ulvar {

ShellCloud::ShellCloud(CloudClient& client)
    : client_(client), alive_(std::make_shared<bool>(true)) {}

ShellCloud::~ShellCloud() = default;

void ShellCloud::load() {
    // The load may finish after this object is gone. The callback holds only a weak pointer, which
    // expires with alive_, so loaded() is then skipped.
    std::weak_ptr<bool> alive = alive_;
    client_.cloud().load([this, alive] {
        if (!alive.expired()) loaded();
    });
}

void ShellCloud::loaded() {
    // Set before the waiting requests run, so a connect() or open() made from within them goes
    // straight through. Since the requests are flags, two early connect() calls and one open()
    // give one connect followed by one open.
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

ShellCloudAccount::ShellCloudAccount(CloudHandler& cloud, PolarFileHandler& polarList)
    : cloud_(cloud), polarList_(polarList) {
    // Every registration names this object as its owner, which lets the destructor drop them with
    // one call per source.
    cloud_.addEventListener(
        CloudEvent::SIGNIN_COMPLETE,
        [this](Event&) {
            each([](const Listener& l) {
                // A listener may leave any of its callbacks empty; each is tested before the call.
                if (l.signInComplete) l.signInComplete();
            });
        },
        this);
    cloud_.addEventListener(
        CloudEvent::SIGNIN_ERROR,
        [this](Event& e) {
            // An error without texts still shows the error look, empty.
            const QStringList* texts = e.dataAs<QStringList>();
            const QStringList shown = texts ? *texts : QStringList();
            each([&shown](const Listener& l) {
                if (l.signInError) l.signInError(shown);
            });
        },
        this);
    cloud_.addEventListener(
        CloudEvent::SIGNOUT,
        [this](Event&) {
            each([](const Listener& l) {
                if (l.signOut) l.signOut();
            });
        },
        this);
    // Both list events end in the same callback, which carries no state; a listener reads it
    // through polarListStatus().
    for (const QString& type :
         {PolarHandlerEvent::POLAR_LIST_READY, PolarHandlerEvent::POLAR_LIST_STATUS_CHANGE})
        polarList_.addEventListener(
            type,
            [this](Event&) {
                each([](const Listener& l) {
                    if (l.polarListChanged) l.polarListChanged();
                });
            },
            this);
}

ShellCloudAccount::~ShellCloudAccount() {
    cloud_.removeEventListenersOf(this);
    polarList_.removeEventListenersOf(this);
}

std::optional<QString> ShellCloudAccount::email() const {
    return cloud_.email();
}

bool ShellCloudAccount::hasToken() const {
    return cloud_.token().has_value();
}

void ShellCloudAccount::signIn(const QString& email, const QString& password) {
    cloud_.signIn(email, password);
}

void ShellCloudAccount::signOut() {
    cloud_.remove(true);
}

int ShellCloudAccount::polarListStatus() const {
    return polarList_.status();
}

CloudAccount::ListenerId ShellCloudAccount::addListener(Listener listener) {
    // Ids count up from 1 and are not handed out again after a removal, so a stale id cannot
    // remove a newer listener.
    const ListenerId id = next_++;
    listeners_.emplace(id, std::move(listener));
    return id;
}

void ShellCloudAccount::removeListener(ListenerId id) {
    // Erasing an id that is no longer in the map does nothing.
    listeners_.erase(id);
}

template <class F>
void ShellCloudAccount::each(F call) {
    // A listener may remove itself or another while it hears.
    std::vector<ListenerId> ids;
    // The ids are copied first and each is looked up again before its call. With listeners 1, 2
    // and 3, if 1 removes 2, then 3 is still called; a listener added during the round is first
    // heard in the next one.
    for (const auto& [id, l] : listeners_) ids.push_back(id);
    for (ListenerId id : ids)
        if (auto it = listeners_.find(id); it != listeners_.end()) call(it->second);
}

}  // namespace ulvar
