/*
 * Holds one slot per service, shared by the whole process, and hands out either the installed
 * object or a built-in fallback. Callers therefore get a usable reference without testing for
 * null. Installing only swaps a pointer: nothing is copied, owned or deleted here.
 */
#include "hub/NeighbourServices.h"

namespace ulvar {

namespace {

// T is held by value as the fallback, so each interface used here must be default constructible
// and have no pure virtual methods.
template <class T>
struct Slot {
    T fallback;
    T* installed = nullptr;
    // The choice is made at each call. A reference kept from before an install still names the
    // earlier object, so fetch it at each use.
    T& get() { return installed ? *installed : fallback; }
};

Slot<INotificationService> notifications_;
Slot<IStateSaver> stateSaver_;
Slot<IConnectionSection> connectionSection_;
Slot<IAppProperties> appProperties_;
Slot<IAlarmService> alarms_;
Slot<ILogUploadService> logUpload_;
Slot<IDerivedDataEngine> derivedData_;
Slot<IPolarLiveSink> polar_;

}  // namespace

INotificationService& NeighbourServices::notifications() {
    return notifications_.get();
}
IStateSaver& NeighbourServices::stateSaver() {
    return stateSaver_.get();
}
IConnectionSection& NeighbourServices::connectionSection() {
    return connectionSection_.get();
}
// With nothing installed, saveLogFileEnabled() on the result gives false.
IAppProperties& NeighbourServices::appProperties() {
    return appProperties_.get();
}
IAlarmService& NeighbourServices::alarms() {
    return alarms_.get();
}
ILogUploadService& NeighbourServices::logUpload() {
    return logUpload_.get();
}
IDerivedDataEngine& NeighbourServices::derivedData() {
    return derivedData_.get();
}
IPolarLiveSink& NeighbourServices::polar() {
    return polar_.get();
}

void NeighbourServices::installNotifications(INotificationService* s) {
    notifications_.installed = s;
}
void NeighbourServices::installStateSaver(IStateSaver* s) {
    stateSaver_.installed = s;
}
void NeighbourServices::installConnectionSection(IConnectionSection* s) {
    connectionSection_.installed = s;
}
void NeighbourServices::installAppProperties(IAppProperties* s) {
    appProperties_.installed = s;
}
void NeighbourServices::installAlarms(IAlarmService* s) {
    alarms_.installed = s;
}
void NeighbourServices::installLogUpload(ILogUploadService* s) {
    logUpload_.installed = s;
}
void NeighbourServices::installDerivedData(IDerivedDataEngine* s) {
    derivedData_.installed = s;
}
void NeighbourServices::installPolar(IPolarLiveSink* s) {
    polar_.installed = s;
}

// Clears the pointers only; the installed objects live on with their owners. A new slot must be
// added to this list by hand.
void NeighbourServices::resetForTests() {
    notifications_.installed = nullptr;
    stateSaver_.installed = nullptr;
    connectionSection_.installed = nullptr;
    appProperties_.installed = nullptr;
    alarms_.installed = nullptr;
    logUpload_.installed = nullptr;
    derivedData_.installed = nullptr;
    polar_.installed = nullptr;
}

}  // namespace ulvar
