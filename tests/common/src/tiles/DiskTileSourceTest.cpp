/*
 * Checks how a disk tile source batches and orders its reads, writes, erasures and size requests,
 * and what becomes of them when its storage is replaced or the source goes away. The storage is a
 * fake that writes its calls into a journal on the worker thread, while the callbacks fill a list
 * of answers. The fixture blocks the shared task manager's worker from the start, so a test first
 * queues its work, then calls drain, and only then reads the journal.
 */
#include "common/src/tasking/FunctionTask.h"
#include "common/src/tasking/TaskManager.h"
#include "common/src/tiles/DiskTileSourceImpl.h"
#include "common/src/tiles/disk/DiskTileStorage.h"
#include "tests/support/HostTest.h"

#include <gmock/gmock.h>

#include <future>
#include <thread>

namespace {

using namespace Orvik;
using namespace Orvik::Manager;
using testing::ElementsAre;

using Journal = std::vector<std::string>;

/// Writes down what is done to it, under its name.
class JournalledStorage final : public Disk::DiskTileStorage {
public:
    JournalledStorage(char name, Journal& journal) : name_(1, name), journal_(journal) {}
    ~JournalledStorage() override { note("closed"); }

    void read(const InternalTileRequests& requests) override { note("read" + columnsOf(requests)); }
    void write(const DiskTileWriteRequests& requests) override { note("write" + columnsOf(requests)); }
    void erase(int mode) override { note("erase " + std::to_string(mode)); }
    [[nodiscard]] uint64_t size() const override
    {
        note("size");
        // The name's character code serves as the size, so an answer tells which storage was
        // measured: 65 for A, 66 for B.
        return static_cast<uint64_t>(name_[0]);
    }

private:
    template <class Requests>
    static std::string columnsOf(const Requests& requests)
    {
        std::string columns;
        for (const auto& request : requests)
            columns += ' ' + std::to_string(request->id.x);
        return columns;
    }

    void note(const std::string& what) const
    {
        // The storage is built on the test's thread, and everything after that, its destruction
        // included, must happen on another one.
        EXPECT_NE(std::this_thread::get_id(), mainThread_) << what;
        journal_.push_back(name_ + ": " + what);
    }

    std::string name_;
    Journal& journal_;
    std::thread::id mainThread_ = std::this_thread::get_id();
};

class ByColumn final : public DataRequestComparer<InternalTileRequest> {
    void sort(InternalTileRequests& requests) override
    {
        std::sort(requests.begin(), requests.end(), [](const auto& a, const auto& b) { return a->id.x < b->id.x; });
    }
};

/// The worker is kept busy until `drain`, so that tasks run by priority and not by luck.
class DiskSource : public Testing::HostTest {
protected:
    DiskSource()
    {
        // One step above urgent, so that the gate goes ahead of whatever else is queued for the
        // worker.
        Tasking::TaskManager::getInstance()->schedule(Tasking::makeTask([this] { gate_.get_future().wait(); }, [] {}),
                                                      Tasking::PRIORITY_URGENT + 1);
        source->setComparer(vboost::make_shared<ByColumn>());
        source->addListener([this](const InternalTileRequests& batch) { tilesReported += batch.size(); });
    }

    ~DiskSource() override
    {
        // Dropping the source first queues the closing of its storage. The drain then lets that
        // finish while the journal it writes to still exists.
        source.reset();
        drain();
    }

    void drain()
    {
        bool done = false;
        // Queued before the gate opens and one step below background, this task runs after the
        // work that is already waiting.
        Tasking::TaskManager::getInstance()->schedule(Tasking::makeTask([] {}, [&done] { done = true; }),
                                                      Tasking::PRIORITY_BACKGROUND - 1);
        // A promise may be fulfilled only once, and a second set_value would throw, so later
        // drains skip it.
        if (!std::exchange(isOpen_, true))
            gate_.set_value();
        EXPECT_TRUE(runUntil([&done] { return done; }));
    }

    InternalTileRequests queueReads(std::initializer_list<int> columns)
    {
        InternalTileRequests requests;
        for (const int x : columns)
            source->addToLoadingQueue(requests.emplace_back(vboost::make_shared<InternalTileRequest>(TileID{.x = x})));
        return requests;
    }

    void queueWrites(std::initializer_list<int> columns)
    {
        for (const int x : columns) {
            const auto write = vboost::make_shared<CombinedDiskTileWriteRequest>();
            write->id.x = x;
            source->addToWritingQueue(write);
        }
    }

    /// One of everything.
    void startWork()
    {
        // The calls come in roughly the opposite order to the one the worker follows, which is
        // erase, measure, read, write.
        queueWrites({1, 2, 3});
        queueReads({4});
        source->flushLoadingQueue();
        source->erase(5, [this] { answers.emplace_back("erased"); });
        measure();
    }

    void measure()
    {
        source->calcCacheSize([this](unsigned long long bytes) { answers.push_back(std::to_string(bytes)); });
    }

    Journal journal;
    Journal answers;
    size_t tilesReported = 0;
    // Each new storage takes the next letter. This field and the journal are declared ahead of the
    // source because its factory uses both.
    char nextStorage = 'A';
    vboost::shared_ptr<DiskTileSource> source = vboost::make_shared<Disk::DiskTileSourceImpl>(
        [this] { return vboost::make_shared<JournalledStorage>(nextStorage++, journal); });

private:
    std::promise<void> gate_;
    bool isOpen_ = false;
};

TEST_F(DiskSource, ReadsInThreesFromTheFarEndAheadOfWritesInThrees)
{
    queueWrites({1, 1, 2, 3, 4, 5});
    const InternalTileRequests reads = queueReads({8, 3, 1, 7, 2, 6, 5, 4, 3});
    // Takes out the 8 and the second 3. Cancelling goes by request and not by column, so the first
    // 3 is still read.
    source->cancelLoadingRequests({reads[0], reads[8]});
    source->flushLoadingQueue();
    // After the flush this has no effect: column 1 is still read and counted among the seven
    // tiles.
    source->cancelLoadingRequests({reads[2]});
    drain();
    // Columns 1 to 7 are left and are taken in threes from the high end, ascending within a batch.
    // The two writes to column 1 became one, and 4 and 5, short of a full three, have not been
    // written by now.
    EXPECT_THAT(journal, ElementsAre("A: read 5 6 7", "A: read 2 3 4", "A: read 1", "A: write 1 2 3"));
    EXPECT_EQ(tilesReported, 7U);
}

TEST_F(DiskSource, OverlappingErasuresAndMeasurementsAreEachAnsweredOnce)
{
    startWork();
    startWork();
    // Unlike cancelling single requests, this also withdraws reads that were already flushed, so
    // the journal shows none.
    source->cancelAllLoadingRequests();
    drain();
    EXPECT_THAT(journal,
                ElementsAre("A: erase 5", "A: size", "A: erase 5", "A: size", "A: write 1 2 3", "A: write 1 2 3"));
    EXPECT_THAT(answers, ElementsAre("erased", "65", "erased", "65"));
    EXPECT_EQ(tilesReported, 0U);
}

TEST_F(DiskSource, OutstandingWorkMovesToANewStorage)
{
    startWork();
    // The worker has not started yet, so A is closed without having done anything and B receives
    // all the work.
    source->recreate();
    drain();
    EXPECT_THAT(journal, ElementsAre("A: closed", "B: erase 5", "B: size", "B: read 4", "B: write 1 2 3"));
    EXPECT_THAT(answers, ElementsAre("erased", "66"));
    EXPECT_EQ(tilesReported, 1U);
}

TEST_F(DiskSource, ASizeAskedForAheadOfAnErasureIsToldAfterItOnceTheStorageIsNew)
{
    measure();
    source->erase(5, [this] { answers.emplace_back("erased"); });
    measure();
    source->recreate();
    drain();
    // One measurement, taken after the erasure, answers both requests for the size.
    EXPECT_THAT(journal, ElementsAre("A: closed", "B: erase 5", "B: size"));
    EXPECT_THAT(answers, ElementsAre("erased", "66", "66"));

    measure();
    drain();
    EXPECT_THAT(answers, ElementsAre("erased", "66", "66", "66"));
    // The earlier result is not reused: a new request after the drain measures the storage again.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "B: size"), 2);
}

TEST_F(DiskSource, WhatTheApplicationWaitsForOutlivesTheSource)
{
    startWork();
    source.reset();
    drain();
    // The erasure and the measurement have callbacks, so they are carried out and answered before
    // the storage closes. The queued read and writes are dropped with the source.
    EXPECT_THAT(journal, ElementsAre("A: erase 5", "A: size", "A: closed"));
    EXPECT_THAT(answers, ElementsAre("erased", "65"));
}

} // namespace
