#pragma once

// What the benchmarks share: the demo folder kept between runs, and the
// figures of several runs as "median [min-max]".

#include "fixtures/generator/FixtureDatabase.h"
#include "platform/os/AtomicFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace bench {

// The demo folder at `root`, kept between runs of the same benchmark build at
// the same scale (a rebuilt benchmark may carry a changed fixture schema).
inline fixture::DemoFolder demoFolder(const QString& root, int scale, bool keep)
{
    const QString marker = QDir(root).filePath(QStringLiteral("SCALE"));
    // --keep-demo: a demo folder of the same scale is used as it is.
    if (keep) {
        QFile existing(marker);
        if (existing.open(QIODevice::ReadOnly)
            && existing.readAll().split(' ').value(0).trimmed() == QByteArray::number(scale))
            return fixture::demoFolderLayout(root);
    }
    const QByteArray stamp = QByteArray::number(scale) + ' '
        + QByteArray::number(QFileInfo(QCoreApplication::applicationFilePath()).lastModified().toSecsSinceEpoch());
    QFile f(marker);
    if (f.open(QIODevice::ReadOnly) && f.readAll().trimmed() == stamp)
        return fixture::demoFolderLayout(root);
    f.close();
    QDir(root).removeRecursively();
    QElapsedTimer t;
    t.start();
    const fixture::DemoFolder demo = fixture::createDemoFolder(root, scale);
    if (const FileOutcome marked = writeFileAtomically(marker, stamp); !marked)
        std::fprintf(stderr, "%s\n", qPrintable(marked.message()));
    std::printf("demo municipality at scale %d built in %.1f s\n", scale, t.elapsed() / 1000.0);
    return demo;
}

// The figures of several runs: their median and spread, so that a difference
// smaller than the runs' own spread reads as noise.
class Spread {
public:
    void add(double value) { values_.push_back(value); }
    bool empty() const { return values_.empty(); }
    double median() const
    {
        if (values_.empty())
            return 0.0;
        std::vector<double> v = sorted();
        const size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
    }
    double min() const { return values_.empty() ? 0.0 : *std::min_element(values_.begin(), values_.end()); }
    double max() const { return values_.empty() ? 0.0 : *std::max_element(values_.begin(), values_.end()); }
    // The same figures, each multiplied by `factor` (seconds to nanoseconds
    // per item, and the like).
    Spread scaled(double factor) const
    {
        Spread s;
        for (const double v : values_)
            s.add(v * factor);
        return s;
    }
    // "median [min-max]" with the given decimals.
    std::string text(int decimals) const
    {
        char buffer[96];
        if (values_.size() < 2)
            std::snprintf(buffer, sizeof buffer, "%.*f", decimals, median());
        else
            std::snprintf(buffer, sizeof buffer, "%.*f [%.*f-%.*f]", decimals, median(), decimals, min(), decimals,
                          max());
        return buffer;
    }

private:
    std::vector<double> sorted() const
    {
        std::vector<double> v = values_;
        std::sort(v.begin(), v.end());
        return v;
    }
    std::vector<double> values_;
};

} // namespace bench
