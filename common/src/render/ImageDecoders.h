#pragma once

#include "common/src/render/Image.h"

struct jpeg_decompress_struct;
struct png_info_def;
struct png_struct_def;

// Both libraries report errors by a long jump out of `readPixels`, so nothing in there may need a destructor.

/// Gives 8 bits a sample: grey, paletted, RGB or RGBA. Gamma and transparency chunks are ignored.
class PNGImage final : public Image {
public:
    bool init(IO::InputStream& stream);

private:
    bool readPixels(png_struct_def* png, png_info_def* info);
};

/// Gives grey or RGB. A file that ends early still gives a whole picture.
class JPGImage final : public Image {
public:
    bool init(IO::InputStream& stream);

private:
    bool readPixels(jpeg_decompress_struct& jpeg);
};
