/*
 * Reads zip archives through minizip: init lays a read-ahead stream over the source and fills a
 * table of entries, and getInputStream then opens an entry from it. Stored entries are served
 * straight from the archive's bytes, compressed ones through the library, and both are checked
 * against the directory's checksum when read from start to end. All of them share one handle and
 * one archive position. A stream that reads from the archive therefore holds a lease, and until it
 * goes neither another stream nor a new init is granted.
 */
#include "common/src/io/ZipFile.h"

#include "common/src/io/MemoryStreams.h"
#include "common/src/io/WrappedInputStream.h"

#include <minizip/unzip.h>

#include <algorithm>
#include <cstring>

namespace IO::Zip {
namespace {

/// Serves small reads from two windows: the library takes every header a byte at a time, and files are not buffered.
/// Reading the table goes back and forth between the directory and each entry's own header, so one window stays on
/// each, the one read least lately giving way.
class ReadAheadStream final : public InputStream {
public:
    // The size counts from the start of the source, wherever that stands now: at 100 with 900 left
    // it is 1000. It has to ask source_, since the parameter has been moved from.
    explicit ReadAheadStream(vboost::shared_ptr<InputStream> source)
        : source_(std::move(source))
        , size_(source_->tell() + source_->available())
    {}

    int64_t available() override { return size_ - position_; }
    int64_t tell() override { return position_; }
    void seek(int64_t offset, KDfileSeekOrigin origin) override
    {
        position_ = seekTarget(position_, size_, offset, origin);
    }

    int read(void* buffer, int size) override
    {
        if (size <= 0)
            return 0;
        // Asking for more than is left gives 0 rather than the bytes that remain.
        if (position_ < 0 || size > available()) {
            failRead(buffer, size);
            return 0;
        }
        const int count = size < WINDOW_BYTES ? readFromWindow(buffer, size) : readFromSource(buffer, size);
        position_ += std::max(count, 0);
        return count;
    }

private:
    static constexpr int WINDOW_BYTES = 2048;

    struct Window {
        int64_t start = 0;
        int size = 0;
        unsigned char bytes[WINDOW_BYTES];

        [[nodiscard]] bool holds(int64_t position, int count) const
        {
            return position >= start && position + count <= start + size;
        }
    };

    int readFromSource(void* buffer, int size)
    {
        source_->seek(position_, KD_SEEK_SET);
        return source_->read(buffer, size);
    }

    // When the latest window misses, the other one gets its turn, and is refilled only if it
    // misses too. With window 0 filled at 90000, a read at 500 fills window 1, and the next read
    // at 90046 flips back to window 0 without touching the source.
    int readFromWindow(void* buffer, int size)
    {
        if (!windows_[latest_].holds(position_, size)) {
            latest_ ^= 1;
            Window& window = windows_[latest_];
            if (!window.holds(position_, size)) {
                const int wanted = static_cast<int>(std::min<int64_t>(WINDOW_BYTES, available()));
                window.start = position_;
                // After a short fill the window is marked empty, so that its incomplete bytes are
                // never served, and the request alone is tried.
                window.size = readFromSource(window.bytes, wanted) == wanted ? wanted : 0;
                if (window.size == 0)
                    return readFromSource(buffer, size);
            }
        }
        const Window& window = windows_[latest_];
        std::memcpy(buffer, window.bytes + (position_ - window.start), static_cast<size_t>(size));
        return size;
    }

    vboost::shared_ptr<InputStream> source_;
    int64_t size_;
    int64_t position_ = 0;
    Window windows_[2];
    int latest_ = 0;
};

InputStream& streamOf(voidpf opaque)
{
    return *static_cast<InputStream*>(opaque);
}

zlib_filefunc64_def fileFunctionsOver(InputStream& archive)
{
    zlib_filefunc64_def functions{};
    // The library hands this back as a bare pointer that streamOf casts to InputStream, so it must
    // be stored as exactly that type. The stream has to outlive the handle, which does not own it.
    functions.opaque = &archive;
    functions.zopen64_file = [](voidpf opaque, const void*, int) {
        streamOf(opaque).seek(0, KD_SEEK_SET);
        return opaque;
    };
    functions.zread_file = [](voidpf opaque, voidpf, void* buffer, uLong size) {
        // The count is unsigned, so an error code of -1 would pass for a huge one.
        return static_cast<uLong>(std::max(streamOf(opaque).read(buffer, static_cast<int>(size)), 0));
    };
    functions.zwrite_file = [](voidpf, voidpf, const void*, uLong) { return ~uLong{0}; };
    functions.ztell64_file = [](voidpf opaque, voidpf) { return static_cast<ZPOS64_T>(streamOf(opaque).tell()); };
    functions.zseek64_file = [](voidpf opaque, voidpf, ZPOS64_T offset, int origin) {
        streamOf(opaque).seek(static_cast<int64_t>(offset), static_cast<KDfileSeekOrigin>(origin));
        return 0L;
    };
    functions.zclose_file = [](voidpf, voidpf) { return 0; };

    // The library asks after a short read. Told of no error, it would go on with zeros in place of the bytes.
    functions.zerror_file = [](voidpf, voidpf) { return 1; };
    return functions;
}

/// Follows an entry that is read from its start without gaps, and checks it when the last byte has passed.
class EntryCheck {
public:
    explicit EntryCheck(const ZipEntry& entry) : size_(entry.uncompressedSize), expectedCrc_(entry.crc) {}

    /// False when these bytes complete an entry that is not what the directory says.
    bool accept(int64_t position, const void* data, int size)
    {
        // Bytes that do not continue the checked stretch are let through unchecked. After 100
        // bytes, a jump back to 0 and a second read of those 100 change nothing, and the check
        // resumes at 100.
        if (position != checked_ || size <= 0)
            return true;
        const int64_t inside = std::min<int64_t>(size, size_ - checked_);
        crc_ = crc32(crc_, static_cast<const Bytef*>(data), static_cast<uInt>(inside));
        checked_ += inside;
        return checked_ < size_ || crc_ == expectedCrc_;
    }

private:
    int64_t size_;
    uLong expectedCrc_;
    int64_t checked_ = 0;
    uLong crc_ = 0;
};

/// Reads to the end and rewinds.
bool readsWhole(InputStream& in)
{
    unsigned char chunk[16 * 1024];
    while (const int size = static_cast<int>(std::min<int64_t>(in.available(), sizeof chunk))) {
        // A checksum error shows up here too, as a negative count for the last chunk.
        if (in.read(chunk, size) != size)
            return false;
    }
    in.seek(0, KD_SEEK_SET);
    return true;
}

/// An entry that claims to be empty has no read in which the damage could show.
bool isPlausible(const ZipEntry& entry)
{
    // An offset of 0 cannot be real, since a local header comes before the data. The checksum of
    // no bytes is 0, so an empty entry with any other is refused.
    return entry.dataOffset != 0 && (entry.uncompressedSize != 0 || entry.crc == 0);
}

/// The library opens an entry of a method that it does not know as it is, and hands out its compressed bytes.
bool isReadable(const ZipEntry& entry)
{
    return entry.method == 0 || entry.method == Z_DEFLATED;
}

constexpr uint16_t ZIP64_BLOCK_ID = 0x0001;
constexpr uint32_t IN_ZIP64_BLOCK = UINT32_MAX;

/// Takes the sizes that the central directory marks as kept in the entry's zip64 block, in the block's order.
/// False when a marked size is missing there.
bool takeZip64Sizes(const Bytes& extraField, ZPOS64_T& uncompressed, ZPOS64_T& compressed)
{
    ByteArrayInputStream in(extraField);
    while (in.available() >= 4) {
        const auto id = static_cast<uint16_t>(in.readShort());
        const auto size = static_cast<uint16_t>(in.readShort());
        if (id != ZIP64_BLOCK_ID) {
            in.seek(size, KD_SEEK_CUR);
            continue;
        }
        // A block may claim more than the field still has, so the smaller number counts.
        int64_t left = std::min<int64_t>(size, in.available());
        for (ZPOS64_T* value : {&uncompressed, &compressed}) {
            // A size that is not marked has no place in the block and must not use up eight bytes.
            // With uncompressed marked, compressed 500 and a block of 8 bytes, only uncompressed
            // is read. With both marked, the second finds nothing left and the result is false.
            if (*value != IN_ZIP64_BLOCK)
                continue;
            if (left < 8)
                return false;
            *value = in.readULongLong();
            left -= 8;
        }
        return true;
    }
    return uncompressed != IN_ZIP64_BLOCK && compressed != IN_ZIP64_BLOCK;
}

} // namespace

/// Keeps the archive alive and busy for an entry stream.
class ZipFile::Lease {
public:
    // The flag is no counter: of two leases, the first to go would free the archive under the
    // other. getInputStream therefore refuses while it is set. The ZipFile itself must be held by
    // a shared_ptr.
    explicit Lease(ZipFile& zip) : zip_(zip.shared_from_this()) { zip_->busy_ = true; }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    ~Lease() { zip_->busy_ = false; }

    [[nodiscard]] unzFile handle() const { return zip_->handle_.get(); }

private:
    vboost::shared_ptr<ZipFile> zip_;
};

// Serves a stored entry from its range of the archive. When the check fails, the read that
// completes the entry returns UNZ_CRCERROR, though its bytes are in the buffer by then.
class ZipFile::StoredZipInputStream final : public WrappedInputStream {
public:
    StoredZipInputStream(ZipFile& zip, const ZipEntry& entry)
        : WrappedInputStream(zip.archive_, static_cast<int64_t>(entry.dataOffset), entry.uncompressedSize)
        , lease_(zip)
        , check_(entry)
    {}

    int read(void* buffer, int size) override
    {
        const int64_t position = tell();
        const int count = WrappedInputStream::read(buffer, size);
        return check_.accept(position, buffer, count) ? count : UNZ_CRCERROR;
    }

private:
    Lease lease_;
    EntryCheck check_;
};

/// Inflates the library's current entry, which is open and which it closes. It cannot seek.
class ZipFile::UncachedZipInputStream final : public InputStream {
public:
    UncachedZipInputStream(ZipFile& zip, const ZipEntry& entry)
        : lease_(zip)
        , size_(entry.uncompressedSize)
        , check_(entry)
    {}
    // Runs before the lease ends, so the library's single current entry is closed before the
    // archive counts as free. After a complete read it may be closed already, and the error for
    // closing it again is ignored.
    ~UncachedZipInputStream() override { unzCloseCurrentFile(lease_.handle()); }

    int64_t available() override { return size_ - position_; }
    int64_t tell() override { return position_; }
    void seek(int64_t, KDfileSeekOrigin) override {}

    int read(void* buffer, int size) override
    {
        const int wanted = static_cast<int>(std::min<int64_t>(size, available()));
        if (wanted <= 0)
            return 0;
        const int count = unzReadCurrentFile(lease_.handle(), buffer, static_cast<unsigned>(wanted));
        // The library fills the buffer unless the data ends early, so a short count means a
        // damaged entry.
        if (count != wanted)
            return count < 0 ? count : UNZ_BADZIPFILE;
        const bool sound = check_.accept(position_, buffer, count);
        position_ += count;

        // The library compares the checksum too when it closes an entry read to its end, but not for an entry whose
        // size it left in the zip64 block.
        if (!sound || (position_ == size_ && unzCloseCurrentFile(lease_.handle()) != UNZ_OK))
            return UNZ_CRCERROR;
        return count;
    }

private:
    Lease lease_;
    int64_t size_;
    int64_t position_ = 0;
    EntryCheck check_;
};

void ZipFile::HandleCloser::operator()(void* handle) const
{
    unzClose(handle);
}

bool ZipFile::init(vboost::shared_ptr<InputStream> archive, const Entries* prepared, const std::atomic<bool>* abandoned)
{
    if (!archive || busy_)
        return false;
    // The handle goes before the archive is replaced, since its functions point at the old archive
    // stream.
    handle_.reset();
    entries_.clear();
    repeatsNames_ = false;
    archive_ = vboost::make_shared<ReadAheadStream>(std::move(archive));

    zlib_filefunc64_def functions = fileFunctionsOver(*archive_);
    // The library copies the table, so a local one will do. The name means nothing here, as the
    // open function ignores it.
    handle_.reset(unzOpen2_64("res", &functions));
    if (!handle_)
        return false;
    if (!prepared)
        return initEntries(abandoned);
    // A prepared table must belong to this very archive, because its offsets are used as they are.
    entries_ = *prepared;
    return true;
}

bool ZipFile::initFor(vboost::shared_ptr<InputStream> archive, const std::string& name)
{
    static const Entries none;
    if (!init(std::move(archive), &none))
        return false;
    // A name that is not there is no failure: the table stays empty, and findEntry returns null.
    // Other errors of the search give false.
    if (const int found = unzLocateFile(handle_.get(), name.c_str(), 1); found != UNZ_OK)
        return found == UNZ_END_OF_LIST_OF_FILE;
    const std::optional<ZipEntry> entry = readCurrentEntry();
    if (!entry)
        return false;
    entries_.try_emplace(entry->name, *entry);
    return true;
}

bool ZipFile::initEntries(const std::atomic<bool>* abandoned)
{
    unz_global_info64 archiveInfo{};
    if (unzGetGlobalInfo64(handle_.get(), &archiveInfo) != UNZ_OK)
        return false;
    for (ZPOS64_T index = 0; index < archiveInfo.number_entry; ++index) {
        if (abandoned && *abandoned)
            return false;
        if ((index == 0 ? unzGoToFirstFile(handle_.get()) : unzGoToNextFile(handle_.get())) != UNZ_OK)
            return false;
        const std::optional<ZipEntry> entry = readCurrentEntry();
        if (!entry)
            return false;
        // The first entry of a name wins. The insertion has to stand left of the "or", which would
        // otherwise skip it once a name had repeated. For a, b, a the table holds two entries and
        // the flag is set.
        repeatsNames_ = !entries_.try_emplace(entry->name, *entry).second || repeatsNames_;
    }
    return true;
}

std::optional<ZipEntry> ZipFile::readCurrentEntry()
{
    unzFile zip = handle_.get();
    unz_file_info64 info{};
    unz64_file_pos place{};
    if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
        unzGetFilePos64(zip, &place) != UNZ_OK)
        return std::nullopt;

    ZipEntry entry;
    entry.name.resize(info.size_filename);
    entry.extraField.resize(info.size_file_extra);
    entry.comment.resize(info.size_file_comment);
    if (unzGetCurrentFileInfo64(zip, nullptr, entry.name.data(), entry.name.size(), entry.extraField.data(),
                                entry.extraField.size(), entry.comment.data(), entry.comment.size()) != UNZ_OK ||
        !takeZip64Sizes(entry.extraField, info.uncompressed_size, info.compressed_size) ||
        std::max(info.compressed_size, info.uncompressed_size) > UINT32_MAX)
        return std::nullopt;
    // Cuts at the first zero byte. Without one, find gives npos, the largest value, and the size
    // is kept.
    for (std::string* text : {&entry.name, &entry.comment})
        text->resize(std::min(text->find('\0'), text->size()));

    entry.compressed = info.compression_method != 0;
    entry.method = static_cast<uint16_t>(info.compression_method);
    entry.compressedSize = static_cast<uint32_t>(info.compressed_size);
    entry.uncompressedSize = static_cast<uint32_t>(info.uncompressed_size);
    entry.crc = static_cast<uint32_t>(info.crc);
    entry.directoryOffset = place.pos_in_zip_directory;
    entry.index = place.num_of_file;

    // Opened raw, since only the position of the data is wanted and no inflater need be set up.
    if (unzOpenCurrentFile2(zip, nullptr, nullptr, 1) == UNZ_OK) {
        entry.dataOffset = static_cast<uint32_t>(unzGetCurrentFileZStreamPos64(zip));
        unzCloseCurrentFile(zip);
    }
    return entry;
}

const ZipEntry* ZipFile::findEntry(const std::string& name) const
{
    const auto found = entries_.find(name);
    // The pointer leads into the table, which the next init clears.
    return found == entries_.end() ? nullptr : &found->second;
}

vboost::shared_ptr<InputStream> ZipFile::getInputStream(const ZipEntry& entry, bool inMemory)
{
    if (busy_ || !handle_ || !isPlausible(entry) || !isReadable(entry))
        return {};
    // For a stored entry inMemory only means that the checksum is verified up front; the stream
    // still reads from the archive and keeps it busy.
    if (!entry.compressed)
        return createStoredIS(entry, inMemory);
    return inMemory ? createCachedIS(entry) : createUncachedIS(entry);
}

vboost::shared_ptr<InputStream> ZipFile::createStoredIS(const ZipEntry& entry, bool checkFirst)
{
    const int64_t archiveSize = archive_->tell() + archive_->available();
    // Widened first: in 32 bits, 4294967000 plus 1000 would wrap round to 704 and pass.
    if (static_cast<int64_t>(entry.dataOffset) + entry.uncompressedSize > archiveSize)
        return {};
    auto stream = vboost::make_shared<StoredZipInputStream>(*this, entry);
    if (checkFirst && !readsWhole(*stream))
        return {};
    return stream;
}

vboost::shared_ptr<InputStream> ZipFile::createCachedIS(const ZipEntry& entry)
{
    // Judged by the claimed size, before anything is inflated.
    if (!ENTRY_CAP.admits(entry.uncompressedSize))
        return {};
    const vboost::shared_ptr<InputStream> streamed = createUncachedIS(entry);
    std::optional<Bytes> bytes = streamed ? streamed->readAll() : std::nullopt;
    if (!bytes)
        return {};
    // The copy needs no lease: the inflating stream goes at the return, and the archive is free
    // again.
    return vboost::make_shared<StdVectorInputStream<unsigned char>>(std::move(*bytes));
}

vboost::shared_ptr<InputStream> ZipFile::createUncachedIS(const ZipEntry& entry)
{
    const unz64_file_pos place{entry.directoryOffset, entry.index};
    // The entry must be open before the stream exists, since the stream reads and closes whatever
    // entry is current.
    if (unzGoToFilePos64(handle_.get(), &place) != UNZ_OK || unzOpenCurrentFile(handle_.get()) != UNZ_OK)
        return {};
    return vboost::make_shared<UncachedZipInputStream>(*this, entry);
}

} // namespace IO::Zip
