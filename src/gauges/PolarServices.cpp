/*
 * Presents the cloud client's polar list and sign-in state to the chooser, copying entries on
 * request and passing the client's events on under their own names.
 */
#include "gauges/PolarServices.h"

#include "cloud/CloudEvent.h"
#include "cloud/CloudHandler.h"
#include "cloud/PolarFile.h"
#include "cloud/PolarFileHandler.h"

#include <QFileInfo>

namespace ulvar {

// A polar named Atlantic saved as 7.csv opens as Atlantic.csv; only the part after the last dot
// counts.
QString PolarChoices::Entry::openName() const {
    return name + u'.' + QFileInfo(filePath).suffix();
}

std::optional<PolarChoices::Entry> PolarChoices::find(const QString& id) const {
    // polars() returns a fresh vector, so moving the match out of it leaves the list itself
    // untouched.
    for (Entry& e : polars())
        if (e.id == id) return std::move(e);
    return std::nullopt;
}

CloudPolarChoices::CloudPolarChoices(CloudHandler& cloud, PolarFileHandler& list)
    : cloud_(cloud), list_(list) {
    list_.addEventListener(
        PolarHandlerEvent::POLAR_LIST_READY,
        [this](Event&) { dispatchEventWith(PolarHandlerEvent::POLAR_LIST_READY); }, this);
    for (const QString& type : {CloudEvent::SIGNIN_COMPLETE, CloudEvent::SIGNOUT})
        cloud_.addEventListener(
            type, [this, type](Event&) { dispatchEventWith(type); }, this);
}

CloudPolarChoices::~CloudPolarChoices() {
    // The listeners capture this object, and both sources are only referenced here and may live
    // on, so they must be removed.
    list_.removeEventListenersOf(this);
    cloud_.removeEventListenersOf(this);
}

std::vector<PolarChoices::Entry> CloudPolarChoices::polars() const {
    std::vector<Entry> entries;
    entries.reserve(list_.container().size());
    for (const auto& polar : list_.container())
        entries.push_back({polar->id(), polar->name(), polar->filePath(),
                           polar->hasFile() ? polar->getFile() : QString()});
    return entries;
}

bool CloudPolarChoices::hasId(const QString& id) const {
    return list_.hasId(id);
}

bool CloudPolarChoices::hasCredentials() const {
    // An empty string counts as missing, just like an absent one.
    const auto set = [](const std::optional<QString>& v) { return v && !v->isEmpty(); };
    return set(cloud_.email()) && set(cloud_.token());
}

bool CloudPolarChoices::signedIn() const {
    return cloud_.signedIn();
}

}  // namespace ulvar
