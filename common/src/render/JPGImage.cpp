/*
 * Decodes a JPEG stream into the image's rows through libjpeg. JPGImage::init joins an error
 * handler, a source and a decompressor, then readPixels makes the library calls in their required
 * order. A fatal error jumps back to the setjmp in init, which gives false, while a warning lets
 * decoding go on.
 */
#include "common/src/io/InputStream.h"
#include "common/src/render/ImageDecoders.h"
#include "common/src/util/Logger.h"

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include <jerror.h>

namespace {

struct ErrorManager : jpeg_error_mgr {
    std::jmp_buf failure{};

    ErrorManager() : jpeg_error_mgr()
    {
        // This fills in the whole table, so the two replacements must come after it. The standard
        // error_exit would end the process.
        jpeg_std_error(this);
        error_exit = [](j_common_ptr jpeg) { std::longjmp(static_cast<ErrorManager*>(jpeg->err)->failure, 1); };
        output_message = [](j_common_ptr jpeg) {
            std::array<char, JMSG_LENGTH_MAX> message{};
            jpeg->err->format_message(jpeg, message.data());
            // The library's frames cannot be unwound: a failing log sink loses the warning.
            try {
                Logger::log(Logger::LEVEL_ERROR, "%s", message.data());
            } catch (...) {
            }
        };
    }
};

/// Feeds the decoder from a stream, and makes up the end marker of a file that is cut short.
class vorlat_jpeg_source_mgr : public jpeg_source_mgr {
public:
    explicit vorlat_jpeg_source_mgr(IO::InputStream& stream) : jpeg_source_mgr(), stream_(stream)
    {
        init_source = [](j_decompress_ptr) {};
        fill_input_buffer = FillInputBuffer;
        skip_input_data = SkipInputData;
        resync_to_restart = jpeg_resync_to_restart;
        term_source = [](j_decompress_ptr) {};
    }

private:
    static constexpr int BUFFER_BYTES = 4096;

    static boolean FillInputBuffer(j_decompress_ptr jpeg)
    {
        auto& source = *static_cast<vorlat_jpeg_source_mgr*>(jpeg->src);
        int count = source.readSome();
        if (count <= 0) {
            // Nothing at all is an error; later, the made-up marker ends the data and the library
            // fills in the missing rows.
            if (source.atStart_)
                ERREXIT(jpeg, JERR_INPUT_EMPTY);
            WARNMS(jpeg, JWRN_JPEG_EOF);
            source.buffer_[0] = 0xFF;
            source.buffer_[1] = JPEG_EOI;
            count = 2;
        }
        source.next_input_byte = source.buffer_.data();
        source.bytes_in_buffer = count;
        source.atStart_ = false;
        return TRUE;
    }

    static void SkipInputData(j_decompress_ptr jpeg, long count)
    {
        jpeg_source_mgr& source = *jpeg->src;
        auto left = static_cast<std::size_t>(std::max(count, 0L));
        // To skip 5000 with 1000 buffered, one refill of 4096 leaves 4000 to skip, and 96 bytes
        // stay. At the end of the file each refill still brings two bytes, so the loop ends.
        while (left > source.bytes_in_buffer) {
            left -= source.bytes_in_buffer;
            FillInputBuffer(jpeg);
        }
        source.next_input_byte += left;
        source.bytes_in_buffer -= left;
    }

    int readSome() noexcept
    {
        // An exception must not pass through the library's C frames, so it counts as the end of
        // the data.
        try {
            const auto count = static_cast<int>(std::clamp<std::int64_t>(stream_.available(), 0, BUFFER_BYTES));
            return count == 0 ? 0 : stream_.read(buffer_.data(), count);
        } catch (const std::exception&) {
            return 0;
        }
    }

    IO::InputStream& stream_;
    std::array<JOCTET, BUFFER_BYTES> buffer_{};
    bool atStart_ = true;
};

struct Decompressor : jpeg_decompress_struct {
    // Zeroed, so that the destructor finds nothing to free when creation fails early.
    Decompressor() : jpeg_decompress_struct() {}
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;
    ~Decompressor() { jpeg_destroy_decompress(this); }
};

} // namespace

bool JPGImage::init(IO::InputStream& stream)
{
    ErrorManager errors;
    vorlat_jpeg_source_mgr source(stream);
    Decompressor jpeg;
    jpeg.err = &errors;
    // Everything with a destructor is built above this, so the jump skips none, and both returns
    // clean up.
    if (setjmp(errors.failure) != 0)
        return false;

    jpeg_create_decompress(&jpeg);
    // Creation clears the struct but keeps err, so the source is attached after it.
    jpeg.src = &source;
    return readPixels(jpeg);
}

bool JPGImage::readPixels(jpeg_decompress_struct& jpeg)
{
    jpeg_read_header(&jpeg, TRUE);
    // Four-component files come out as CMYK, which Image has no layout for.
    if (jpeg.out_color_space != JCS_GRAYSCALE && jpeg.out_color_space != JCS_RGB)
        return false;

    // The size is judged first, since starting a progressive decode allocates for the whole picture too.
    jpeg_calc_output_dimensions(&jpeg);
    if (!allocate(jpeg.output_width, jpeg.output_height, 8 * jpeg.output_components))
        return false;

    jpeg_start_decompress(&jpeg);
    while (jpeg.output_scanline < jpeg.output_height) {
        JSAMPROW next = row(jpeg.output_scanline);
        jpeg_read_scanlines(&jpeg, &next, 1);
    }
    jpeg_finish_decompress(&jpeg);
    return true;
}
