#pragma once

// A summary of a run of the data road, as a reader above the hub sees it: per
// record key, how often it was stored and went stale or invalid, and for each
// field its first, last, smallest and largest value; then the min/max
// tracker, the AIS store and the live polar learning. Rounded, so that it
// reads the same in every build, and compared with a file under tests/golden.

#include "hub/IParserListener.h"
#include "hub/LiveData.h"

#include <QString>
#include <QStringList>

#include <array>
#include <map>

namespace ulvar {
class DataSide;
}

namespace ulvar::test {

class GoldenSummary final : public IParserListener {
  public:
    explicit GoldenSummary(const LiveData& live) : live_(live) {}

    void sailDataChanged(std::optional<RecordKey> key) override;
    void sailDataInvalidated(RecordKey key) override { ++keys_[indexOf(key)].invalid; }
    void sailDataPreInvalidated(RecordKey key) override { ++keys_[indexOf(key)].stale; }

    // The whole summary, with what the data side holds at the end of the run.
    QString text(DataSide& data, int polarSamples) const;

  private:
    struct Field {
        QString first, last;
        double min = 0, max = 0;
        bool numeric = false, seen = false;
    };
    struct Key {
        int stored = 0, stale = 0, invalid = 0;
        std::map<QString, Field> fields;  // by name: the file reads in a fixed order
    };
    const LiveData& live_;
    std::array<Key, RECORD_KEY_COUNT> keys_;
};

// The golden file `name` under tests/golden: equal to `summary`, or rewritten
// with it when ULVAR_UPDATE_GOLDEN is set (the run then passes and says so).
void expectGolden(const QString& name, const QString& summary);

}  // namespace ulvar::test
