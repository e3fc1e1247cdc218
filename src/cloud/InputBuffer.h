#pragma once

#include <QByteArray>

namespace ulvar {

// The bytes received on a connection and not yet consumed. Readers take exactly
// what they need, so whatever belongs to the next frame stays queued.
class InputBuffer {
  public:
    void append(const QByteArray& bytes);
    qsizetype available() const { return data_.size() - pos_; }
    bool empty() const { return available() == 0; }

    // The caller makes sure `n` bytes are available.
    QByteArray read(qsizetype n);
    char readByte() { return data_[pos_++]; }
    // The next `n` unread bytes without consuming them (n <= available()).
    const char* peek() const { return data_.constData() + pos_; }
    void skip(qsizetype n) { pos_ += n; }
    void clear();

  private:
    QByteArray data_;
    qsizetype pos_ = 0;
};

}  // namespace ulvar
