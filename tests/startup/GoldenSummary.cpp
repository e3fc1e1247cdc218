/*
 * Folds the hub's announcements into counters and value ranges, and turns them into text that is
 * compared line by line. Each stored record is read back through live_ and merged field by field
 * into keys_; the stale and invalid calls count in the same slots. text() prints those slots and
 * adds what the data side holds at that moment, so it is called once the replay has ended.
 * expectGolden() then checks that text against the file or writes it there.
 */
#include "GoldenSummary.h"

#include "ais/AisContainer.h"
#include "core/BaseSailData.h"
#include "startup/DataSide.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace ulvar::test {

namespace {

QString number(double v) {
    if (std::isnan(v)) return QStringLiteral("nan");
    if (std::isinf(v)) return v > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    QString s = QString::number(v, 'f', 3);
    // A tiny negative such as -0.0004 rounds to "-0.000"; without this, noise around zero would
    // flip the sign in the file.
    if (s == QLatin1String("-0.000")) s = QStringLiteral("0.000");
    return s;
}

// The value of a field as the summary writes it; numeric is set for numbers.
QString valueText(const FieldValue& v, double* numeric) {
    if (const auto unit = unitOf(v)) {
        *numeric = unit->getPureData();
        return number(*numeric);
    }
    if (const auto* d = std::get_if<double>(&v)) {
        *numeric = *d;
        return number(*d);
    }
    if (const auto* i = std::get_if<std::int32_t>(&v)) {
        *numeric = *i;
        return QString::number(*i);
    }
    if (const auto* b = std::get_if<bool>(&v))
        return *b ? QStringLiteral("true") : QStringLiteral("false");
    // The quotes keep an empty text, written as "", apart from an absent one, written as none.
    if (const auto* t = std::get_if<OptionalText>(&v))
        return *t ? QLatin1Char('"') + **t + QLatin1Char('"') : QStringLiteral("none");
    // In UTC, so the machine's time zone does not change the text.
    if (const auto* date = std::get_if<QDateTime>(&v))
        return date->isValid() ? date->toUTC().toString(Qt::ISODateWithMs) : QStringLiteral("none");
    if (const auto* list = std::get_if<DoubleList>(&v))
        return QStringLiteral("[%1]").arg(list->size());
    return QStringLiteral("?");
}

}  // namespace

void GoldenSummary::sailDataChanged(std::optional<RecordKey> key) {
    if (!key) return;
    Key& k = keys_[indexOf(*key)];
    ++k.stored;
    const BaseSailData& record = live_.record(*key);
    for (const FieldDescriptor& f : record.fields()) {
        // Stays NaN when valueText finds no number in the field.
        double n = std::nan("");
        const QString text = valueText(f.get(record), &n);
        Field& field = k.fields[f.name];
        field.last = text;
        // Judged by the declared type, not by n, because a numeric field may hold NaN the first
        // time it is seen.
        const bool isNumber =
            f.type == FieldType::Unit || f.type == FieldType::Double || f.type == FieldType::Int;
        if (!field.seen) {
            field.first = text;
            field.seen = true;
            field.numeric = isNumber;
            // May be NaN at first. With the values NaN, 5, 3 the 5 replaces both ends, then the 3
            // lowers min, giving min=3 max=5.
            field.min = field.max = n;
        } else if (isNumber && !std::isnan(n)) {
            // A NaN never becomes the smallest or largest once a number is there.
            if (std::isnan(field.min) || n < field.min) field.min = n;
            if (std::isnan(field.max) || n > field.max) field.max = n;
        }
    }
}

QString GoldenSummary::text(DataSide& data, int polarSamples) const {
    QStringList out;
    out << QStringLiteral("# records: stored / stale / invalid announcements, then per field")
        << QStringLiteral("# first, last and (numbers, raw internal units) smallest and largest");
    // A key that was never stored still gets its line, with zeros, so a record that stops coming
    // shows up as a changed count.
    for (RecordKey key : ALL_RECORD_KEYS) {
        const Key& k = keys_[indexOf(key)];
        out << QStringLiteral("%1 stored=%2 stale=%3 invalid=%4")
                   .arg(recordKeyName(key))
                   .arg(k.stored)
                   .arg(k.stale)
                   .arg(k.invalid);
        for (const auto& [name, f] : k.fields) {
            // One call fills all three places at once, so a % sign inside a text value is not
            // taken for a placeholder.
            QString line = QStringLiteral("  %1 first=%2 last=%3").arg(name, f.first, f.last);
            if (f.numeric)
                line += QStringLiteral(" min=%1 max=%2").arg(number(f.min), number(f.max));
            out << line;
        }
    }
    out << QStringLiteral("# min/max tracker (user's units)");
    for (const MinMaxHandler::Entry& e : data.minMax().listeners())
        out << QStringLiteral("%1 min=%2 max=%3")
                   .arg(e.minMaxKey, number(e.minMax.min), number(e.minMax.max));
    const AisContainer& ais = data.ais();
    out << QStringLiteral("# AIS store")
        << QStringLiteral("targets=%1 minCpa=%2")
               .arg(ais.container().size())
               .arg(number(ais.minCpa()));
    QStringList mmsis(ais.container().keyBegin(), ais.container().keyEnd());
    // Sorted as text, so the line does not depend on the container's own order.
    mmsis.sort();
    out << QStringLiteral("mmsi=") + mmsis.join(QLatin1Char(','));
    int learned = 0;
    for (unsigned wind = 0; wind <= 30; ++wind) {
        const PolarDataWindLayer* layer =
            data.polar().dataContainer().getPolarDataWindLayerAtWind(wind);
        // Winds without a layer add nothing; for the others the counts of all their angles are
        // summed.
        if (!layer) continue;
        for (const auto& angle : layer->container())
            for (const auto count : angle) learned += count;
    }
    out << QStringLiteral("# live polar learning")
        << QStringLiteral("committed=%1 counted=%2").arg(polarSamples).arg(learned);
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void expectGolden(const QString& name, const QString& summary) {
    const QString path = QDir(QStringLiteral(ULVAR_GOLDEN_DIR)).filePath(name);
    // A variable that is set but empty counts as not set, so the comparison runs.
    if (!qEnvironmentVariableIsEmpty("ULVAR_UPDATE_GOLDEN")) {
        QFile out(path);
        // A failed ASSERT leaves only this function; the calling test goes on with its later
        // checks.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        out.write(summary.toUtf8());
        std::printf("golden file rewritten: %s\n", qPrintable(path));
        return;
    }
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly))
        << path.toStdString() << " is missing; write it with ULVAR_UPDATE_GOLDEN=1";
    const QStringList want = QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'));
    const QStringList got = summary.split(QLatin1Char('\n'));
    // The first line that differs says more than two whole files.
    for (qsizetype i = 0; i < std::max(want.size(), got.size()); ++i) {
        // The loop runs to the longer of the two, so a missing or extra line is compared with
        // "<end>" and fails instead of being passed over.
        const QString w = i < want.size() ? want[i] : QStringLiteral("<end>");
        const QString g = i < got.size() ? got[i] : QStringLiteral("<end>");
        ASSERT_EQ(g.toStdString(), w.toStdString()) << name.toStdString() << " line " << i + 1
                                                    << " differs; if the change is meant, rewrite "
                                                       "the golden files (tests/golden/README.md)";
    }
}

}  // namespace ulvar::test
