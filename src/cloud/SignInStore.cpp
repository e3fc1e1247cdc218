/*
 * Saves and reloads sign-in values through keychain jobs that may answer later, with the local
 * store as the second place to look. KeychainSecretStore turns the outcome of a job into a plain
 * callback. SignInStore joins two such reads into one answer, and uses the outcome of a write to
 * decide which store keeps the value. An answer can arrive after either object is gone, so the
 * callbacks test a weak reference first. save() and clear() raise generation_ before anything
 * else, because write answers are compared with it.
 */
#include "cloud/SignInStore.h"

#include "core/UlvarLocalStore.h"

#include <QDir>
#include <QFile>
#include <QObject>

#include <qt6keychain/keychain.h>

namespace ulvar {

// ---- KeychainSecretStore ----

KeychainSecretStore::KeychainSecretStore(QString service)
    : service_(std::move(service)), alive_(std::make_shared<bool>(true)) {}

KeychainSecretStore::~KeychainSecretStore() {
    *alive_ = false;
}

void KeychainSecretStore::read(const QString& key, ReadDone done) {
    auto* job = new QKeychain::ReadPasswordJob(service_);
    job->setAutoDelete(true);
    job->setKey(key);
    // The callback holds only a weak reference, so it expires together with this object's alive_
    // member; a job that finishes later then returns without calling done.
    std::weak_ptr<bool> alive = alive_;
    QObject::connect(job, &QKeychain::Job::finished, job,
                     [alive, done = std::move(done)](QKeychain::Job* j) {
                         if (alive.expired()) return;
                         auto* r = static_cast<QKeychain::ReadPasswordJob*>(j);
                         switch (r->error()) {
                             case QKeychain::NoError:
                                 done(Result::Found, r->textData());
                                 break;
                             case QKeychain::EntryNotFound:
                                 done(Result::Absent, {});
                                 break;
                             default:
                                 // Any other error, such as a locked or missing service, is kept
                                 // apart from Absent, so a caller can tell "no value" from "no
                                 // answer".
                                 done(Result::Unavailable, {});
                         }
                     });
    job->start();
}

void KeychainSecretStore::write(const QString& key, const QString& value, WriteDone done) {
    auto* job = new QKeychain::WritePasswordJob(service_);
    job->setAutoDelete(true);
    job->setKey(key);
    job->setTextData(value);
    std::weak_ptr<bool> alive = alive_;
    QObject::connect(job, &QKeychain::Job::finished, job,
                     [alive, done = std::move(done)](QKeychain::Job* j) {
                         if (!alive.expired()) done(j->error() == QKeychain::NoError);
                     });
    job->start();
}

// Nothing waits for the outcome: no callback is connected, and the job deletes itself when it has
// finished.
void KeychainSecretStore::remove(const QString& key) {
    auto* job = new QKeychain::DeletePasswordJob(service_);
    job->setAutoDelete(true);
    job->setKey(key);
    job->start();
}

// ---- SignInStore ----

namespace {

std::optional<QString> localText(const QString& key) {
    return UlvarLocalStore::toText(UlvarLocalStore::getItem(key));
}

// An unset value becomes an empty item, which the local store takes as "clear this key".
UlvarLocalStore::Item itemOf(const std::optional<QString>& value) {
    if (!value) return std::nullopt;
    return UlvarLocalStore::fromText(*value);
}

// The local store's folder is made owner-only before a secret goes into it;
// the store's file is owner-only already.
void writeLocalSecret(const QString& key, const std::optional<QString>& value) {
    const QString folder = UlvarLocalStore::storageDirectory();
    QDir().mkpath(folder);
    // The folder has to exist before its permissions can be set, and both steps come before
    // setItem() so that the secret is written into an already closed folder.
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    UlvarLocalStore::setItem(key, itemOf(value));
}

}  // namespace

SignInStore::SignInStore(SecretStore& secrets)
    : secrets_(secrets), alive_(std::make_shared<bool>(true)) {}

SignInStore::~SignInStore() {
    *alive_ = false;
}

void SignInStore::load(std::function<void(SignInState)> done) {
    struct Loading {
        SignInState state;
        // Must equal the number of readOne() calls below. The first answer takes it from 2 to 1,
        // the second to 0, and only then does done run.
        int waiting = 2;
        std::function<void(SignInState)> done;
    };
    // Shared by both read callbacks, which keep it alive after load() has returned.
    auto loading = std::make_shared<Loading>();
    loading->state.deviceName = localText(DEVICE_NAME_KEY);
    loading->state.userId = localText(USER_ID_KEY);
    loading->done = std::move(done);
    std::weak_ptr<bool> alive = alive_;
    auto readOne = [&](const QString& key, std::optional<QString> SignInState::*field) {
        // The inner callback copies what it needs, since readOne and its reference captures are
        // gone by the time a late answer comes.
        secrets_.read(
            key, [alive, loading, key, field](SecretStore::Result result, const QString& value) {
                if (alive.expired()) return;
                // Absent and Unavailable both fall back to the local copy, which is where
                // writeProtected() puts a value that the service refused.
                loading->state.*field = result == SecretStore::Result::Found
                                            ? std::optional<QString>(value)
                                            : localText(key);
                if (--loading->waiting == 0 && loading->done) loading->done(loading->state);
            });
    };
    readOne(EMAIL_KEY, &SignInState::email);
    readOne(TOKEN_KEY, &SignInState::token);
}

void SignInStore::writeProtected(const QString& key, const std::optional<QString>& value) {
    if (!value) {
        secrets_.remove(key);
        UlvarLocalStore::setItem(key, std::nullopt);
        return;
    }
    // The number is copied now and compared when the answer comes. If save() made it 5 and clear()
    // has since made it 6, the answer still carries 5 and touches nothing.
    const std::uint64_t generation = generation_;
    std::weak_ptr<bool> alive = alive_;
    secrets_.write(key, *value, [this, alive, generation, key, value](bool stored) {
        if (alive.expired() || generation != generation_) return;
        // The local copy goes only after the service has confirmed the new value, so a refused
        // write never leaves the value in neither store.
        if (stored)
            UlvarLocalStore::setItem(key, std::nullopt);
        else
            writeLocalSecret(key, value);
    });
}

void SignInStore::save(const SignInState& state) {
    // Raised once for both protected writes, so that they share one number and neither cancels the
    // other.
    ++generation_;
    UlvarLocalStore::setItems(
        {{DEVICE_NAME_KEY, itemOf(state.deviceName)}, {USER_ID_KEY, itemOf(state.userId)}});
    writeProtected(EMAIL_KEY, state.email);
    writeProtected(TOKEN_KEY, state.token);
}

void SignInStore::clear() {
    // Comes first, so a write answer still on its way can't put the e-mail or token back into the
    // local store.
    ++generation_;
    secrets_.remove(EMAIL_KEY);
    secrets_.remove(TOKEN_KEY);
    UlvarLocalStore::setItems({{EMAIL_KEY, std::nullopt},
                               {DEVICE_NAME_KEY, std::nullopt},
                               {TOKEN_KEY, std::nullopt},
                               {USER_ID_KEY, std::nullopt}});
}

}  // namespace ulvar
