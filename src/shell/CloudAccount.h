#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace ulvar {

// The cloud account as the side menu's sign-in and log sections see it: the
// sign-in state, signing in and out, the polar list's state, and what the
// cloud client announces. The composition root puts the cloud client behind
// it; tests put a fake.
class CloudAccount {
  public:
    // The polar list's states, as the cloud client keeps them.
    static constexpr int LIST_IN_STEP = 0;
    static constexpr int LIST_NOT_IN_STEP = 1;
    static constexpr int LIST_REQUEST_RUNNING = 2;

    // What a listener hears; an empty member is skipped.
    struct Listener {
        std::function<void()> signInComplete;
        // The texts of a refused or unanswered sign-in, in order.
        std::function<void(const QStringList&)> signInError;
        std::function<void()> signOut;
        // The polar list was merged or emptied, or its state was set.
        std::function<void()> polarListChanged;
    };
    using ListenerId = int;

    virtual ~CloudAccount() = default;

    virtual std::optional<QString> email() const = 0;
    virtual bool hasToken() const = 0;
    bool signedIn() const { return email().has_value() && hasToken(); }
    // Sends the sign-in; the answer comes as signInComplete or signInError.
    virtual void signIn(const QString& email, const QString& password) = 0;
    // Forgets the sign-in, closes the push channel and announces signOut.
    virtual void signOut() = 0;
    virtual int polarListStatus() const = 0;

    // Listeners hear in the order they were added.
    virtual ListenerId addListener(Listener listener) = 0;
    virtual void removeListener(ListenerId id) = 0;
};

// The account while no cloud client stands behind it: signed out, and every
// call does nothing.
class NoCloudAccount final : public CloudAccount {
  public:
    std::optional<QString> email() const override { return std::nullopt; }
    bool hasToken() const override { return false; }
    void signIn(const QString&, const QString&) override {}
    void signOut() override {}
    int polarListStatus() const override { return LIST_NOT_IN_STEP; }
    ListenerId addListener(Listener) override { return 0; }
    void removeListener(ListenerId) override {}
};

}  // namespace ulvar
