#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace ulvar {

// The platform's protected credential store (a secret service). Every
// operation answers through its callback, now or later, on the app's thread.
class SecretStore {
  public:
    enum class Result {
        Found,
        Absent,       // the store answered and holds no value for the key
        Unavailable,  // no secret service answered
    };
    using ReadDone = std::function<void(Result result, const QString& value)>;
    using WriteDone = std::function<void(bool stored)>;

    virtual ~SecretStore() = default;
    virtual void read(const QString& key, ReadDone done) = 0;
    virtual void write(const QString& key, const QString& value, WriteDone done) = 0;
    virtual void remove(const QString& key) = 0;
};

// The secret service through QtKeychain, under one service name.
class KeychainSecretStore final : public SecretStore {
  public:
    static inline const QString SERVICE = QStringLiteral("Ulvar cloud");

    explicit KeychainSecretStore(QString service = SERVICE);
    ~KeychainSecretStore() override;

    void read(const QString& key, ReadDone done) override;
    void write(const QString& key, const QString& value, WriteDone done) override;
    void remove(const QString& key) override;

  private:
    QString service_;
    std::shared_ptr<bool> alive_;
};

// The stored sign-in: e-mail, device name, device token, user id.
struct SignInState {
    std::optional<QString> email;
    std::optional<QString> deviceName;
    std::optional<QString> token;
    std::optional<QString> userId;
};

// Keeps the sign-in between runs. The e-mail and the device token go to the
// secret service where one answers, and to the local store otherwise (a file
// that only the owner may read, in a folder that only the owner may open); the
// device name and the user id live in the local store. The password is never
// handed here.
class SignInStore {
  public:
    static inline const QString EMAIL_KEY = QStringLiteral("signInEmail");
    static inline const QString DEVICE_NAME_KEY = QStringLiteral("signInDeviceName");
    static inline const QString TOKEN_KEY = QStringLiteral("signInToken");
    static inline const QString USER_ID_KEY = QStringLiteral("userId");

    explicit SignInStore(SecretStore& secrets);
    ~SignInStore();

    // Reads the four values: the e-mail and the token from the secret service,
    // each from the local store when the service holds none for it. `done`
    // runs once both answers are in (at once with a store that answers at once).
    void load(std::function<void(SignInState)> done);
    // Writes every value; a value that is not set clears its key. A protected
    // value stored by the secret service is removed from the local store; one
    // the service could not take goes to the local store instead.
    void save(const SignInState& state);
    // Clears the four keys in both stores.
    void clear();

  private:
    void writeProtected(const QString& key, const std::optional<QString>& value);

    SecretStore& secrets_;
    // Each save or clear starts a new generation: a late answer of the secret
    // service for an older one changes nothing, so a sign-out can never be
    // undone by the answer to the sign-in before it.
    std::uint64_t generation_ = 0;
    std::shared_ptr<bool> alive_;
};

}  // namespace ulvar
