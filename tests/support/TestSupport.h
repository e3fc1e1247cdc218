#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace ulvar::test {

// Path of a file under the shared test data folder, or empty when it is missing.
QString testDataPath(const QString& relative);
// True when running under CI, where missing shared data is a failure, not a skip.
bool underCi();

// Reads the whole file as lines (without line ends).
QStringList readLines(const QString& path);

// Runs the Qt event loop until `cond` holds (socket I/O needs it); false when
// `timeoutMs` passes first. Blocks in the loop between events instead of sleeping.
bool spinUntil(const std::function<bool()>& cond, int timeoutMs = 10000);

// Points the app storage and documents folders at fresh temporary folders for
// the lifetime of the object, and restores the defaults afterwards.
class TempFolders {
  public:
    TempFolders();
    ~TempFolders();
    QString storage() const { return storage_.path(); }
    QString documents() const { return documents_.path(); }

  private:
    QTemporaryDir storage_;
    QTemporaryDir documents_;
};

}  // namespace ulvar::test

// Binds `var` to the shared test data file, failing under CI and skipping
// elsewhere when it is missing.
#define ULVAR_REQUIRE_TESTDATA(var, relative)                                  \
    const QString var = ::ulvar::test::testDataPath(relative);                 \
    if (var.isEmpty()) {                                                       \
        if (::ulvar::test::underCi()) FAIL() << "missing test data " relative; \
        GTEST_SKIP() << "missing test data " relative;                         \
    }
