// Pictures decoded by the reference libraries (libpng, libjpeg-turbo), so a
// test checks what we write the way any viewer would read it.
#pragma once
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace decodedimage {

// Decodes a whole PNG or JPEG file held in memory into tightly packed 8-bit pixels. Both decoders
// return the picture by value and report failure through `ok` and `error`, so check `ok` before
// using the pixels. libpng leaves its message in its own image struct, while libjpeg calls an
// error hook that must not return, so that hook jumps back into the decoder.
struct Image {
    bool ok = false;
    int width = 0;
    int height = 0;
    int channels = 0;             // 4 (RGBA) for PNG, as stored for JPEG (1 for greyscale)
    std::vector<uint8_t> pixels;  // rows top to bottom, `channels` bytes a pixel
    std::string error;

    // No bounds check. With width 10 and 4 channels, at(3, 2) is byte (2 * 10 + 3) * 4 = 92.
    const uint8_t* at(int x, int y) const { return pixels.data() + (static_cast<size_t>(y) * width + x) * channels; }
};

// Any PNG, converted to 8-bit RGBA.
inline Image decodePng(const std::string& file) {
    Image out;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) {
        out.error = image.message;
        return out;
    }
    image.format = PNG_FORMAT_RGBA;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.channels = 4;
    // The size macro reads the format, so the format has to be set first.
    out.pixels.resize(PNG_IMAGE_SIZE(image));
    out.ok = png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr) != 0;
    if (!out.ok) out.error = image.message;
    png_image_free(&image);
    return out;
}

struct JpegErrors {
    // Must stay the first member: jpegFail casts the pointer to it back to the whole struct.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX] = {};
};

inline void jpegFail(j_common_ptr cinfo) {
    auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, errors->message);
    std::longjmp(errors->jump, 1);
}

inline Image decodeJpeg(const std::string& file) {
    Image out;
    jpeg_decompress_struct cinfo{};
    JpegErrors errors{};
    cinfo.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jpegFail;
    // Returns 0 when set and 1 when jpegFail jumps here, so it comes before the decompress calls
    // that can fail.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&cinfo);
        out = Image{};
        out.error = errors.message;
        return out;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(file.data()), file.size());
    jpeg_read_header(&cinfo, TRUE);
    jpeg_start_decompress(&cinfo);
    // The output fields are filled in by jpeg_start_decompress.
    out.width = static_cast<int>(cinfo.output_width);
    out.height = static_cast<int>(cinfo.output_height);
    out.channels = cinfo.output_components;
    out.pixels.resize(static_cast<size_t>(out.width) * out.height * out.channels);
    // libjpeg advances output_scanline itself as rows are read, which moves `row` on and ends the
    // loop.
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = out.pixels.data() + static_cast<size_t>(cinfo.output_scanline) * out.width * out.channels;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    out.ok = true;
    return out;
}

}  // namespace decodedimage
