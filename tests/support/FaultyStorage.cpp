/*
 * Wraps mounted file systems so that changes, and on request reads, fail as a test dictates. All
 * wrappers and the files opened for writing share one Script, so changes are counted across mounts
 * in the order they happen. A change asks the script first and then reaches the real file system
 * or is refused with KD_ENOSPC. The constructor mounts the wrappers over the real file systems,
 * and the destructor heals the script and mounts the real ones again.
 */
#include "tests/support/FaultyStorage.h"

#include <algorithm>
#include <stdexcept>

namespace Testing {
namespace {

// A first failure is told apart from later ones because a write treats them differently: the first
// still stores half its bytes, the later ones none.
enum class Outcome { PASS, FIRST_FAILURE, LATER_FAILURE };

class Script {
public:
    // Lets that many changes pass and fails the next one, and with lasting set all after it too.
    // Clearing failed_ makes hasFailed answer for this setting alone.
    void set(int passing, bool lasting)
    {
        const std::lock_guard lock(mutex_);
        passing_ = passing;
        lasting_ = lasting;
        failed_ = false;
    }

    // Leaves failed_ as it is, so a test can still ask after healing whether a failure took place.
    void heal()
    {
        const std::lock_guard lock(mutex_);
        passing_ = NEVER;
        lasting_ = false;
    }

    bool hasFailed() const
    {
        const std::lock_guard lock(mutex_);
        return failed_;
    }

    Outcome nextChange()
    {
        const std::lock_guard lock(mutex_);
        const bool again = failed_ && lasting_;
        // After set(2, false), passing_ goes from 2 to 0 while two changes pass. The third fails
        // and takes it to -1, which is NEVER, so later changes pass again. With lasting set,
        // failed_ decides before passing_ is looked at, and they go on failing.
        if (!again && (passing_ == NEVER || passing_-- > 0))
            return Outcome::PASS;
        failed_ = true;
        kdSetError(KD_ENOSPC);
        return again ? Outcome::LATER_FAILURE : Outcome::FIRST_FAILURE;
    }

    bool allowsChange() { return nextChange() == Outcome::PASS; }

    enum class Reads { PASS, FAIL, END_EARLY };

    /// How the reads of the files whose paths end so go; an empty end is every file's.
    void setReads(Reads reads, std::string pathEnd = {})
    {
        const std::lock_guard lock(mutex_);
        reads_ = reads;
        readsOf_ = std::move(pathEnd);
    }

    [[nodiscard]] Reads readsOf(const std::string& path) const
    {
        const std::lock_guard lock(mutex_);
        return path.ends_with(readsOf_) ? reads_ : Reads::PASS;
    }

private:
    static constexpr int NEVER = -1;

    mutable std::mutex mutex_;
    int passing_ = NEVER;
    bool lasting_ = false;
    bool failed_ = false;
    Reads reads_ = Reads::PASS;
    std::string readsOf_;
};

/// Opened for reading while reads fail: every read fails as a medium's error does.
class UnreadableFile final : public ForwardingFile {
public:
    using ForwardingFile::ForwardingFile;

    size_t fRead(void*, size_t, size_t) override
    {
        failed_ = true;
        kdSetError(KD_EIO);
        return 0;
    }

    int fGetc() override { return fRead(nullptr, 1, 1) == 0 ? -1 : 0; }
    // The real file was never read and knows of no error, so the flag is kept here until
    // fClearerr.
    int fError() override { return failed_ ? 1 : ForwardingFile::fError(); }
    void fClearerr() override
    {
        failed_ = false;
        ForwardingFile::fClearerr();
    }

private:
    bool failed_ = false;
};

/// Opened for reading while reads end early: it ends halfway, though a seek to its end still finds all of it.
class CutFile final : public ForwardingFile {
public:
    // Measures the file by seeking to its end, halves that (1001 bytes are cut at 500) and returns
    // to where the file stood.
    explicit CutFile(std::unique_ptr<KDFile> file) : ForwardingFile(std::move(file))
    {
        const int64_t start = ForwardingFile::fTell();
        ForwardingFile::fSeek(0, KD_SEEK_END);
        end_ = ForwardingFile::fTell() / 2;
        ForwardingFile::fSeek(start, KD_SEEK_SET);
    }

    size_t fRead(void* buffer, size_t size, size_t count) override
    {
        // A position beyond the cut would give a negative rest, which as a size_t would be huge;
        // it counts as 0.
        const int64_t left = std::max<int64_t>(0, end_ - ForwardingFile::fTell());
        const size_t wanted = size * count;
        const size_t taken = std::min(wanted, static_cast<size_t>(left));
        // As in stdio, the end is noticed only by a read that asks for more than is left; one that
        // stops exactly at the cut does not set it.
        ended_ = ended_ || taken < wanted;
        // Reads single bytes and returns whole elements: with 2 bytes left, one element of 4 takes
        // both and returns 0. A size of 0 must not reach the division.
        return size == 0 ? 0 : ForwardingFile::fRead(buffer, 1, taken) / size;
    }

    int fGetc() override
    {
        unsigned char character = 0;
        return fRead(&character, 1, 1) == 1 ? character : -1;
    }
    int fEOF() override { return ended_ ? 1 : ForwardingFile::fEOF(); }
    void fClearerr() override
    {
        ended_ = false;
        ForwardingFile::fClearerr();
    }

private:
    int64_t end_ = 0;
    bool ended_ = false;
};

class FaultyFile final : public ForwardingFile {
public:
    FaultyFile(std::unique_ptr<KDFile> file, std::shared_ptr<Script> script)
        : ForwardingFile(std::move(file))
        , script_(std::move(script))
    {}

    size_t fWrite(const void* buffer, size_t size, size_t count) override
    {
        const Outcome outcome = script_->nextChange();
        if (outcome == Outcome::PASS)
            return ForwardingFile::fWrite(buffer, size, count);
        // A size of 0 would divide by zero below.
        if (outcome == Outcome::LATER_FAILURE || size == 0)
            return 0;
        // Half the bytes are stored and the whole elements among them reported: of 10 elements of
        // 4 bytes, 20 bytes and 5 elements; of one element of 100 bytes, 50 bytes and 0 elements.
        return ForwardingFile::fWrite(buffer, 1, size * count / 2) / size;
    }

    // Flushing and closing count as changes too, so a test that counts up to a failure has to
    // include them.
    int fFlush() override { return script_->allowsChange() ? ForwardingFile::fFlush() : -1; }
    int fClose() override { return script_->allowsChange() ? ForwardingFile::fClose() : -1; }

private:
    std::shared_ptr<Script> script_;
};

} // namespace

// Each changing call takes one step of the script, however many folders or files it touches.
// Queries take none.
class FaultyStorage::FileSystem final : public PALFileSystem {
public:
    using Path = const std::string&;

    FileSystem(std::shared_ptr<PALFileSystem> real, std::shared_ptr<Script> script)
        : real_(std::move(real))
        , script_(std::move(script))
    {}

    Script& script() { return *script_; }

    std::unique_ptr<KDFile> fsOpenFile(Path path, const char* mode) override
    {
        // Without 'w', 'a' or '+' the mode only reads. How reads go is settled here at the
        // opening, so a later setReads does not affect a file that is already open.
        if (std::string_view(mode).find_first_of("wa+") == std::string_view::npos) {
            std::unique_ptr<KDFile> file = real_->fsOpenFile(path, mode);
            const Script::Reads reads = file ? script_->readsOf(path) : Script::Reads::PASS;
            if (reads == Script::Reads::FAIL)
                return std::make_unique<UnreadableFile>(std::move(file));
            if (reads == Script::Reads::END_EARLY)
                return std::make_unique<CutFile>(std::move(file));
            return file;
        }
        // The opening is itself a change: after failOnce(1) it passes, and the first write to the
        // file fails.
        std::unique_ptr<KDFile> file = script_->allowsChange() ? real_->fsOpenFile(path, mode) : nullptr;
        return file ? std::make_unique<FaultyFile>(std::move(file), script_) : nullptr;
    }

    int fsMkdir(Path path) override { return script_->allowsChange() ? real_->fsMkdir(path) : -1; }
    int fsMkdirAll(Path path) override { return script_->allowsChange() ? real_->fsMkdirAll(path) : -1; }
    int fsRmdir(Path path) override { return script_->allowsChange() ? real_->fsRmdir(path) : -1; }
    int fsRmdirAll(Path path) override { return script_->allowsChange() ? real_->fsRmdirAll(path) : -1; }
    int fsRename(Path from, Path to) override { return script_->allowsChange() ? real_->fsRename(from, to) : -1; }
    int fsRenameNoReplace(Path from, Path to) override
    {
        return script_->allowsChange() ? real_->fsRenameNoReplace(from, to) : -1;
    }
    int fsRemove(Path path) override { return script_->allowsChange() ? real_->fsRemove(path) : -1; }
    int fsTruncate(Path path, int64_t size) override
    {
        return script_->allowsChange() ? real_->fsTruncate(path, size) : -1;
    }

    std::unique_ptr<KDDir> fsOpenDir(Path path) override { return real_->fsOpenDir(path); }
    int fsAccess(Path path, int mode) override { return real_->fsAccess(path, mode); }
    int fsStat(Path path, KDStat* stat) override { return real_->fsStat(path, stat); }
    // Still the real figure, even while changes fail for lack of space.
    int64_t fsGetFree(Path path) override { return real_->fsGetFree(path); }
    bool fsFits(Path path) override { return real_->fsFits(path); }

private:
    std::shared_ptr<PALFileSystem> real_;
    std::shared_ptr<Script> script_;
};

FaultyStorage::FaultyStorage(std::initializer_list<PALMountPoint> points)
{
    const auto script = std::make_shared<Script>();
    for (const PALMountPoint point : points) {
        // All real file systems are looked up before any wrapper is mounted, so a throw for a
        // missing one leaves the mounts as they were.
        std::shared_ptr<PALFileSystem> real = rootFs().mountedAt(point);
        if (!real)
            throw std::logic_error("nothing is mounted there");
        mounts_.push_back({point, real, std::make_shared<FileSystem>(real, script)});
    }
    for (const Mount& mount : mounts_)
        rootFs().rfsMount(mount.point, mount.faulty);
}

FaultyStorage::~FaultyStorage()
{
    // Files that are still open hold the script themselves, and from here on it lets their changes
    // pass.
    heal();
    for (const Mount& mount : mounts_) {
        // A mount that something else has replaced in the meantime is left alone.
        if (rootFs().mountedAt(mount.point) == mount.faulty)
            rootFs().rfsMount(mount.point, mount.real);
    }
}

void FaultyStorage::failOnce(int passing)
{
    // The first mount's script is everyone's, so this covers all of them. It needs at least one
    // mount.
    mounts_.front().faulty->script().set(passing, false);
}

void FaultyStorage::failFrom(int passing)
{
    mounts_.front().faulty->script().set(passing, true);
}

void FaultyStorage::heal()
{
    mounts_.front().faulty->script().heal();
    mounts_.front().faulty->script().setReads(Script::Reads::PASS);
}

void FaultyStorage::failReads(std::string pathEnd)
{
    mounts_.front().faulty->script().setReads(Script::Reads::FAIL, std::move(pathEnd));
}

void FaultyStorage::endReadsEarly(std::string pathEnd)
{
    mounts_.front().faulty->script().setReads(Script::Reads::END_EARLY, std::move(pathEnd));
}

// Tells of refused changes only; failing or shortened reads do not count.
bool FaultyStorage::hasFailed() const
{
    return mounts_.front().faulty->script().hasFailed();
}

} // namespace Testing
