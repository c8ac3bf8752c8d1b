/*
 * Follows resources through loading, uploading, announcing and clearing by means of a journal that
 * they write themselves. queueIn() loads at once and leaves the upload to the manager's process(),
 * while the announcement waits for the pending events; getResource() does the loading and
 * uploading on the spot. frameAndEvents() runs one frame and then the events, with a bar between
 * them in the text. The order of the words is thus the order of the work.
 */
#include "common/src/render/ResourceManager.h"

#include "common/src/render/api/GraphicsDevice.h"
#include "host/egl/EglSurface.h"
#include "tests/support/HostTest.h"

#include <memory>
#include <utility>

namespace {

/// A scene object whose resources write what happens to them into a journal.
class Thing : public Render::ResourceDesc {
public:
    Thing(std::string name, std::string& journal)
        : ResourceDesc(vboost::make_shared<Render::ResourceFactoryOf<Thing, Journalled>>())
        , name_(std::move(name))
        , journal_(journal)
    {}

    void queueIn(Render::ResourceManager& manager)
    {
        loadResource();
        // The callback uses this, so it must not run once the Thing has died.
        cacheResource(manager, [this] { journal_ += " ready:" + name_; });
    }

private:
    struct Journalled : Render::Resource {
        explicit Journalled(const Thing& thing) : name(thing.name_), journal(thing.journal_) {}

        void doLoad() override { journal += " load:" + name; }
        void doCache(Render::API::GraphicsDevice&) override { journal += " upload:" + name; }
        void doClear(Render::API::GraphicsDevice&) override { journal += " clear:" + name; }

        // A copy, because the resource can outlive its Thing: its clear is written a frame after
        // the owner has gone.
        std::string name;
        std::string& journal;
    };

    std::string name_;
    std::string& journal_;
};

struct Resources : Testing::HostTest {
    Resources() { manager->setDevice(Render::API::GraphicsDevice::create()); }

    std::string news() { return std::exchange(journal, {}); }

    std::string frameAndEvents()
    {
        manager->process();
        journal += " |";
        runPending();
        return news();
    }

    Phone::EglSurface surface{1, 1};
    // Declared before the manager and the things, which hold references to it and may write until
    // they are destroyed.
    std::string journal;
    std::unique_ptr<Render::ResourceManager> manager = std::make_unique<Render::ResourceManager>();
    std::unique_ptr<Thing> a = std::make_unique<Thing>("a", journal);
    std::unique_ptr<Thing> b = std::make_unique<Thing>("b", journal);
    std::unique_ptr<Thing> c = std::make_unique<Thing>("c", journal);
};

TEST_F(Resources, QueuedOnesAreUploadedOneAFrameAndAnnouncedAfterIt)
{
    a->queueIn(*manager);
    b->queueIn(*manager);
    // While its upload is queued, a resource is reported as null and not uploaded out of turn.
    EXPECT_EQ(a->getResource(*manager), nullptr);
    EXPECT_EQ(news(), " load:a load:b");

    EXPECT_EQ(frameAndEvents(), " upload:a | ready:a");
    EXPECT_EQ(frameAndEvents(), " upload:b | ready:b");
    EXPECT_NE(a->getResource(*manager), nullptr);
    EXPECT_EQ(frameAndEvents(), " |");
}

TEST_F(Resources, AnOwnerMayDieAtAnyStageAndItsDeviceObjectsGoAtTheNextFrame)
{
    for (Thing* thing : {a.get(), b.get(), c.get()})
        thing->queueIn(*manager);
    frameAndEvents();
    // Now a is announced, b is uploaded with its announcement pending, and c is only loaded. So b
    // must stay silent, and c has nothing to clear.
    manager->process();
    news();

    a.reset();
    b.reset();
    c.reset();
    runPending();
    EXPECT_EQ(news(), "");
    EXPECT_EQ(frameAndEvents(), " clear:a clear:b |");
}

TEST_F(Resources, ACancelledUploadIsNeverAnnounced)
{
    a->queueIn(*manager);
    b->queueIn(*manager);
    manager->process();
    news();

    // Here a is uploaded but not announced, and b still waits in the queue, so just a has
    // something to clear.
    a->cancelResource();
    b->cancelResource();
    runPending();
    EXPECT_EQ(news(), "");
    EXPECT_EQ(frameAndEvents(), " clear:a |");
}

TEST_F(Resources, AfterALostContextTheyAreRebuiltOnDemandAndNothingIsReleased)
{
    a->getResource(*manager);
    a->getResource(*manager);
    b->getResource(*manager);
    // The clear that this leaves behind is dropped by invalidate(), as the object went with the
    // context.
    b.reset();
    c->queueIn(*manager);
    EXPECT_EQ(news(), " load:a upload:a load:b upload:b load:c");

    manager->invalidate();
    // Queued work survives the loss: c was loaded but not yet uploaded, so it needs no second
    // load.
    EXPECT_EQ(frameAndEvents(), " upload:c | ready:c");
    a->getResource(*manager);
    EXPECT_EQ(news(), " load:a upload:a");
}

TEST_F(Resources, DescriptionsOutliveTheirManagerAndJoinTheNext)
{
    a->getResource(*manager);
    b->queueIn(*manager);
    c->queueIn(*manager);
    manager->process();
    news();

    // The old manager is gone after this, so b, uploaded there, and c, still queued there, must
    // let go without reaching for it. No clear is written for either.
    manager = std::make_unique<Render::ResourceManager>();
    manager->setDevice(Render::API::GraphicsDevice::create());
    b.reset();
    c->cancelResource();
    a->getResource(*manager);
    EXPECT_EQ(frameAndEvents(), " load:a upload:a |");
}

} // namespace
