#pragma once

namespace gen {

class LayoutDataset;
class LayoutMachinery;
struct LayoutDescription;

// Runs one layout description through the machinery: the producer anatomy,
// written once for every layout (see LayoutDescription.h).
void runLayout(const LayoutDescription& spec, LayoutMachinery& machinery);

// A producer that writes to the database while it builds its file, and
// whose writes must stand or fall with that file, makes all its writes in
// one transaction per run, begun here and committed by `close`
// only once the layout file is written. When the file is not written (an
// error was logged) or the producer raises, the writes are rolled back, so
// the database never says more than the files do. The file-list row, the
// log and the counters are those of any other producer (`closeLayout`).
//
//     registerProducer("SOME_LAYOUT", [](LayoutMachinery& m) {
//         ...beginLayout, SQL...
//         WritingRun writes(m);
//         ...m.connection().execute("UPDATE SOME_TABLE SET ...", {...})...
//         writes.close(dataset.rowCount(), dataset);     // closeLayout, then commit
//     });
class WritingRun {
public:
    explicit WritingRun(LayoutMachinery& machinery);
    ~WritingRun();
    WritingRun(const WritingRun&) = delete;
    WritingRun& operator=(const WritingRun&) = delete;

    // `closeLayout`, then commit when the file was written, else roll back.
    // True when committed.
    bool close(int rowCount, LayoutDataset& dataset);

private:
    LayoutMachinery& m_machinery;
    bool m_open = false;
};

} // namespace gen
